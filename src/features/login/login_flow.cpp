/*
 * Runs a sign-in from the form's text to either an admitted session or an error message. The
 * coroutine checks the fields, marks the form busy, waits for the session controller and then
 * stores the outcome. Busy flag and error change together through setState, so views see both in
 * one signal.
 */
#include "login_flow.h"

#include "auth/session_controller.h"
#include "core/failures.h"
#include "l10n/l10n.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLogin, "qb.login")

LoginFlow::LoginFlow(QObject *parent)
    : QObject(parent)
{
}

void LoginFlow::setSession(SessionController *session)
{
    if (m_session == session)
        return;
    m_session = session;
    Q_EMIT sessionChanged();
}

std::optional<QString> LoginFlow::blankFieldsMessage(const QString &email, const QString &password)
{
    // The password is sent as typed: spaces may be part of it.
    if (email.trimmed().isEmpty() || password.isEmpty())
        return L10n().enterEmailAndPassword();
    return std::nullopt;
}

void LoginFlow::signIn(const QString &email, const QString &password)
{
    // The task is dropped on purpose: a QCoro coroutine starts at once and runs on without being
    // awaited.
    run(email, password);
}

void LoginFlow::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    Q_EMIT stateChanged();
}

void LoginFlow::setState(bool busy, QString error)
{
    if (m_busy == busy && m_error == error)
        return;
    m_busy = busy;
    m_error = std::move(error);
    Q_EMIT stateChanged();
}

// The strings are taken by value because the coroutine can outlive the caller's own.
QCoro::Task<> LoginFlow::run(QString email, QString password)
{
    if (m_busy || !m_session)
        co_return;
    if (const auto blank = blankFieldsMessage(email, password)) {
        setState(false, *blank);
        co_return;
    }
    // Set before the wait, so a second call returns at the check above; it also clears the last
    // error.
    setState(true, QString());

    QPointer<LoginFlow> self(this);
    QString error;
    try {
        // A session without a coaching is never published: the router would leave this view
        // and the teacher would never read why.
        const bool admitted = co_await m_session->signInIf(std::move(email), std::move(password),
                                                           [](const AuthSession &session) { return session.hasCompanyId(); });
        if (!admitted) {
            qCInfo(lcLogin) << "Sign-in refused: the account belongs to no coaching";
            error = L10n().noCoaching();
        }
    } catch (const AuthException &failure) {
        error = failure.message();
    } catch (...) {
        error = messageOf(std::current_exception());
    }
    // The view may have closed during the wait, and then no member may be touched.
    if (self)
        setState(false, error);
}
