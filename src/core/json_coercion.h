#pragma once

#include "app_export.h"

#include <nlohmann/json.hpp>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The coercion helpers: every reader of back-end and hub JSON goes through them,
// so that a missing or mistyped value takes a fixed fallback instead of failing.
namespace Json {

using Value = nlohmann::ordered_json;

// The value under `key` of `object`; JSON null when `object` is not an object or lacks the
// key (most rules treat a missing value like null).
QB_APP_EXPORT const Value &field(const Value &object, std::string_view key);
// The list's element at `index`; null when it is not a list or too short.
QB_APP_EXPORT const Value &element(const Value &list, std::size_t index);
// Whether `object` is an object that has `key` (null values included).
QB_APP_EXPORT bool has(const Value &object, std::string_view key);

// An integer → itself; a real → rounded, halves away from zero; a text → a whole decimal
// number, else a decimal fraction rounded the same way, else `fallback`; anything else →
// `fallback`. Values beyond the 64-bit range saturate; NaN and infinities give `fallback`.
QB_APP_EXPORT std::int64_t asInt(const Value &value, std::int64_t fallback = 0);
// asInt saturated to the range of `int`, for record fields.
QB_APP_EXPORT int asInt32(const Value &value, int fallback = 0);
// A number → itself; a text → read as a decimal number; anything else → none.
QB_APP_EXPORT std::optional<double> asDouble(const Value &value);
// True only for JSON true or the text "true".
QB_APP_EXPORT bool asBool(const Value &value);
// Null → ""; a text → itself; other values → their text form ("7", "true", "7.5", JSON of
// lists and objects).
QB_APP_EXPORT QString asString(const Value &value);
// A JSON object → itself; anything else → none.
QB_APP_EXPORT std::optional<Value> asMap(const Value &value);
// The object elements of a list, in order; anything else → empty.
QB_APP_EXPORT std::vector<Value> asMapList(const Value &value);
// The elements of a list as texts, nulls dropped; anything else → empty.
QB_APP_EXPORT QStringList asStringList(const Value &value);
// An ISO-8601 text → that instant in local time; an integer → epoch milliseconds in local
// time; anything else (a real, an unreadable text, null) → none.
QB_APP_EXPORT std::optional<QDateTime> asDate(const Value &value);

// The text form of any JSON value: texts as they are, numbers and booleans as written,
// lists and objects as JSON, "null" for null.
QB_APP_EXPORT QString textForm(const Value &value);

// ISO-8601 date or date-time (the forms the back end writes: "2025-03-14",
// "2025-03-14T09:05", "2025-03-14 09:05:00.123456Z", "20250314T090500+0100", …) as
// microseconds since the epoch; a time without zone designator is local time.
QB_APP_EXPORT std::optional<std::int64_t> parseIso8601Us(const QString &text);

// Text ↔ JSON through UTF-8; none when `bytes` is not UTF-8 or not JSON.
QB_APP_EXPORT std::optional<Value> parseUtf8(const QByteArray &bytes);
QB_APP_EXPORT QString toText(const Value &value);

} // namespace Json
