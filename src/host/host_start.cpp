/*
 * Runs the steps that come before the application: name it, parse the switches, answer --help or
 * --version, check the renderer, start the log. The first two kinds of outcome return without
 * runTeacherApp being called, with code 0 for a printed text and 2 for an unknown renderer.
 */
#include "host_start.h"

#include "build_config.h"
#include "debug_log.h"
#include "host_options.h"
#include "shell/app_identity.h"
#include "store/renderer_preference.h"

#include <cstdio>
#include <optional>

namespace {

BuildFacts buildFacts()
{
    return {.version = QStringLiteral(QB_VERSION_TEXT),
                .backendUrl = QStringLiteral(QB_BACKEND_URL),
                                             .authUrl = QStringLiteral(QB_AUTH_URL), .logFolder = DebugLog::defaultFolder()};
}

#ifdef NDEBUG
constexpr bool debugBuild = false;
#else
constexpr bool debugBuild = true;
#endif

} // namespace

int startHost(int argc, char **argv, const HostHooks &hooks)
{
    // Must come first: the log folder, used both in the help text and for the log itself, is
    // derived from the application's names.
    AppIdentity::apply();
    const HostOptions options = HostOptions::parse(argc, argv);
    // Answered before the renderer is checked, so --help works even beside a wrong renderer name.
    if (options.help || options.version) {
        const BuildFacts facts = buildFacts();
        std::fputs((options.help ? helpText(facts) : versionText(facts)).toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        return 0;
    }
    HostHooks withOptions = hooks;
    if (options.rendererGiven) {
        withOptions.renderer = rendererPreferenceNamed(options.renderer);
        if (!withOptions.renderer) {
            std::fputs("quillbay_teacher: --renderer takes auto, gpu or software\n", stderr);
            return 2;
        }
    }
    // Declared at this level so that the log outlives runTeacherApp and is closed only once that
    // has returned.
    std::optional<DebugLog> log;
    if (debugLogWanted(options.log, qEnvironmentVariable("QB_LOG"), debugBuild))
        log.emplace(DebugLog::defaultFolder());
    return runTeacherApp(argc, argv, withOptions);
}
