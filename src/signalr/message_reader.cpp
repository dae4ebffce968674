/*
 * Turns one record into a message by two routes. The simdjson route tries first and accepts
 * nothing but an invocation of the expected shape; on any doubt it gives no result instead of an
 * error, so parseMessage then reads the same record from the start and decides what it is.
 */
#include "message_reader.h"

#include "unique_fields.h"

#include <string>

namespace HubProtocol {

namespace {

using simdjson::dom::element_type;

// Each value is the position of its name in fieldNames and of its result from uniqueFields, so the
// two lists must keep the same order.
enum Field { TypeField, TargetField, IdField, ArgumentsField };
constexpr std::array<std::string_view, 4> fieldNames{"type", "target", "invocationId", "arguments"};

} // namespace

struct MessageReader::Fast {
    simdjson::dom::parser parser;
    // The record with simdjson's padding after it.
    std::string text;
    simdjson::dom::array arguments;

    std::optional<Invocation> invocation(std::string_view record);
};

std::optional<Invocation> MessageReader::Fast::invocation(std::string_view record)
{
    text.assign(record);
    // The parser is told not to reallocate, so the padding it may read past the record must
    // already be there. The length passed to parse() stays that of the record alone.
    text.resize(record.size() + simdjson::SIMDJSON_PADDING);
    simdjson::dom::object object;
    if (parser.parse(text.data(), record.size(), /*realloc_if_needed=*/false).get_object().get(object))
        return std::nullopt;

    const auto fields = uniqueFields(object, fieldNames);
    if (!fields)
        return std::nullopt;
    const auto &type = (*fields)[TypeField];
    // A type written as 1.0 is a double to simdjson, not INT64, and so takes the slower route.
    if (!type || type->type() != element_type::INT64 || type->get_int64().value_unsafe() != 1)
        return std::nullopt;
    const auto &target = (*fields)[TargetField];
    if (!target || !target->is_string())
        return std::nullopt;

    Invocation invocation;
    invocation.target = target->get_string().value_unsafe();
    // A null id counts as no id; an id of another kind than string leaves the record to
    // parseMessage.
    if (const auto &id = (*fields)[IdField]; id && !id->is_null()) {
        if (!id->is_string())
            return std::nullopt;
        invocation.invocationId = std::string(id->get_string().value_unsafe());
    }
    if (const auto &given = (*fields)[ArgumentsField]) {
        if (given->get_array().get(arguments))
            return std::nullopt;
        invocation.arguments = HubArguments(arguments, std::string_view(text.data(), record.size()));
    }
    return invocation;
}

MessageReader::MessageReader()
    : m_fast(std::make_unique<Fast>())
{
}

MessageReader::~MessageReader() = default;

Message MessageReader::read(std::string_view record)
{
    if (auto invocation = m_fast->invocation(record))
        return std::move(*invocation);
    return parseMessage(record);
}

} // namespace HubProtocol
