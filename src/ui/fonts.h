#pragma once

#include "app_export.h"

#include <QFont>
#include <QString>

// The bundled fonts, registered once on first use. Family names are read from the loaded
// files, never assumed: each weight of Public Sans may come back as its own family
// ("Public Sans ExtraBold"), so text asks for a font by weight.
namespace Fonts {
QB_APP_EXPORT void ensureLoaded();
// Public Sans at `weight` (100..900), or the platform's sans-serif when the files are missing.
QB_APP_EXPORT QFont textFont(int weight);
QB_APP_EXPORT QString iconFamily();
} // namespace Fonts
