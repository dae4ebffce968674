/*
 * Hosts one run with two programs in turn: a separate panel process that is killed on the third
 * question, then a shell window inside the test that signs in, opens the run from Past results and
 * plays it to the end. The simulator outlives both and holds the run between them, so its state is
 * what the second host is compared with. A running total of accepted answers spans the kill and
 * must match the final leaderboard.
 */
#include "live/run_args.h"
#include "live/run_controller.h"
#include "live/run_pool.h"
#include "run_record.h"
#include "shell/services.h"
#include "shell_window.h"
#include "simulator_process.h"
#include "test_main.h"
#include "window_driver.h"

#include <QDir>
#include <QProcess>
#include <QQuickItem>
#include <QTest>

#include <numeric>

using J = nlohmann::ordered_json;

// The program killed in the middle of a question and started again: the run is still the
// hub's, Past results shows it running, and opening it takes it up where the hub is.
class TestE2eRestart : public QObject
{
    Q_OBJECT

    SimulatorProcess sim;
    ShellWindow shell;

    // Built anew on each call, because the window does not exist until shell.open is called
    // halfway through the test.
    WindowDriver driver() const { return WindowDriver{shell.window.get()}; }
    QQuickItem *find(const QString &key) const { return driver().find(key); }
    void click(const QString &key) const
    {
        QTRY_VERIFY2_WITH_TIMEOUT(find(key) && find(key)->isEnabled(), qPrintable(key), 15000);
        driver().click(key);
    }
    void screenshot(const QString &step) const
    {
        QDir().mkpath(QStringLiteral(QB_SCREENSHOT_DIR));
        shell.window->grabWindow().save(QStringLiteral("%1/e2e-restart-%2.png").arg(QStringLiteral(QB_SCREENSHOT_DIR), step));
    }
    // Returns the simulator's reply, whose "answered" entries the callers count, so the total
    // follows what was accepted, not what was asked for. A reply object without that key adds 0,
    // since the size of a null JSON value is 0.
    J answer(const QString &id, int count, bool correct)
    {
        return sim.control(QStringLiteral("runs/%1/answer").arg(id), J{{"count", count}, {"correct", correct}});
    }

private Q_SLOTS:
    // Only the simulator starts here; the window has to wait until the first program has been
    // killed.
    void initTestCase()
    {
        // Questions of a minute: the restart happens well within one.
        QVERIFY2(sim.start({QStringLiteral("--no-students"), QStringLiteral("--time-scale"), QStringLiteral("3")}),
                           qPrintable(sim.errorText()));
    }

    void cleanupTestCase()
    {
        shell.close();
        sim.stop();
    }

