#pragma once

#include "app_export.h"
#include "store/renderer_preference.h"

#include <QString>

#include <functional>
#include <optional>

class QWindow;

// What the host program brings: its --renderer option, and what its platform adds (the
// Windows title bar, the name of the graphics adapter Direct3D draws with).
struct HostHooks {
    std::function<void(QWindow &)> windowCreated;
    std::optional<RendererPreference> renderer;
    // When unset, the adapter is the one OpenGL names.
    std::function<QString()> adapterName;
};

// The application's entry: start-up, then the event loop until the window closes.
QB_APP_EXPORT int runTeacherApp(int argc, char **argv, const HostHooks &hooks = {});
