#pragma once

#include "app_export.h"

#include <QFont>
#include <QString>

// The bundled fonts. Family names are read from the loaded files, never assumed: each weight
// of Public Sans may come back as its own family ("Public Sans ExtraBold"), so text asks for
// a font by weight.
namespace Fonts {
// Starts registering the fonts on worker threads; the first use waits for them. Start-up
// calls it first thing so that the files are read while the window is being built.
QB_APP_EXPORT void preload();
// Public Sans at `weight` (100..900), or the platform's sans-serif when the files are missing.
QB_APP_EXPORT QFont textFont(int weight);
QB_APP_EXPORT QString iconFamily();
} // namespace Fonts
