#pragma once

#include "await_task.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "live/run_pool.h"
#include "navigation/routes.h"
#include "shell_window.h"
#include "simulator_process.h"
#include "ui/stage_placement.h"
#include "view_actions.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

#include <nlohmann/json.hpp>

// A run hosted from the program's window on the test's desktop: the window on the laptop, the
// teacher signed in, a run of the simulator's made and joined, its page opened.
namespace DesktopRun {

// The stage's own window, while the program has one.
inline QQuickWindow *stageWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("run.stageWindow"))
            return qobject_cast<QQuickWindow *>(window);
    }
    return nullptr;
}

// The stage is on the projector, in its own window.
inline bool split()
{
    const QQuickWindow *stage = stageWindow();
    return stage && stage->isVisible() && stage->handle();
}

// Where the run's page places its stage; null when no run is open.
inline StagePlacement *placement(QQuickWindow &window)
{
    const QQuickItem *page = ViewActions::findShown(window.contentItem(), QStringLiteral("run.page"));
    return page ? page->property("stagePlacement").value<StagePlacement *>() : nullptr;
}

// The program's window as a teacher leaves it on the laptop: a window, not full screen.
inline bool placeOnLaptop(QQuickWindow &window)
{
    const QScreen *laptop = QGuiApplication::screens().value(0);
    if (!laptop)
        return false;
    window.showNormal();
    window.setGeometry(laptop->availableGeometry().adjusted(40, 60, -40, -40));
    return QTest::qWaitFor([&] { return window.screen() == laptop && window.isExposed(); }, 5000);
}

inline bool signIn(ShellWindow &shell)
{
    awaitTask(shell.providers->sessionProvider()->signIn(SimulatorProcess::demoTeacher(), SimulatorProcess::demoPassword()));
    return shell.providers->sessionProvider()->signedIn();
}

// A new run of the simulator's with `joined` students in; its id, empty when none was made.
inline QString makeRun(SimulatorProcess &sim, int joined = 5)
{
    const nlohmann::ordered_json session
        = sim.control(QStringLiteral("runs"), nlohmann::ordered_json{{"testId", "lt-kinematics"}, {"batchIds", {"b-phy-we"}}});
    const QString id = QString::fromStdString(session.value("id", std::string()));
    if (!id.isEmpty())
        sim.control(QStringLiteral("runs/%1/join").arg(id), nlohmann::ordered_json{{"count", joined}});
    return id;
}

// Opens run `id` on the program's page and waits for its lobby; null when it did not come.
inline RunController *open(ShellWindow &shell, const QString &id)
{
    shell.providers->routerProvider()->push(
        Routes::run(id), QVariant::fromValue(RunArgs{.sessionId = id, .title = {}, .questionCount = 0, .invited = 0}));
    RunController *run = nullptr;
    const bool inLobby = QTest::qWaitFor(
        [&] {
            run = shell.providers->runProvider()->find(id);
            return run && run->phase() == RunPhase::Lobby && run->joined() > 0;
        },
        30'000);
    return inLobby ? run : nullptr;
}

} // namespace DesktopRun
