#pragma once

#include "app_export.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The formatters for views: `Format.percent(x)`, `Format.seconds(ms)`…
class QB_APP_EXPORT Format : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Format(QObject *parent = nullptr);

    // `value` may be a number, or undefined/null for none.
    Q_INVOKABLE static QString percent(const QVariant &value);
    Q_INVOKABLE static QString relativeTime(const QDateTime &time);
    Q_INVOKABLE static QString dateTime(const QDateTime &time);
    Q_INVOKABLE static QString seconds(qint64 milliseconds);
    Q_INVOKABLE static QString initials(const QString &name);
};
