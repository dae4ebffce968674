#include "desktop_run.h"
#include "features/stage/presenter_remote.h"
#include "test_main.h"
#include "x_desktop.h"

#include <QProcess>
#include <QTest>

using J = nlohmann::ordered_json;

// A presenter remote's forward key held down on a real desktop: pressed and released through
// XTest, the X server's own auto-repeat in between (30 a second after 300 ms), as a clicker
// whose button sticks sends it. Each hold is one step. QB_HOLDS sets how many holds in
// one run, up to twelve (scripts/desktop-soak runs twenty over two runs).
class TestDesktopHeldKey : public QObject
{
    Q_OBJECT

    SimulatorProcess sim;
    ShellWindow shell;

    // What the hub heard from the program besides its joins.
    QStringList commands()
    {
        QStringList sent;
        for (const J &call : sim.control(QStringLiteral("requests?kind=hub")))
            sent << QString::fromStdString(call.at("target").get<std::string>());
        sent.removeAll(QStringLiteral("Host"));
        return sent;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Questions long enough that none locks by itself while a key is held.
        QVERIFY2(sim.start({QStringLiteral("--no-students"), QStringLiteral("--time-scale"), QStringLiteral("5")}),
                           qPrintable(sim.errorText()));
        const QString failure = shell.open(sim, AppSettings{.muted = true, .signOutAfterTest = false});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(DesktopRun::placeOnLaptop(*shell.window));
        QVERIFY(DesktopRun::signIn(shell));
    }

    void cleanupTestCase()
    {
        shell.close();
        sim.stop();
    }

    void aHeldKeyIsOneStep()
    {
        RunController *run = DesktopRun::open(shell, DesktopRun::makeRun(sim));
        QVERIFY(run);
        QTRY_VERIFY_WITH_TIMEOUT(DesktopRun::split(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(XDesktop::focusWindow(), shell.window->winId(), 5000);
        run->next();
        QTRY_COMPARE_WITH_TIMEOUT(run->phase(), RunPhase::Question, 15000);

        // One run has twelve steps: six questions, each revealed and moved on from.
        const int holds = std::max(1, qEnvironmentVariableIntValue("QB_HOLDS"));
        QVERIFY2(holds <= 12, "a run has twelve steps; hold more over several runs");
        for (int hold = 1; hold <= holds; ++hold) {
            QTRY_VERIFY_WITH_TIMEOUT(!run->busy(), 15000);
            QTest::qWait(int(PresenterRemote::settleTime.count()) + 200);
            sim.control(QStringLiteral("requests"), std::nullopt, "DELETE");
            QProcess held;
            held.start(QStringLiteral("xdotool"),
                {QStringLiteral("keydown"),
                    QStringLiteral("Next"), QStringLiteral("sleep"), QStringLiteral("2"), QStringLiteral("keyup"), QStringLiteral("Next")});
            QTRY_VERIFY_WITH_TIMEOUT(held.state() == QProcess::NotRunning, 10'000);
            QCOMPARE(held.exitCode(), 0);
            QTest::qWait(1000);
            QVERIFY2(commands().size() == 1, qPrintable(QStringLiteral("hold %1: %2").arg(hold).arg(commands().join(u' '))));
        }
    }
};

QB_TEST_MAIN(TestDesktopHeldKey)
#include "test_desktop_held_key.moc"
