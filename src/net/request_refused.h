#pragma once

#include "app_export.h"
#include "core/failures.h"

namespace Net {

// The policy kept a request from going: a token it will not send unencrypted, a request called
// off before it went, no HTTP client. A NetworkException to those who do not tell it apart.
class QB_APP_EXPORT RequestRefused : public NetworkException
{
public:
    explicit RequestRefused(const QString &why);
    ~RequestRefused() override;
};

} // namespace Net
