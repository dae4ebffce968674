#pragma once

#include "app_export.h"

#include <QString>
#include <QStringView>

#include <optional>

// What draws the windows: the program's own choice, Qt Quick's default graphics API (a
// graphics card's driver) or Qt Quick's software renderer. Chosen once, before the first
// window; a change takes effect at the next start.
enum class RendererPreference { Automatic, Gpu, Software };

// "auto", "gpu", "software"; none for any other name.
QB_APP_EXPORT std::optional<RendererPreference> rendererPreferenceNamed(QStringView name);
QB_APP_EXPORT QString rendererPreferenceName(RendererPreference preference);
