/*
 * Takes a run of twelve students from the login form through its questions to the results show,
 * saves the report, and then plays the show again from Past results. The simulator supplies the
 * students and their answers. The questions are driven through the RunController itself, while the
 * show, report and result pages are driven by clicks and read by item key. HOME points to a
 * temporary folder, set before anything starts, so that the report can be looked for there.
 */
#include "live/run_args.h"
#include "live/run_controller.h"
#include "memory_key_value_store.h"
#include "navigation/routes.h"
#include "shell/services.h"
#include "shell_window.h"
#include "simulator_process.h"
#include "test_main.h"
#include "view_actions.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using J = nlohmann::ordered_json;

// A run of twelve students to its results show, its report, and the show again from Past
// results, against the simulator.
class TestE2eResults : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last: the folder is removed only after the shell and
    // simulator objects are gone.
    QTemporaryDir home;
    SimulatorProcess sim;
    ShellWindow shell;
    std::unique_ptr<Services> &providers = shell.providers;
    std::unique_ptr<QQuickWindow> &window = shell.window;

    QQuickItem *find(const QString &key) const { return ViewActions::findShown(window->contentItem(), key); }
    // Unlike a polling click, this fails at once when the item is not shown, so callers first wait
    // for the item or for the page it is on.
    void click(const QString &key)
    {
        QQuickItem *item = find(key);
        QVERIFY2(item, qPrintable(key));
        ViewActions::click(window.get(), item);
    }
    QString textOf(const QString &key) const
    {
        QQuickItem *item = find(key);
        return item ? item->property("text").toString() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The report lands in this test's own Downloads folder.
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        // Set as well as HOME, because a value inherited from the environment would take
        // precedence over the .config folder under HOME.
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Downloads")));

        QVERIFY2(sim.start(), qPrintable(sim.errorText()));
        const QString failure = shell.open(sim, AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = false});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase()
    {
        shell.close();
        sim.stop();
    }

    void runToTheShowThenReplayIt()
    {
        QTRY_VERIFY(find(QStringLiteral("login.email")));
        find(QStringLiteral("login.email"))->setProperty("text", QStringLiteral("asha.verma@quillbay.test"));
        find(QStringLiteral("login.password"))->setProperty("text", QStringLiteral("quillbay-demo"));
        click(QStringLiteral("login.submit"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("home.test.lt-kinematics")), 15000);

        // A run of Morning A with twelve of its fourteen students in.
        const J session = sim.control(QStringLiteral("runs"), J{{"testId", "lt-kinematics"}, {"batchIds", {"b-phy-ma"}}});
        const QString id = QString::fromStdString(session.value("id", ""));
        QVERIFY2(!id.isEmpty(), session.dump().c_str());
        // The reply must list exactly twelve, since the lobby count and both "12 took part" checks
        // depend on it.
        QCOMPARE(sim.control(QStringLiteral("runs/%1/join").arg(id), J{{"count", 12}})["joined"].size(), std::size_t(12));
        // A reply without questionCount gives 0, which the next check rejects; otherwise the loop
        // would never run and finish would never be called.
        const int total = session.value("questionCount", 0);
        QVERIFY(total > 0);
        providers->routerProvider()->push(Routes::run(id),
                                          QVariant::fromValue(RunArgs{id, QStringLiteral("Kinematics Quick Check"), total, 14}));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("lobby.start")), 15000);
        // Borrowed from the provider and valid only while the run is open there; it must not be
        // used once the show has been closed.
        RunController *run = providers->runProvider()->find(id);
        QVERIFY(run);
        // The students joined before the lobby was opened, so the controller has to learn of them
        // from the run's existing state.
        QTRY_COMPARE(run->joined(), 12);

        click(QStringLiteral("lobby.start"));
        for (int question = 0; question < total; ++question) {
            // After next, the controller may still be in the previous question's Revealed phase,
            // so each pass waits for the Question phase before sending answers.
            QTRY_VERIFY_WITH_TIMEOUT(run->hasQuestion() && run->phase() == RunPhase::Question, 15000);
            sim.control(QStringLiteral("runs/%1/answer").arg(id), J::object());
            // Commands are issued only once busy has cleared, so reveal never overlaps with one
            // still under way.
            QTRY_VERIFY_WITH_TIMEOUT(!run->busy(), 15000);
            run->reveal();
            QTRY_VERIFY_WITH_TIMEOUT(run->phase() == RunPhase::Revealed && !run->busy(), 15000);
            // With six questions, next is called for 0 to 4 and finish for 5, which brings up the
            // show.
            if (question + 1 < total)
                run->next();
            else
                run->finish();
        }

        // The show plays to its end by itself.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("show.skip")), 15000);
        QCOMPARE(textOf(QStringLiteral("show.tookPart")), QStringLiteral("12 took part"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("show.playAgain")), 20000);
        const Awards awards = run->results().awards;
        // Who wins an award depends on the answers given, so either outcome passes as long as the
        // section is shown exactly when there is a fastest or a streak award.
        QCOMPARE(bool(find(QStringLiteral("show.awards"))), awards.hasFastest() || awards.hasStreak());

        // The report is saved and announced.
        click(QStringLiteral("show.report"));
        QTRY_VERIFY_WITH_TIMEOUT(textOf(QStringLiteral("toast.text")).startsWith(QStringLiteral("Report saved: ")), 15000);
        // Cuts off the 14 characters of the prefix and keeps the rest of the toast, which serves
        // only as the failure message below.
        const QString saved = textOf(QStringLiteral("toast.text")).mid(QStringLiteral("Report saved: ").size());
        // The Downloads folder was created empty for this test, so a matching file must have been
        // written during it.
        QVERIFY2(
            !QDir(home.path()
                  + QStringLiteral("/Downloads")).entryList({QStringLiteral("live-test-*.csv")}).isEmpty(), qPrintable(saved));

        // From Past results, the result and its show once more.
        click(QStringLiteral("show.close"));
        // Closing the show lets go of the controller. Waiting for that means the replay below does
        // not start while the live run is still open.
        QTRY_VERIFY_WITH_TIMEOUT(!providers->runProvider()->find(id), 15000);
        providers->routerProvider()->go(Routes::pastResults());
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("home.run.") + id), 15000);
        QQuickItem *tile = find(QStringLiteral("home.run.") + id);
        ViewActions::click(window.get(), tile);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("result.body")), 15000);
        QCOMPARE(textOf(QStringLiteral("result.title")), QStringLiteral("Kinematics Quick Check"));
        click(QStringLiteral("result.playShow"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("show.skip")), 15000);
        QCOMPARE(textOf(QStringLiteral("show.tookPart")), QStringLiteral("12 took part"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("show.playAgain")), 20000);
        click(QStringLiteral("show.close"));
        // Closing the replay has to lead back to the result page it was started from.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("result.body")), 15000);
    }
};

QB_TEST_MAIN(TestE2eResults)
#include "test_e2e_results.moc"
