#pragma once

#include <windows.h>

// Dark title bar when Windows apps are in dark mode, light otherwise; the system default
// when the mode cannot be read.
void applyTitleBarTheme(HWND window);

// Messages after which the theme is applied again.
bool isThemeChangeMessage(UINT message, LPARAM lParam);
