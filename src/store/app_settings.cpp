/*
 * Turns the settings into a JSON object and back. Reading starts from the defaults and replaces
 * what the object validly gives; only a textScale of the wrong type makes it fail as a whole.
 */
#include "app_settings.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A missing key or a value of another type, such as 1 or "true", counts as false.
bool isJsonTrue(const nlohmann::ordered_json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

} // namespace

AppSettings AppSettings::fromJson(const nlohmann::ordered_json &object)
{
    AppSettings settings;
    settings.muted = isJsonTrue(object, "muted");
    settings.signOutAfterTest = isJsonTrue(object, "signOutAfterTest");
    const auto presenter = object.find("presenterView");
    // The other way round from the flags above: only a stored boolean false turns it off.
    settings.presenterView = presenter == object.end() || !presenter->is_boolean() || presenter->get<bool>();

    const auto scale = object.find("textScale");
    if (scale != object.end() && !scale->is_null()) {
        if (!scale->is_number())
            throw std::invalid_argument("textScale is not a number");
        // Out-of-range numbers are pulled to the nearest limit: 3 becomes 2.0 and 0.5 becomes
        // 0.85. A null never gets here and leaves 1.0.
        settings.textScale = std::clamp(scale->get<double>(), minTextScale, maxTextScale);
    }
    const auto renderer = object.find("renderer");
    if (renderer != object.end() && renderer->is_string())
        settings.renderer = rendererPreferenceNamed(QString::fromStdString(renderer->get<std::string>()))
                                .value_or(RendererPreference::Automatic);
    return settings;
}

nlohmann::ordered_json AppSettings::toJson() const
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["muted"] = muted;
    object["textScale"] = textScale;
    object["signOutAfterTest"] = signOutAfterTest;
    if (!presenterView)
        object["presenterView"] = false;
    if (renderer != RendererPreference::Automatic)
        object["renderer"] = rendererPreferenceName(renderer).toStdString();
    return object;
}

AppSettings AppSettings::copyWith(std::optional<bool> newMuted, std::optional<double> newTextScale,
                                  std::optional<bool> newSignOutAfterTest) const
{
    // The renderer and presenterView have no parameter and are carried over; a field added to the
    // class must be listed here too, or copies fall back to its default.
    return AppSettings{
        .muted = newMuted.value_or(muted),
        .textScale = newTextScale.value_or(textScale),
        .signOutAfterTest = newSignOutAfterTest.value_or(signOutAfterTest),
        .renderer = renderer,
        .presenterView = presenterView,
    };
}
