/*
 * Turns received bytes into records and records into typed messages, and builds the records to
 * send. RecordSplitter is the one piece that keeps state between calls; the other functions work
 * from their argument alone. parseMessage() parses a record once and passes the tree to a builder
 * for its type, which reports wrong fields as a Malformed value. The handshake answer carries no
 * type, so it goes through handshakeError() instead and must be read before any message.
 */
#include "hub_protocol.h"

namespace HubProtocol {

namespace {

using Json = nlohmann::ordered_json;

// The types that parseMessage() reads into a message of their own; any other integer becomes
// Unsupported.
enum MessageType : long long {
    InvocationType = 1,
    CompletionType = 3,
    PingType = 6,
    CloseType = 7,
};

// A field that may be absent; present with the wrong type makes the message malformed.
struct OptionalString {
    std::optional<std::string> value;
    bool wrongType = false;
};

OptionalString optionalString(const Json &object, const char *key)
{
    // Absent and null both count as "no value": {"error":null} reads like {}, while {"error":5}
    // sets wrongType.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (!it->is_string())
        return {.value = std::nullopt, .wrongType = true};
    return {.value = it->get<std::string>()};
}

// Takes the tree by mutable reference because the arguments are moved out of it, which spares a
// copy of a large payload; the tree must not be read for them afterwards.
Message invocationFrom(Json &object)
{
    const auto target = object.find("target");
    if (target == object.end() || !target->is_string())
        return Malformed{"invocation without a target"};
    auto id = optionalString(object, "invocationId");
    if (id.wrongType)
        return Malformed{"invocation id is not a string"};

    Invocation invocation;
    invocation.target = target->get<std::string>();
    invocation.invocationId = std::move(id.value);
    // Missing arguments are accepted and leave the default HubArguments. An explicit null is not
    // an array and makes the message malformed.
    if (const auto arguments = object.find("arguments"); arguments != object.end()) {
        if (!arguments->is_array())
            return Malformed{"invocation arguments are not an array"};
        invocation.arguments = std::move(*arguments);
    }
    return invocation;
}

Message completionFrom(Json &object)
{
    const auto id = object.find("invocationId");
    if (id == object.end() || !id->is_string())
        return Malformed{"completion without an invocation id"};
    auto error = optionalString(object, "error");
    if (error.wrongType)
        return Malformed{"completion error is not a string"};

    Completion completion;
    completion.invocationId = id->get<std::string>();
    completion.error = std::move(error.value);
    // A result of null is still a result and is stored as JSON null; only an absent field leaves
    // the optional empty. A completion with both a result and an error keeps both.
    if (const auto result = object.find("result"); result != object.end())
        completion.result = std::move(*result);
    return completion;
}

Message closeFrom(const Json &object)
{
    auto error = optionalString(object, "error");
    if (error.wrongType)
        return Malformed{"close error is not a string"};
    // Reconnecting needs an explicit true. A missing or non-boolean value counts as false and does
    // not make the Close malformed.
    const auto allow = object.find("allowReconnect");
    return Close{.error = std::move(error.value),
                 .allowReconnect = allow != object.end() && allow->is_boolean() && allow->get<bool>()};
}

std::string withSeparator(std::string text)
{
    text.push_back(recordSeparator);
    return text;
}

} // namespace

// With "ab" pending, the chunk "c|d|e" (| standing for the separator) returns "abc" and "d" and
// leaves "e" pending. Only the record that began in an earlier chunk is copied together; the
// others are views into the chunk.
std::vector<std::string_view> RecordSplitter::feed(std::string_view chunk)
{
    std::vector<std::string_view> records;
    std::size_t end = chunk.find(recordSeparator);
    if (end == std::string_view::npos) {
        m_pending.append(chunk);
        return records;
    }
    // The first separator closes whatever was left over from earlier chunks.
    if (m_pending.empty()) {
        records.push_back(chunk.substr(0, end));
    } else {
        m_pending.append(chunk.substr(0, end));
        // The finished record moves to m_completed because the returned view must outlive this
        // call, while m_pending is overwritten with the chunk's tail below.
        m_completed.swap(m_pending);
        m_pending.clear();
        records.emplace_back(m_completed);
    }

    std::size_t begin = end + 1;
    while ((end = chunk.find(recordSeparator, begin)) != std::string_view::npos) {
        records.push_back(chunk.substr(begin, end - begin));
        begin = end + 1;
    }
    // When the chunk ends with a separator, begin equals its size; substr() then gives an empty
    // view and nothing stays pending.
    m_pending.assign(chunk.substr(begin));
    return records;
}

Message parseMessage(std::string_view record)
{
    Json json = Json::parse(record, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded())
        return Malformed{"not JSON"};
    if (!json.is_object())
        return Malformed{"not a JSON object"};
    const auto type = json.find("type");
    // A number written as 1.0 parses as floating point and is refused here, even though its value
    // is whole.
    if (type == json.end() || !type->is_number_integer())
        return Malformed{"no message type"};

    switch (const long long kind = type->get<long long>()) {
    case InvocationType:
        return invocationFrom(json);
    case CompletionType:
        return completionFrom(json);
    case PingType:
        return Ping{};
    case CloseType:
        return closeFrom(json);
    default:
        return Unsupported{kind};
    }
}

std::optional<std::string> handshakeError(std::string_view record)
{
    const Json json = Json::parse(record, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object())
        return "Error parsing handshake response";
    // An object without an error, such as {}, means acceptance, and so does a null error. An error
    // that is not a string is passed on as its JSON text, so 42 becomes "42".
    if (const auto error = json.find("error"); error != json.end() && !error->is_null())
        return error->is_string() ? error->get<std::string>() : error->dump();
    // A message instead of an answer means the server skipped the handshake.
    if (json.contains("type"))
        return "Expected a handshake response from the server";
    return std::nullopt;
}

std::string handshakeRequest()
{
    return withSeparator(R"({"protocol":"json","version":1})");
}

std::string invocationRecord(const Invocation &invocation)
{
    // The single key-value pair makes this an object, and ordered_json keeps insertion order, so
    // the type is written first.
    Json message{{"type", InvocationType}};
    if (invocation.invocationId)
        message["invocationId"] = *invocation.invocationId;
    message["target"] = invocation.target;
    message["arguments"] = invocation.arguments.json();
    // Replace, not throw, on invalid UTF-8 in caller-supplied strings.
    return withSeparator(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::string pingRecord()
{
    return withSeparator(R"({"type":6})");
}

std::string closeRecord()
{
    return withSeparator(R"({"type":7})");
}

} // namespace HubProtocol
