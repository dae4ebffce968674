/*
 * Matches a window's title bar to the Windows app mode read from the registry, and recognises the
 * messages that announce a change of it.
 */
#include "title_bar.h"

#include <dwmapi.h>

#include <cwchar>

namespace {
constexpr DWORD immersiveDarkModeAttribute = 20;
}

void applyTitleBarTheme(HWND window)
{
    DWORD lightTheme = 1;
    DWORD size = sizeof(lightTheme);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightTheme, &size);
    if (status != ERROR_SUCCESS)
        return;
    // The registry value says whether apps are light, so zero means dark.
    const BOOL dark = lightTheme == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, immersiveDarkModeAttribute, &dark, sizeof(dark));
}

bool isThemeChangeMessage(UINT message, LPARAM lParam)
{
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED)
        return true;
    // The app mode switch itself arrives as a setting change named "ImmersiveColorSet".
    const auto *area = reinterpret_cast<const wchar_t *>(lParam);
    // The message is compared first, because lParam points to a string only for a setting change,
    // and even then may be null.
    return message == WM_SETTINGCHANGE && area && std::wcscmp(area, L"ImmersiveColorSet") == 0;
}