    void killedMidQuestionThenTakenUpWhereTheHubIs()
    {
        const J session = sim.control(QStringLiteral("runs"), J{{"testId", "lt-kinematics"}, {"batchIds", {"b-phy-we"}}});
        const QString id = QString::fromStdString(session.value("id", std::string()));
        QVERIFY2(!id.isEmpty(), session.dump().c_str());
        // All six join before any host is connected, so every answer count below is out of 6.
        sim.control(QStringLiteral("runs/%1/join").arg(id), J{{"count", 6}});

        // The first program hosts two questions and is killed on the third, four answers in.
        QProcess panel;
        // Error output passes through to the test's own, while standard output stays readable for
        // the question lines below.
        panel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        panel.start(QStringLiteral(QB_PANEL_PROCESS), {sim.origin(), id, QStringLiteral("3")});
        QVERIFY(panel.waitForStarted());
        // With six questions and every answer accepted, this grows by 6 + 6 + 4 before the kill, 2
        // after it and 18 for the last three questions: 36 in all.
        int answers = 0;
        for (int question = 1; question <= 3; ++question) {
            // The wait also ends when the process stops, so a panel that dies early fails at the
            // next comparison without using up the 30 seconds.
            QTRY_VERIFY2_WITH_TIMEOUT(panel.canReadLine() || panel.state() != QProcess::Running, "the panel said nothing", 30000);
            QCOMPARE(panel.readLine().trimmed(), QStringLiteral("question %1").arg(question).toUtf8());
            answers += answer(id, 3, true)["answered"].size();
            // Questions 1 and 2 get three right and three wrong answers. The third gets only one
            // wrong, 3 + 1 = 4, which leaves two students still to answer after the restart.
            answers += answer(id, question < 3 ? 3 : 1, false)["answered"].size();
        }
        // The kill must come after the simulator has counted all four, or the count checked after
        // the restart could fall short.
        QTRY_COMPARE_WITH_TIMEOUT(sim.control(QStringLiteral("runs/") + id).at("snapshot").at("answered").at("count").get<int>(),
                                              4, 5000);
        panel.kill(); // SIGKILL: no goodbye to the hub, nothing saved on the way out
        QVERIFY(panel.waitForFinished(5000));
        // A crash exit shows that the kill ended the process and that it had not already finished
        // normally.
        QCOMPARE(panel.exitStatus(), QProcess::CrashExit);
        // With no connections left the hub has noticed the loss of its host, so the status read
        // next is that of a run nobody is hosting.
        QTRY_COMPARE_WITH_TIMEOUT(sim.control(QStringLiteral("hub/connections")).size(), std::size_t(0), 10000);
        const J before = sim.control(QStringLiteral("runs/") + id);
        QCOMPARE(before.at("status").get<std::string>(), "RUNNING");

        // Started again: signed in afresh, Past results shows the run running.
        const QString failure = shell.open(sim, AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = false});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("login.email")), 15000);
        find(QStringLiteral("login.email"))->setProperty("text", QStringLiteral("asha.verma@quillbay.test"));
        find(QStringLiteral("login.password"))->setProperty("text", SimulatorProcess::demoPassword());
        click(QStringLiteral("login.submit"));
        click(QStringLiteral("home.tab.past"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("home.run.") + id), 15000);
        // Searched inside this run's tile only, as other tiles may carry the same key. An empty
        // result gives a null pointer through value(0), caught by the next check.
        QQuickItem *status = ViewActions::findAll(find(QStringLiteral("home.run.") + id), QStringLiteral("run.status")).value(0);
        QVERIFY(status);
        QCOMPARE(status->property("text").toString(), QStringLiteral("Running"));
        screenshot(QStringLiteral("past-results"));

        // Opening it joins as host again: the third question, its four answers, the scores.
        click(QStringLiteral("home.run.") + id);
        QTRY_VERIFY_WITH_TIMEOUT(shell.providers->runProvider()->find(id), 15000);
        // This pointer is borrowed from the provider and used to the end of the test, so the run
        // must stay open until then.
        RunController *run = shell.providers->runProvider()->find(id);
        QTRY_COMPARE_WITH_TIMEOUT(run->phase(), RunPhase::Question, 15000);
        // The index counts from 0, so 2 is the third question.
        QCOMPARE(run->question().index, 2);
        QCOMPARE(run->answered().count, 4);
        QCOMPARE(run->answered().of, 6);
        QCOMPARE(RunRecord::differences(run->state(), sim.control(QStringLiteral("runs/") + id)), QStringList());
        QTRY_VERIFY(find(QStringLiteral("question.lock")));
        screenshot(QStringLiteral("taken-up"));

        // And the run goes on to its end, with every answer given before the kill counted.
        answers += answer(id, 2, true)["answered"].size();
        // Here question counts from 1 and the index from 0. The first pass finishes the question
        // taken up after the restart.
        for (int question = 3; question <= run->total(); ++question) {
            QTRY_VERIFY_WITH_TIMEOUT(run->phase() == RunPhase::Question && run->question().index == question - 1, 15000);
            // Even questions are answered right and odd ones wrong: 4 right, 5 wrong, 6 right.
            if (question > 3)
                answers += answer(id, 6, question % 2 == 0)["answered"].size();
            QTRY_COMPARE_WITH_TIMEOUT(run->answered().count, 6, 10000);
            click(QStringLiteral("question.lock"));
            // Each click waits for its phase before the next one, as the lock, reveal and next
            // buttons belong to successive phases.
            QTRY_VERIFY_WITH_TIMEOUT(run->phase() == RunPhase::Locked, 10000);
            click(QStringLiteral("question.reveal"));
            QTRY_VERIFY_WITH_TIMEOUT(run->phase() == RunPhase::Revealed, 10000);
            click(QStringLiteral("question.next"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(run->phase(), RunPhase::Finished, 15000);
        QCOMPARE(RunRecord::differences(run->state(), sim.control(QStringLiteral("runs/") + id)), QStringList());
        const QList<LeaderboardEntry> board = run->results().leaderboard;
        QCOMPARE(board.size(), 6);
        // Adds up the answers of all six entries. Losing those given before the kill would leave
        // the sum short of the total.
        QCOMPARE(
            std::accumulate(board.begin(), board.end(), 0, [](int sum, const LeaderboardEntry &e) { return sum + e.answered; }),
            answers);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("show.skip")), 15000);
        screenshot(QStringLiteral("results"));
    }
};

QB_TEST_MAIN(TestE2eRestart)
#include "test_e2e_restart.moc"
