#pragma once

#include "app_export.h"

#include <QMargins>
#include <QRect>
#include <QSize>

class QWindow;

namespace WindowOptions {
inline constexpr QSize startSize{1440, 900};
inline constexpr QSize minimumSize{1024, 640};

// Where a window of `size` goes on a screen whose usable area is `available`: centred, but
// never with its top-left corner (and so its title bar) outside the area.
QB_APP_EXPORT QRect centredIn(const QRect &available, QSize size);

// The first geometry of the window's content on a screen whose usable area is `available`,
// the system drawing `frame` around it: the start size, cut to what fits in the area with
// its frame but never below the minimum, and centred with its frame.
QB_APP_EXPORT QRect startGeometry(const QRect &available, QMargins frame = {});

// Normal state, start geometry on the screen under the pointer (the primary one when none
// is), minimum size and title.
QB_APP_EXPORT void applyStartOptions(QWindow &window);
} // namespace WindowOptions
