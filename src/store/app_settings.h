#pragma once

#include "app_export.h"
#include "renderer_preference.h"

#include <nlohmann/json.hpp>
#include <QObject>

#include <optional>

// The user's settings; kept as one JSON object in the secure store.
class QB_APP_EXPORT AppSettings
{
    Q_GADGET
    Q_PROPERTY(bool muted MEMBER muted CONSTANT)
    Q_PROPERTY(double textScale MEMBER textScale CONSTANT)
    Q_PROPERTY(bool signOutAfterTest MEMBER signOutAfterTest CONSTANT)
    Q_PROPERTY(bool presenterView MEMBER presenterView CONSTANT)

public:
    static constexpr double minTextScale = 0.85;
    static constexpr double maxTextScale = 2.0;

    bool muted = false;
    double textScale = 1.0;
    bool signOutAfterTest = false;
    // Stored under "renderer" only when it is not automatic; an unknown name reads as
    // automatic and leaves the other settings as they are.
    RendererPreference renderer = RendererPreference::Automatic;
    // With a second screen the stage goes there and this screen shows the teacher's console.
    // On unless stored as false; stored only when off.
    bool presenterView = true;

    // Throws std::invalid_argument when "textScale" is present but not a number; the
    // caller then keeps the defaults.
    static AppSettings fromJson(const nlohmann::ordered_json &object);
    nlohmann::ordered_json toJson() const;

    AppSettings copyWith(std::optional<bool> muted, std::optional<double> textScale = std::nullopt,
                         std::optional<bool> signOutAfterTest = std::nullopt) const;

    friend bool operator==(const AppSettings &, const AppSettings &) = default;
};
