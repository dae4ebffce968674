/*
 * Drives a shell window and a simulator process through one live run: lobby, first question,
 * reveal, cancel. The test slots run in the order they are declared and depend on it: the first
 * starts the run and pushes its route, and the later ones read the session id back from the
 * current route and go on from the phase left behind. Steps act through the window, by clicks and
 * keys, or through the simulator's control calls, then poll until the effect shows. One simulator
 * and one window serve the whole sequence.
 */
#include "auth/session_controller.h"
#include "await_task.h"
#include "features/stage/run_screen_model.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "live/run_pool.h"
#include "memory_key_value_store.h"
#include "navigation/routes.h"
#include "run_record.h"
#include "shell/services.h"
#include "shell_window.h"
#include "simulator_process.h"
#include "test_main.h"
#include "view_actions.h"
#include "window_driver.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using J = nlohmann::ordered_json;

// The run screen against the simulator's hub and students, driven as a teacher would.
class TestRunScreenE2e : public QObject
{
    Q_OBJECT

    SimulatorProcess sim;
    ShellWindow shell;
    // References to the shell's own pointers, not copies, so they follow whatever shell.open() and
    // shell.close() do to them. Keep them declared after shell.
    std::unique_ptr<Services> &providers = shell.providers;
    std::unique_ptr<QQuickWindow> &window = shell.window;

    // Builds the driver on each call, so the window pointer is read at the time of use. The tests
    // take a null result to mean that the item is not on the screen.
    QQuickItem *find(const QString &key) const { return WindowDriver{window.get()}.find(key); }
    void click(const QString &key) const { WindowDriver{window.get()}.click(key); }
    QString textOf(const QString &key) const { return WindowDriver{window.get()}.textOf(key); }
    // Looked up afresh each time; the last test waits for this to turn null once the run is over.
    RunController *run(const QString &id) const { return providers->runProvider()->find(id); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(sim.start({QStringLiteral("--no-students")}), qPrintable(sim.errorText()));
        const QString failure = shell.open(sim, AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = false});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        awaitTask(
            providers->sessionProvider()->signIn(QStringLiteral("asha.verma@quillbay.test"), QStringLiteral("quillbay-demo")));
        // Focus and shortcuts in Qt depend on the window being active, and the later slots press
        // keys.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanupTestCase()
    {
        // The window goes first, so that the panel does not outlive the hub it talks to.
        shell.close();
        sim.stop();
    }

