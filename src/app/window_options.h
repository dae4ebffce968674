#pragma once

#include "app_export.h"

#include <QRect>
#include <QSize>

class QWindow;

namespace WindowOptions {
inline constexpr QSize startSize{1440, 900};
inline constexpr QSize minimumSize{1024, 640};

// Where a window of `size` goes on a screen whose usable area is `available`: centred, but
// never with its top-left corner (and so its title bar) outside the area.
QB_APP_EXPORT QRect centredIn(const QRect &available, QSize size);

// Normal state, start size, centred on the screen under the pointer (the primary one when
// none is), minimum size and title.
QB_APP_EXPORT void applyStartOptions(QWindow &window);
} // namespace WindowOptions
