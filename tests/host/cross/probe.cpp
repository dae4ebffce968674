// Calls every plain Win32 piece of the host, so that a Windows-only mistake fails here.
#include "host/win32/command_line.h"
#include "host/win32/console.h"
#include "host/win32/graphics_adapter.h"
#include "host/win32/title_bar.h"

#include <cstdio>

int wmain()
{
    attachParentConsole();
    for (const std::string &argument : commandLineArgumentsUtf8())
        std::printf("%s\n", argument.c_str());
    applyTitleBarTheme(GetConsoleWindow());
    std::printf("%s\n", defaultGraphicsAdapterUtf8().c_str());
    return isThemeChangeMessage(WM_DWMCOLORIZATIONCOLORCHANGED, 0) && !modulePathUtf8().empty() ? 0 : 1;
}
