/*
 * Reads the host's switches from the raw arguments and words the replies to --help and --version.
 * It works without an application object, so it can run before one exists. Unknown arguments are
 * passed over silently, and a malformed renderer name is kept as given. debugLogWanted then
 * combines the --log switch with the environment and the kind of build.
 */
#include "host_options.h"

#include <cstring>

HostOptions HostOptions::parse(int argc, const char *const *argv)
{
    HostOptions options;
    // Starts at 1 because argv[0] is the program itself.
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        // Everything after a bare double dash is left alone, even if it looks like a switch.
        if (std::strcmp(argument, "--") == 0)
            break;
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
            options.help = true;
        else if (std::strcmp(argument, "--version") == 0)
            options.version = true;
        else if (std::strcmp(argument, "--log") == 0)
            options.log = true;
        else if (std::strcmp(argument, "--renderer") == 0) {
            options.rendererGiven = true;
            // The next argument is consumed whatever it is: in "--renderer --log" the name becomes
            // "--log" and logging stays unasked for. At the end of the line the name is empty
            // while rendererGiven is still true. A repeated switch overwrites the earlier name.
            options.renderer = i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString();
        } else if (std::strncmp(argument, "--renderer=", 11) == 0) {
            options.rendererGiven = true;
            // 11 is the length of "--renderer=", so the name begins right after the equals sign
            // and may be empty.
            options.renderer = QString::fromLocal8Bit(argument + 11);
        }
    }
    return options;
}

QString versionText(const BuildFacts &facts)
{
    return QStringLiteral("QuillBay Teacher %1\n").arg(facts.version);
}

QString helpText(const BuildFacts &facts)
{
    return QStringLiteral("Usage: quillbay_teacher [--log] [--renderer auto|gpu|software]\n"
                          "\n"
                          "QuillBay Teacher %1: hosts live quizzes on a classroom panel.\n"
                          "\n"
                          "This build talks to:\n"
                          "  back end      %2\n"
                          "  auth service  %3\n"
                          "\n"
                          "Options:\n"
                          "  --log         keep a debug log (also with the environment variable QB_LOG=1);\n"
                          "                it is written to %4\n"
                          "  --renderer    what draws the window: gpu (the graphics card), software, or\n"
                          "                auto (software when the graphics driver is a software\n"
                          "                rasteriser); overrides the renderer setting for this start\n"
                          "  --version     print the version and quit\n"
                          "  -h, --help    print this text and quit\n")
                              .arg(facts.version, facts.backendUrl, facts.authUrl, facts.logFolder);
}

bool debugLogWanted(bool logOption, const QString &environmentSwitch, bool debugBuild)
{
    // The switch is asked before the environment, so --log wins even over QB_LOG=0.
    if (logOption)
        return true;
    if (environmentSwitch == QLatin1String("0"))
        return false;
    // Unset and empty count the same: a debug build then logs and a release build does not, while
    // QB_LOG=1 turns it on in both.
    return debugBuild || !environmentSwitch.isEmpty();
}
