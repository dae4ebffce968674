#pragma once

#include "app_export.h"

class QWindow;

// Closing the program's window (its title bar, Alt+F4, the system's log-out) ends the event
// loop, whatever else is open: the stage's window on a projector keeps nothing running.
QB_APP_EXPORT void quitWhenClosed(QWindow &window);
