#pragma once

#include <simdjson.h>

#include <array>
#include <optional>
#include <string_view>

namespace HubProtocol {

template<std::size_t N>
using Fields = std::array<std::optional<simdjson::dom::element>, N>;

// The values under `names` in `object`, in the order of `names`. None when one of them is
// given twice: which one counts is the general reader's rule, so the fast readers leave such
// objects to it.
template<std::size_t N>
std::optional<Fields<N>> uniqueFields(const simdjson::dom::object &object, const std::array<std::string_view, N> &names)
{
    Fields<N> fields;
    for (const simdjson::dom::key_value_pair field : object) {
        for (std::size_t i = 0; i < N; ++i) {
            if (field.key != names[i])
                continue;
            if (fields[i])
                return std::nullopt;
            fields[i] = field.value;
            break;
        }
    }
    return fields;
}

} // namespace HubProtocol
