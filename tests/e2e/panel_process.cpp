// The panel as a process of its own, for the test that kills it mid-question:
//
//   e2e_panel_process ORIGIN SESSION_ID HOLD_AT
//
// Signs in, opens the run's page and hosts it: starts it, and for each question before
// HOLD_AT (counted from 1) waits for every joined student's answer, locks, reveals and goes
// on. Prints "question N" as each opens and stays on question HOLD_AT until it is killed.
#include "await_task.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "live/run_pool.h"
#include "navigation/routes.h"
#include "shell/services.h"
#include "shell_window.h"
#include "simulator_process.h"

#include <QGuiApplication>
#include <QTest>

#include <cstdio>

namespace {

bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 30'000);
}

int fail(const char *what)
{
    std::fprintf(stderr, "panel: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4)
        return fail("usage: e2e_panel_process ORIGIN SESSION_ID HOLD_AT");
    const QString origin = QString::fromLocal8Bit(argv[1]);
    const QString id = QString::fromLocal8Bit(argv[2]);
    const int holdAt = std::atoi(argv[3]);

    ShellWindow shell;
    if (!shell.open(origin, AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = false}).isEmpty())
        return fail("no window");
    awaitTask(
        shell.providers->sessionProvider()->signIn(QStringLiteral("asha.verma@quillbay.test"), SimulatorProcess::demoPassword()));
    shell.providers->routerProvider()->push(
        Routes::run(id), QVariant::fromValue(RunArgs{.sessionId = id, .title = {}, .questionCount = 0, .invited = 0}));
    if (!waitFor([&] { return shell.providers->runProvider()->find(id); }))
        return fail("no run page");
    RunController &run = *shell.providers->runProvider()->find(id);
    if (!waitFor([&] { return run.phase() == RunPhase::Lobby && run.joined() > 0; }))
        return fail("no lobby");

    run.next();
    for (int question = 1;; ++question) {
        if (!waitFor([&] { return run.phase() == RunPhase::Question && run.question().index == question - 1; }))
            return fail("no question");
        std::printf("question %d\n", question);
        std::fflush(stdout);
        if (question == holdAt)
            return app.exec();
        if (!waitFor([&] { return run.answered().count == run.answered().of && !run.busy(); }))
            return fail("answers missing");
        run.lock();
        if (!waitFor([&] { return run.phase() == RunPhase::Locked && !run.busy(); }))
            return fail("not locked");
        run.reveal();
        if (!waitFor([&] { return run.phase() == RunPhase::Revealed && !run.busy(); }))
            return fail("not revealed");
        run.next();
    }
}
