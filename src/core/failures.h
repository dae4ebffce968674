#pragma once

#include "app_export.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

// The four failure types of all back-end access, raised as C++ exceptions and
// caught where the action started. `what()` is the text form of each.

// Base of our own failures: keeps the text form as UTF-8 for `what()`.
class QB_APP_EXPORT QbException : public std::exception
{
public:
    // The failure's text form.
    virtual QString text() const = 0;
    const char *what() const noexcept override;

private:
    mutable std::string m_what;
};

// The server could not be reached, did not answer in time, or answered with a server error
// or without usable data.
class QB_APP_EXPORT NetworkException : public QbException
{
public:
    enum class CauseKind {
        Text, // a text such as "HTTP 503"
        Timeout, // the request gave up waiting
        Client, // the HTTP client failed: no connection, name resolution, TLS, …
    };

    explicit NetworkException(QString cause, CauseKind kind = CauseKind::Text);

    // The text form of the cause, e.g. "HTTP 503".
    const QString &cause() const { return m_cause; }
    CauseKind causeKind() const { return m_kind; }
    bool isTimeout() const { return m_kind == CauseKind::Timeout; }

    // "Network error: " followed by the cause.
    QString text() const override;

private:
    QString m_cause;
    CauseKind m_kind;
};

// The auth service refused a sign-in; the message is shown unchanged.
class QB_APP_EXPORT AuthException : public QbException
{
public:
    explicit AuthException(QString message);
    const QString &message() const { return m_message; }
    QString text() const override;

private:
    QString m_message;
};

// The back end answered with a GraphQL error or refused a download.
class QB_APP_EXPORT GraphqlException : public QbException
{
public:
    explicit GraphqlException(QString message, std::optional<QString> code = std::nullopt);
    const QString &message() const { return m_message; }
    const std::optional<QString> &code() const { return m_code; }
    QString text() const override;

private:
    QString m_message;
    std::optional<QString> m_code;
};

// The sign-in is no longer valid: a refused refresh, HTTP 401, or the GraphQL error code
// "AUTH_NOT_AUTHENTICATED". A kind of GraphqlException.
class QB_APP_EXPORT SessionExpiredException : public GraphqlException
{
public:
    static QString defaultMessage() { return QStringLiteral("Your sign-in has expired."); }
    static QString codeName() { return QStringLiteral("AUTH_NOT_AUTHENTICATED"); }

    explicit SessionExpiredException(QString message = defaultMessage());
};

// A wait that gave up outside the HTTP clients (hub invocations and the like).
class QB_APP_EXPORT TimeoutException : public QbException
{
public:
    explicit TimeoutException(QString message = QStringLiteral("The operation timed out"));
    const QString &message() const { return m_message; }
    QString text() const override;

private:
    QString m_message;
};

// The text shown to the teacher for any failure.
QB_APP_EXPORT QString messageOf(const std::exception &error);
QB_APP_EXPORT QString messageOf(const std::exception_ptr &error);
// A failure known only by its text form: `hubMessage` of it.
QB_APP_EXPORT QString messageOf(const QString &errorText);

// The mapping of a hub failure's text form to the text shown.
QB_APP_EXPORT QString hubMessage(const QString &text);

// What a command that could not go out because the hub is out of reach says.
QB_APP_EXPORT QString hubUnreachableMessage();
