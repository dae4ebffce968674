#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The locations pages navigate to; ids are percent-encoded so that any id is one path part.
class QB_APP_EXPORT Routes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString login READ login CONSTANT)
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString pastResults READ pastResults CONSTANT)

public:
    explicit Routes(QObject *parent = nullptr);

    static QString login() { return QStringLiteral("/login"); }
    static QString home() { return QStringLiteral("/"); }
    static QString pastResults() { return QStringLiteral("/?tab=past"); }

    Q_INVOKABLE static QString start(const QString &testId);
    Q_INVOKABLE static QString run(const QString &sessionId);
    Q_INVOKABLE static QString result(const QString &sessionId);
    Q_INVOKABLE static QString show(const QString &sessionId);
};
