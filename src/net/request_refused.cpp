/*
 * Marks refusals as client-caused network failures, prefixing the reason with "ClientException: ".
 */
#include "request_refused.h"

namespace Net {

RequestRefused::RequestRefused(const QString &why)
    : NetworkException(QStringLiteral("ClientException: ") + why, NetworkException::CauseKind::Client)
{
}

RequestRefused::~RequestRefused() = default;

} // namespace Net
