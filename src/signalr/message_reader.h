#pragma once

#include "app_export.h"
#include "hub_protocol.h"

#include <memory>
#include <string_view>

namespace HubProtocol {

// Reads records into messages as parseMessage does, many times faster for the server's
// invocations in their usual shape: those go through simdjson, and their arguments come with
// simdjson's view (see HubArguments). Everything else, and anything a record says twice,
// goes to parseMessage, which holds the rules.
//
// What it returns may point into its buffers: good until the next read().
class QB_APP_EXPORT MessageReader
{
public:
    MessageReader();
    ~MessageReader();
    MessageReader(const MessageReader &) = delete;
    MessageReader &operator=(const MessageReader &) = delete;

    Message read(std::string_view record);

private:
    struct Fast;
    std::unique_ptr<Fast> m_fast;
};

} // namespace HubProtocol
