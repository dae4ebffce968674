#pragma once

#include "app_export.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace simdjson::dom {
class array;
}

// The arguments of one invocation: a JSON array.
//
// When the message reader took the record in its usual shape, the arguments also offer
// simdjson's view of the array for handlers that read it straight, and json() reads the
// record again with nlohmann on first use. Such arguments live in the reader's buffers until
// it reads the next record: a handler that keeps them keeps a copy of json().
class QB_APP_EXPORT HubArguments
{
public:
    HubArguments()
        : m_json(nlohmann::ordered_json::array())
    {
    }
    // Implicit: outgoing invocations are built from JSON.
    HubArguments(nlohmann::ordered_json json)
        : m_json(std::move(json))
    {
    }
    // `array` is the "arguments" of `record`; both must outlive this.
    HubArguments(const simdjson::dom::array &array, std::string_view record)
        : m_fast(&array)
        , m_record(record)
    {
    }

    HubArguments(HubArguments &&) = default;
    HubArguments &operator=(HubArguments &&) = default;
    HubArguments(const HubArguments &) = delete;
    HubArguments &operator=(const HubArguments &) = delete;

    const nlohmann::ordered_json &json() const;
    // Null unless the fast reader took the record.
    const simdjson::dom::array *fast() const { return m_fast; }

private:
    const simdjson::dom::array *m_fast = nullptr;
    std::string_view m_record;
    mutable std::optional<nlohmann::ordered_json> m_json;
};
