#pragma once

#include "app_export.h"

#include <QLocale>

#include <memory>

class L10n;

// Hands out the catalogue for a locale. English is the only one; the shell asks for it
// whatever the system language is, so the failure below means the catalogue set is broken.
namespace L10nDelegate {
QB_APP_EXPORT bool isSupported(const QLocale &locale);
// Throws std::runtime_error for a locale that is not English.
QB_APP_EXPORT std::unique_ptr<L10n> load(const QLocale &locale);
} // namespace L10nDelegate
