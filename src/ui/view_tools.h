#pragma once

#include "app_export.h"

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// What a shared helper needs to know about the view that called it.
class QB_APP_EXPORT ViewTools : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ViewTools(QObject *parent = nullptr);

    // The root item of `item`'s window, or null when the item is not shown (anymore).
    Q_INVOKABLE static QQuickItem *windowRoot(QQuickItem *item);
    // The item is on screen: it exists and sits in a window.
    Q_INVOKABLE static bool isShown(QQuickItem *item);
    // The item's window itself.
    Q_INVOKABLE static QWindow *windowOf(QQuickItem *item);
};
