/*
 * Keeps a failure's text as UTF-8 in the standard exception base, from which message() decodes it
 * again.
 */
#include "hub_errors.h"

HubError::HubError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}
