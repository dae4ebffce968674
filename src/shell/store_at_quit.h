#pragma once

#include "app_export.h"

#include <chrono>

class Services;

// Waits, at most `bound`, for the credential store to take what is still on its way to it
// (a session refreshed or deleted just before the window closed), so that the next start
// finds it; what could not be written is named in the debug log. True when nothing is left.
QB_APP_EXPORT bool finishStoreWrites(Services &app, std::chrono::milliseconds bound = std::chrono::seconds(3));
