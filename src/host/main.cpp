// The quillbay_teacher program: a thin entry that hands over to the application library.
#include "host_start.h"

#ifdef Q_OS_WIN
#include "host/win32/command_line.h"
#include "host/win32/console.h"
#include "host/win32/graphics_adapter.h"
#include "win32/title_bar_glue.h"

#include <windows.h>

#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    attachParentConsole();
    // Qt wants argv[0]; the arguments after it arrive as UTF-8 whatever the code page.
    std::vector<std::string> arguments = commandLineArgumentsUtf8();
    arguments.insert(arguments.begin(), modulePathUtf8());
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return startHost(int(arguments.size()), argv.data(),
                     HostHooks{.windowCreated = followWindowsTitleBarTheme, .renderer = std::nullopt, .adapterName = [] {
                                   return QString::fromStdString(defaultGraphicsAdapterUtf8());
                               }});
}
#else
int main(int argc, char **argv)
{
    return startHost(argc, argv);
}
#endif
