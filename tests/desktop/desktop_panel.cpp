// The program's window hosting a run in presenter view, as a process of its own, for the test
// that closes it from the desktop:
//
//   desktop_panel ORIGIN SESSION_ID
//
// Signs in, opens the run's page on the laptop and ends when its event loop does, as the
// program does. Prints "stage split CONSOLE STAGE" (the two X windows) or "stage in window"
// at each placement of the stage, "closing" when its window is asked to close, and "ended" once
// the event loop has returned.
#include "desktop_run.h"
#include "shell/quit_on_close.h"

#include <cstdio>

namespace {

// Says when the window manager asks the window to close.
class CloseWatch : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            std::printf("closing\n");
            std::fflush(stdout);
        }
        return false;
    }
};

void sayWhereTheStageIs(QWindow &console)
{
    if (DesktopRun::split())
        std::printf("stage split %llu %llu\n", static_cast<unsigned long long>(console.winId()),
                    static_cast<unsigned long long>(DesktopRun::stageWindow()->winId()));
    else
        std::printf("stage in window\n");
    std::fflush(stdout);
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
    if (argc < 3)
        return fail("usage: desktop_panel ORIGIN SESSION_ID");
    ShellWindow shell;
    if (!shell.open(QString::fromLocal8Bit(argv[1]), AppSettings{.muted = true, .signOutAfterTest = false}).isEmpty())
        return fail("no window");
    quitWhenClosed(*shell.window);
    if (!DesktopRun::placeOnLaptop(*shell.window))
        return fail("not on the laptop");
    if (!DesktopRun::signIn(shell))
        return fail("not signed in");
    if (!DesktopRun::open(shell, QString::fromLocal8Bit(argv[2])))
        return fail("no lobby");
    StagePlacement *placement = DesktopRun::placement(*shell.window);
    if (!placement)
        return fail("no stage");
    QWindow &console = *shell.window;
    // Said once the window manager has had the stage's window; again at each move.
    QTest::qWait(500);
    sayWhereTheStageIs(console);
    QObject::connect(placement, &StagePlacement::placementChanged, &app, [&console] { sayWhereTheStageIs(console); });
    CloseWatch closeWatch;
    shell.window->installEventFilter(&closeWatch);
    const int code = QGuiApplication::exec();
    std::printf("ended\n");
    return code;
}
