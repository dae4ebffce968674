#include "host_push_reader.h"

#include "signalr/hub_arguments.h"
#include "signalr/unique_fields.h"

#include <array>

namespace {

enum AnsweredField { CountField, OfField, ServerNowField, QuestionIdField };
constexpr std::array<std::string_view, 4> answeredFieldNames{"count", "of", "serverNow", "questionId"};
constexpr std::size_t answeredCounts = QuestionIdField;

// None unless the payload is an object whose counts and time are plain integers and whose
// question id is text, each given once: the general reader has the rules for every other shape.
std::optional<HostPush> readAnsweredFast(const simdjson::dom::array &arguments)
{
    simdjson::dom::object payload;
    if (arguments.at(0).get_object().get(payload))
        return std::nullopt;

    const auto fields = HubProtocol::uniqueFields(payload, answeredFieldNames);
    if (!fields)
        return std::nullopt;
    // A missing value reads as 0 or "", as it does for the general reader.
    std::array<std::int64_t, answeredCounts> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto &value = (*fields)[i];
        if (value && value->type() != simdjson::dom::element_type::INT64)
            return std::nullopt;
        values[i] = value ? value->get_int64().value_unsafe() : 0;
    }
    std::string_view questionId;
    if (const auto &value = (*fields)[QuestionIdField]; value && value->get_string().get(questionId))
        return std::nullopt;
    const auto count = [&](AnsweredField which) { return Json::asInt32(Json::Value(values[which])); };
    return HostPush{
        .event = AnsweredEvent{AnsweredCount{.count = count(CountField),
                                             .of = count(OfField),
                                             .questionId = QString::fromUtf8(questionId.data(), qsizetype(questionId.size()))}},
        .serverNow = values[ServerNowField],
    };
}

} // namespace

HostPush readHostPush(const QString &name, const HubArguments &arguments)
{
    if (arguments.fast() && name == answeredEventName()) {
        if (auto push = readAnsweredFast(*arguments.fast()))
            return std::move(*push);
    }
    const Json::Value &payload = Json::element(arguments.json(), 0);
    return HostPush{
        .event = parseHostEvent(name, payload),
        .serverNow = payload.is_object() ? Json::asInt(Json::field(payload, "serverNow")) : 0,
    };
}
