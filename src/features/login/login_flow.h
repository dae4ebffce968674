#pragma once

#include "app_export.h"
#include "auth/session_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The sign-in form's state and its one action. Lives as long as the login view: after every
// wait it acts only if it still exists. It never navigates; the router follows the session.
class QB_APP_EXPORT LoginFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionController *session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY stateChanged)

public:
    explicit LoginFlow(QObject *parent = nullptr);

    SessionController *session() const { return m_session; }
    void setSession(SessionController *session);
    bool busy() const { return m_busy; }
    QString errorMessage() const { return m_error; }
    bool passwordHidden() const { return m_passwordHidden; }

    // The message for fields that cannot be sent: a blank email or an empty password.
    static std::optional<QString> blankFieldsMessage(const QString &email, const QString &password);

    // Ignored while busy. An account without a coaching is refused and left signed out.
    Q_INVOKABLE void signIn(const QString &email, const QString &password);
    // Allowed at any time, also while busy.
    Q_INVOKABLE void togglePasswordHidden();

    // The same as signIn, for callers that wait for the end.
    QCoro::Task<> run(QString email, QString password);

Q_SIGNALS:
    void sessionChanged();
    void stateChanged();

private:
    void setState(bool busy, QString error);

    QPointer<SessionController> m_session;
    bool m_busy = false;
    QString m_error;
    bool m_passwordHidden = true;
};