    void lobbyToFirstQuestionThroughADroppedConnection()
    {
        const J started = sim.control(QStringLiteral("runs"), J{{"testId", "lt-kinematics"}, {"wholeCourse", true}});
        const QString id = QString::fromStdString(started.at("id").get<std::string>());
        providers->routerProvider()->push(Routes::run(id), QVariant::fromValue(RunArgs{id, QStringLiteral("Kinematics"), 0, 0}));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("lobby.start")), 15000);

        // Students join from their phones: the newest chip comes first.
        sim.control(QStringLiteral("runs/") + id + QStringLiteral("/join"), J{{"count", 2}});
        // Both students must be in before the late one joins, or that name would not be sure to
        // come first in the list.
        QTRY_COMPARE_WITH_TIMEOUT(run(id)->joined(), 2, 10000);
        sim.control(QStringLiteral("runs/") + id + QStringLiteral("/join"), J{{"names", {"Late Larkin"}}});
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("j-Late Larkin")), 10000);
        QCOMPARE(find(QStringLiteral("run.page"))->findChild<RunScreenModel *>()->lobby()->joinedNames()->names().first(),
                      QStringLiteral("Late Larkin"));

        // Invite the rest again: the toast says how many.
        click(QStringLiteral("lobby.sendAgain"));
        QTRY_VERIFY_WITH_TIMEOUT(!textOf(QStringLiteral("toast.text")).isEmpty(), 10000);
        const QString toast = textOf(QStringLiteral("toast.text"));
        QVERIFY2(toast
                 == QStringLiteral("Everyone has joined")
                                   || toast.startsWith(QStringLiteral("Invite sent again to ")), qPrintable(toast));

        // The hub drops the panel and refuses the first way back: the pill shows, then goes.
        sim.control(QStringLiteral("faults"), J{{"path", "/hubs/study/livetest/negotiate"}, {"count", 1}, {"status", 503}});
        // The fault is armed before the drop, so the first negotiate request meets the 503. With a
        // count of 1 the next attempt gets through, which leaves the pill up long enough to be
        // seen and still lets it go.
        sim.control(QStringLiteral("hub/drop"), J{{"sessionId", id.toStdString()}});
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("stage.reconnecting")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("stage.reconnecting")), 30000);
        // The lobby is the hub's again, whoever joined meanwhile.
        const J record = sim.control(QStringLiteral("runs/") + id);
        // The record is read once, after the pill has gone. The joined count is polled because the
        // panel may catch up a little later; the invited count is then compared without waiting.
        QTRY_COMPARE(run(id)->joined(), record.at("joined").get<int>());
        QCOMPARE(run(id)->invited(), record.at("invited").get<int>());
        QVERIFY(find(QStringLiteral("j-Late Larkin")));

        // The presenter's forward key starts the first question.
        QTest::keyClick(window.get(), Qt::Key_PageDown);
        QTRY_COMPARE_WITH_TIMEOUT(run(id)->phase(), RunPhase::Question, 10000);
        QTRY_VERIFY(find(QStringLiteral("question.text")));
        QVERIFY(!textOf(QStringLiteral("question.text")).isEmpty());
    }

    // The forward key pressed a moment into "Reconnecting…" does nothing on either side; the
    // panel comes back, joins again, and the next press reveals the question it still shows.
    void aPressWhileReconnectingWaitsForTheHub()
    {
        const QString id = providers->routerProvider()->current().params.value(QStringLiteral("sessionId")).toString();
        QVERIFY(run(id));
        QTRY_COMPARE(run(id)->phase(), RunPhase::Question);
        sim.control(QStringLiteral("faults"), J{{"path", "/hubs/study/livetest/negotiate"}, {"count", 1}, {"status", 503}});
        sim.control(QStringLiteral("hub/drop"), J{{"sessionId", id.toStdString()}});
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("stage.reconnecting")), 10000);
        // Lets the panel settle into the reconnecting state, so the key press lands inside it and
        // not at its edge.
        QTest::qWait(100);
        QTest::keyClick(window.get(), Qt::Key_PageDown);
        QVERIFY(!find(QStringLiteral("question.reveal"))->isEnabled());

        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("stage.reconnecting")), 30000);
        // Looked at only after the reconnection, so a press that was held back and sent late would
        // show up too. Both the simulator's record and the panel's own phase must be unrevealed.
        QVERIFY(!RunRecord::snapshotOf(sim.control(QStringLiteral("runs/") + id)).revealed);
        QCOMPARE(run(id)->phase(), RunPhase::Question);
        // The pill going away is not enough: the second press has to wait until revealing is
        // allowed again.
        QTRY_VERIFY(find(QStringLiteral("question.reveal"))->isEnabled());
        QTest::keyClick(window.get(), Qt::Key_PageDown);
        QTRY_COMPARE_WITH_TIMEOUT(run(id)->phase(), RunPhase::Revealed, 10000);
        QVERIFY(RunRecord::snapshotOf(sim.control(QStringLiteral("runs/") + id)).revealed);
    }

    void cancelEndsTheRunOnlyWhenTheHubSaysSo()
    {
        // The run the test before left on its first question.
        const QString id = providers->routerProvider()->current().params.value(QStringLiteral("sessionId")).toString();
        QVERIFY(run(id));
        click(QStringLiteral("stage.menu"));
        // The menu entry, and after it the confirmation, appear some time after the click before
        // them, so each is awaited before it is clicked.
        QTRY_VERIFY(find(QStringLiteral("stage.cancel")));
        click(QStringLiteral("stage.cancel"));
        QTRY_VERIFY(find(QStringLiteral("confirm.yes")));
        click(QStringLiteral("confirm.yes"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("cancelled.back")), 10000);
        // Read without polling: by the time the cancelled page shows, the simulator must already
        // hold the run as cancelled.
        const J state = sim.control(QStringLiteral("runs/") + id);
        QCOMPARE(QString::fromStdString(state.at("status").get<std::string>()), QStringLiteral("CANCELLED"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_COMPARE(providers->routerProvider()->current().name, QStringLiteral("HomeScreen"));
        // Leaving the page must also drop the run from the provider, not only change the route.
        QTRY_VERIFY(!run(id));
    }
};

QB_TEST_MAIN(TestRunScreenE2e)
#include "test_run_screen_e2e.moc"
