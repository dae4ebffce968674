#pragma once

#include "app_export.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariant>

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

    // The text shown for a failure known only by its text (a run state's error).
    Q_INVOKABLE static QString messageOf(const QString &failureText);

    // A run's status pill: its label, icon and colour.
    Q_INVOKABLE static QString statusLabel(int status);
    Q_INVOKABLE static QString statusIcon(int status);
    Q_INVOKABLE static QColor statusColor(int status);

    // "Gold", "Silver", "Bronze", or empty for none.
    Q_INVOKABLE static QString badgeLabel(int badge);
    // The medal's disc colour.
    Q_INVOKABLE static QColor badgeColor(int badge);
    // The badge word in a table on white: darker than the disc so that it reads.
    Q_INVOKABLE static QColor badgeTextColor(int badge);
};
