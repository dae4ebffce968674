#pragma once

#include "app_export.h"
#include "auth/session_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The coaching switch of the settings dialog. Lives with the dialog: a failure that arrives
// after the dialog closed is dropped.
class QB_APP_EXPORT CompanySwitch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionController *session READ session WRITE setSession NOTIFY sessionChanged)

public:
    explicit CompanySwitch(QObject *parent = nullptr);

    SessionController *session() const { return m_session; }
    void setSession(SessionController *session);

    // Switches to `companyId`; nothing for an empty choice or the active company.
    Q_INVOKABLE void pick(const QString &companyId);
    QCoro::Task<> run(QString companyId);

Q_SIGNALS:
    void sessionChanged();
    // The text for the teacher: the switch did not happen.
    void failed(const QString &message);

private:
    QPointer<SessionController> m_session;
};
