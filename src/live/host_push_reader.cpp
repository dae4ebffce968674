#include "host_push_reader.h"

#include "live/signalr/hub_arguments.h"

#include <simdjson.h>

#include <array>

namespace {

enum AnsweredField { CountField, OfField, ServerNowField, AnsweredFieldCount };

std::optional<AnsweredField> answeredFieldOf(std::string_view key)
{
    if (key == "count")
        return CountField;
    if (key == "of")
        return OfField;
    if (key == "serverNow")
        return ServerNowField;
    return std::nullopt;
}

// None unless the payload is an object whose counts and time are plain integers, each given
// once: the general reader has the rules for every other shape.
std::optional<HostPush> readAnsweredFast(const simdjson::dom::array &arguments)
{
    simdjson::dom::object payload;
    if (arguments.at(0).get_object().get(payload))
        return std::nullopt;

    // A missing value reads as 0, as it does for the general reader.
    std::array<std::optional<std::int64_t>, AnsweredFieldCount> values;
    for (const simdjson::dom::key_value_pair field : payload) {
        const auto which = answeredFieldOf(field.key);
        if (!which)
            continue;
        if (values[*which] || field.value.type() != simdjson::dom::element_type::INT64)
            return std::nullopt;
        values[*which] = field.value.get_int64().value_unsafe();
    }
    const auto count = [&](AnsweredField which) { return Json::asInt32(Json::Value(values[which].value_or(0))); };
    return HostPush{
        .event = AnsweredEvent{AnsweredCount{.count = count(CountField), .of = count(OfField)}},
        .serverNow = values[ServerNowField].value_or(0),
    };
}

const QString &answeredName()
{
    static const QString name = QStringLiteral("answered");
    return name;
}

} // namespace

HostPush readHostPush(const QString &name, const HubArguments &arguments)
{
    if (arguments.fast() && name == answeredName()) {
        if (auto push = readAnsweredFast(*arguments.fast()))
            return std::move(*push);
    }
    const Json::Value &payload = Json::element(arguments.json(), 0);
    return HostPush{
        .event = parseHostEvent(name, payload),
        .serverNow = payload.is_object() ? Json::asInt(Json::field(payload, "serverNow")) : 0,
    };
}
