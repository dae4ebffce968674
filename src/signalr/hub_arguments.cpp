#include "hub_arguments.h"

#include "hub_protocol.h"

const nlohmann::ordered_json &HubArguments::json() const
{
    if (!m_json) {
        // The fast reader takes only what the general one reads as an invocation too.
        auto message = HubProtocol::parseMessage(m_record);
        auto *invocation = std::get_if<HubProtocol::Invocation>(&message);
        m_json = invocation ? std::move(*invocation->arguments.m_json) : nlohmann::ordered_json::array();
    }
    return *m_json;
}
