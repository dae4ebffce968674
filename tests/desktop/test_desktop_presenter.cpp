#include "desktop_run.h"
#include "layout_check.h"
#include "test_main.h"
#include "window_driver.h"
#include "x_desktop.h"

#include <QDir>
#include <QQuickItem>
#include <QTest>

// Presenter view on a real desktop: the stage in the window manager's full screen on the
// projector, the console on the laptop with the keyboard, through every placement, as X and
// openbox really deliver windows, focus and monitors. QB_SWAPS sets the swaps per console
// state, six unless told (scripts/desktop-soak runs fifty).
class TestDesktopPresenter : public QObject
{
    Q_OBJECT

    SimulatorProcess sim;
    ShellWindow shell;
    QString runId;
    RunController *run = nullptr;

    WindowDriver console() const { return WindowDriver{shell.window.get()}; }
    StagePlacement *placement() const { return DesktopRun::placement(*shell.window); }

    // The stage fills `monitor` in the window manager's full screen and the console has the
    // keyboard; looked at again a moment later, when a window manager that raced with the
    // program would have undone it.
    void expectStageFills(const QRect &monitor, const QString &step)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(DesktopRun::split(), qPrintable(step), 5000);
        const WId stage = DesktopRun::stageWindow()->winId();
        const WId teacher = shell.window->winId();
        for (int look = 0; look < 2; ++look) {
            QTRY_VERIFY2_WITH_TIMEOUT(
                XDesktop::fullScreen(stage) && XDesktop::geometry(stage) == monitor,
                qPrintable(step
                               + QStringLiteral(": stage %1 at %2").arg(XDesktop::states(stage).join(u' '),
                                                                        QDebug::toString(XDesktop::geometry(stage)))),
                           5000);
            QTRY_VERIFY2_WITH_TIMEOUT(XDesktop::focusWindow() == teacher,
                                      qPrintable(step + QStringLiteral(": focus on %1").arg(XDesktop::focusWindow())), 5000);
            QTest::qWait(250);
        }
    }

    void expectInWindow(const QString &step)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(!DesktopRun::split(), qPrintable(step), 5000);
        QTRY_VERIFY2(console().find(QStringLiteral("run.stage")), qPrintable(step));
        QTRY_COMPARE_WITH_TIMEOUT(XDesktop::focusWindow(), shell.window->winId(), 5000);
    }

    static void expectReadable(QQuickWindow &stage, const QString &step)
    {
        // Read from the back of the room: on a full-HD projector the stage is a third larger
        // than on the laptop, and none of the teacher's controls are there.
        LayoutCheck::Options options = LayoutCheck::onStage(stage.contentItem());
        options.noControls = true;
        options.stageTextFloor = 21;
        const QList<LayoutCheck::Fault> faults = LayoutCheck::run(&stage, options);
        QVERIFY2(faults.isEmpty(), qPrintable(step + QStringLiteral(": ") + LayoutCheck::describe(faults)));
    }

    // The projector as X shows it.
    static void screenshot(const QString &step)
    {
        QTest::qWait(400); // the last frame of a fade
        const QString dir = QStringLiteral(QB_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        const QRect area = XDesktop::projector();
        const QString crop = QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
        QVERIFY(XDesktop::tryRun(QStringLiteral("import"),
            {QStringLiteral("-window"),
                            QStringLiteral("root"),
                                           QStringLiteral("-crop"), crop,
                                                          QStringLiteral("%1/desktop-projector-%2.png").arg(dir, step)}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QVERIFY2(sim.start(), qPrintable(sim.errorText()));
        const QString failure = shell.open(sim, AppSettings{.muted = true, .signOutAfterTest = false});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(DesktopRun::placeOnLaptop(*shell.window));
        QVERIFY(DesktopRun::signIn(shell));
        runId = DesktopRun::makeRun(sim);
        run = DesktopRun::open(shell, runId);
        QVERIFY(run);
    }

    void cleanupTestCase()
    {
        shell.close();
        sim.stop();
    }

    // Split, unplugged, plugged in again and taken back with S: the keyboard stays on the
    // console all along, and the stage never takes it.
    void theConsoleKeepsTheKeyboard()
    {
        expectStageFills(XDesktop::projector(), QStringLiteral("split"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(DesktopRun::stageWindow()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));

        QVERIFY(XDesktop::unplugProjector());
        expectInWindow(QStringLiteral("unplugged"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(XDesktop::plugInProjector());
        QTRY_VERIFY_WITH_TIMEOUT(placement()->offersReturn(), 5000);
        QCOMPARE(XDesktop::focusWindow(), shell.window->winId());
        QVERIFY(!DesktopRun::split());

        QVERIFY(XDesktop::key(QStringLiteral("s")));
        expectStageFills(XDesktop::projector(), QStringLiteral("taken back with S"));
        if (QTest::currentTestFailed())
            return;
    }

    void swapsKeepFullScreen_data()
    {
        QTest::addColumn<QWindow::Visibility>("consoleState");
        QTest::newRow("console in a window") << QWindow::Windowed;
        QTest::newRow("console maximised") << QWindow::Maximized;
        QTest::newRow("console full screen") << QWindow::FullScreen;
    }

    void swapsKeepFullScreen()
    {
        QFETCH(const QWindow::Visibility, consoleState);
        const QString stateName = QString::fromLatin1(QTest::currentDataTag());
        const char *const stateAtom
            = consoleState == QWindow::FullScreen ? "_NET_WM_STATE_FULLSCREEN" : "_NET_WM_STATE_MAXIMIZED_VERT";
        expectStageFills(XDesktop::projector(), stateName);
        if (QTest::currentTestFailed())
            return;
        shell.window->setVisibility(consoleState);
        if (consoleState != QWindow::Windowed)
            QTRY_VERIFY_WITH_TIMEOUT(XDesktop::states(shell.window->winId()).contains(QLatin1String(stateAtom)), 5000);

        // An even number, so that each state starts with the console on the laptop.
        const int asked = qEnvironmentVariableIntValue("QB_SWAPS");
        const int swaps = 2 * std::max(1, (asked > 0 ? asked : 6) / 2);
        for (int swap = 1; swap <= swaps; ++swap) {
            const QString step = QStringLiteral("%1, swap %2").arg(stateName).arg(swap);
            console().click(QStringLiteral("console.swap"));
            const bool consoleOnProjector = swap % 2 == 1;
            expectStageFills(consoleOnProjector ? XDesktop::laptop() : XDesktop::projector(), step);
            if (QTest::currentTestFailed())
                return;
            const QRect consoleArea = consoleOnProjector ? XDesktop::projector() : XDesktop::laptop();
            QTRY_VERIFY2_WITH_TIMEOUT(consoleArea.contains(XDesktop::geometry(shell.window->winId()).center()), qPrintable(step),
                                      5000);
            if (consoleState != QWindow::Windowed)
                QVERIFY2(XDesktop::states(shell.window->winId()).contains(QLatin1String(stateAtom)), qPrintable(step));
        }
        QVERIFY(DesktopRun::placeOnLaptop(*shell.window));
    }

    // What the class sees on a 1920 × 1080 projector passes the stage's layout check: the
    // lobby, a reveal with who answered, and the podium (looked at in the screenshots).
    void theStageOnTheProjector()
    {
        expectStageFills(XDesktop::projector(), QStringLiteral("lobby"));
        if (QTest::currentTestFailed())
            return;
        QQuickWindow *stage = DesktopRun::stageWindow();
        const WindowDriver projector{stage};
        QCOMPARE(stage->size(), QSize(1920, 1080));
        expectReadable(*stage, QStringLiteral("lobby"));
        screenshot(QStringLiteral("lobby"));

        run->next();
        QTRY_COMPARE_WITH_TIMEOUT(run->phase(), RunPhase::Question, 15000);
        sim.control(QStringLiteral("runs/%1/answer").arg(runId), nlohmann::ordered_json{{"count", 3}, {"correct", true}});
        sim.control(QStringLiteral("runs/%1/answer").arg(runId), nlohmann::ordered_json{{"count", 1}, {"correct", false}});
        QTRY_COMPARE_WITH_TIMEOUT(run->answered().count, 4, 15000);
        run->lock();
        QTRY_VERIFY_WITH_TIMEOUT(run->phase() == RunPhase::Locked && !run->busy(), 15000);
        run->reveal();
        QTRY_VERIFY_WITH_TIMEOUT(projector.find(QStringLiteral("reveal.correct")), 15000);
        expectReadable(*stage, QStringLiteral("reveal"));
        screenshot(QStringLiteral("reveal"));

        run->finish();
        QTRY_COMPARE_WITH_TIMEOUT(run->phase(), RunPhase::Finished, 15000);
        // Skipped from the console to the end of the show, where the podium stands.
        QTRY_VERIFY_WITH_TIMEOUT(console().find(QStringLiteral("console.skip")), 15000);
        console().click(QStringLiteral("console.skip"));
        QTest::qWait(2000); // the podium rises
        screenshot(QStringLiteral("podium"));
    }

    // Presenter view turned off: a second monitor is there, and the stage stays in the
    // program's window.
    void presenterViewOff()
    {
        shell.close();
        const QString failure = shell.open(sim, AppSettings{.muted = true, .signOutAfterTest = false, .presenterView = false});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(DesktopRun::placeOnLaptop(*shell.window));
        QVERIFY(DesktopRun::signIn(shell));
        QVERIFY(DesktopRun::open(shell, DesktopRun::makeRun(sim)));
        QTest::qWait(1000);
        QVERIFY(!DesktopRun::split());
        QVERIFY(console().find(QStringLiteral("run.stage")));
        QVERIFY(!placement()->offersReturn());
        QCOMPARE(XDesktop::focusWindow(), shell.window->winId());
    }
};

QB_TEST_MAIN(TestDesktopPresenter)
#include "test_desktop_presenter.moc"
