/*
 * Fetches the process's arguments and program path in UTF-16 and converts both through
 * utf8FromWide. A failure at any step yields an empty result.
 */
#include "command_line.h"

#include <windows.h>

#include <shellapi.h>

namespace {
constexpr int maxArgumentLength = 32767;
}

std::string utf8FromWide(const wchar_t *text)
{
    if (!text)
        return {};
    const int wideLength = static_cast<int>(wcsnlen(text, maxArgumentLength));
    // The first call only measures. As the length is passed explicitly, the size holds no
    // terminator. An unpaired surrogate makes the call fail because of the flag, and an empty text
    // also gives 0, so both end as an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, wideLength, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string utf8(static_cast<size_t>(size), '\0');
    const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, wideLength, utf8.data(), size, nullptr, nullptr);
    return written == size ? utf8 : std::string();
}

std::vector<std::string> commandLineArgumentsUtf8()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return {};
    std::vector<std::string> result;
    // An argument that fails to convert is still added, as an empty string, so the later ones keep
    // their positions.
    for (int index = 1; index < count; ++index)
        result.push_back(utf8FromWide(arguments[index]));
    LocalFree(arguments);
    return result;
}

std::string modulePathUtf8()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A truncated path reports the full buffer size, so only a smaller length proves that it
        // fitted. Otherwise the buffer doubles, from 260 to 520 and on, and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            return utf8FromWide(path.c_str());
        }
        path.resize(path.size() * 2);
    }
}
