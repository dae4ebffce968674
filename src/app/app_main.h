#pragma once

#include "app_export.h"

#include <functional>

class QWindow;

// What the host program adds to the window on its platform (the Windows title bar).
struct HostHooks {
    std::function<void(QWindow &)> windowCreated;
};

// The application's entry: start-up, then the event loop until the window closes.
QB_APP_EXPORT int runTeacherApp(int argc, char **argv, const HostHooks &hooks = {});
