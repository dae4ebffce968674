#pragma once

#include "app_export.h"

#include <QFont>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The largest text size at which texts wrapped to a width stay within a height: the stage
// lowers a long question's or long options' size instead of cutting them or letting the class
// scroll.
class QB_APP_EXPORT TextFit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The largest pixel size from `largest` down to `smallest` at which every one of `texts`,
    // in `font` (made able to draw its script), wraps within `width` to at most `height`;
    // `smallest` when none does.
    Q_INVOKABLE static int largestSize(const QStringList &texts, const QFont &font, double width, double height, int largest,
                                       int smallest);
    // The height the tallest of `texts` takes at `pixelSize`, wrapped within `width`.
    Q_INVOKABLE static double tallestHeight(const QStringList &texts, const QFont &font, double width, int pixelSize);
    // The height `text` takes in `font` at `pixelSize`, wrapped within `width`.
    static double wrappedHeight(const QString &text, QFont font, int pixelSize, double width);
};
