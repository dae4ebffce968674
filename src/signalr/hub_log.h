#pragma once

#include "app_export.h"

#include <QLoggingCategory>

// Diagnostics of the live-test hub, one line per event. Never a token, nor an address that
// carries one.
QB_APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcHub)
