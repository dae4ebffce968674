/*
 * Maps renderer preferences to their stored names and back through one table, so both directions
 * agree.
 */
#include "renderer_preference.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<RendererPreference, const char16_t *>, 3> names{{
    {RendererPreference::Automatic, u"auto"},
    {RendererPreference::Gpu, u"gpu"},
    {RendererPreference::Software, u"software"},
}};

} // namespace

std::optional<RendererPreference> rendererPreferenceNamed(QStringView name)
{
    for (const auto &[preference, text] : names) {
        // The match is exact: "GPU" finds nothing.
        if (name == QStringView(text))
            return preference;
    }
    return std::nullopt;
}

QString rendererPreferenceName(RendererPreference preference)
{
    for (const auto &[candidate, text] : names) {
        if (candidate == preference)
            return QString::fromUtf16(text);
    }
    // Reached only by a preference without a row in the table.
    return {};
}
