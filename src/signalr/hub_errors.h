#pragma once

#include "app_export.h"

#include <QString>

#include <stdexcept>

// Failures of the hub client. `what()` is the message in UTF-8, so code that only knows
// std::exception still reads the exact text.
class QB_APP_EXPORT HubError : public std::runtime_error
{
public:
    explicit HubError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The connection could not be made, was lost, or was stopped while something waited on it.
class QB_APP_EXPORT HubConnectionError : public HubError
{
public:
    using HubError::HubError;
};

// The hub answered an invocation with an error; the message is the hub's text, unchanged.
class QB_APP_EXPORT HubInvocationError : public HubError
{
public:
    using HubError::HubError;
};

// The hub sent Close while the connection was being made, right after the handshake: its
// on-connected check refused us (an expired token, a missing right). Every transport would
// hear the same; `allowReconnect` says whether a later attempt may fare better.
class QB_APP_EXPORT HubClosedByServer : public HubConnectionError
{
public:
    HubClosedByServer(const QString &message, bool allowReconnect)
        : HubConnectionError(message)
        , m_allowReconnect(allowReconnect)
    {
    }
    bool allowReconnect() const { return m_allowReconnect; }

private:
    bool m_allowReconnect;
};

// Why an attempt ended that stop() or the connection's end cut short.
inline QString stoppedDuringNegotiationText()
{
    return QStringLiteral("The connection was stopped during negotiation.");
}
