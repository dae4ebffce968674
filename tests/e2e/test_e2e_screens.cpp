/*
 * Drives one shell window through sign-in, a change of coaching and back, the batch picker and the
 * run page, with a simulator process as the back end. Results are read from three places: the
 * items in the window, the providers behind it, and the simulator's own record of requests and hub
 * connections. The single test slot is one chain in which each stage starts on the page the stage
 * before it left open, so stages can't be reordered or run alone.
 */
#include "live/run_args.h"
#include "memory_key_value_store.h"
#include "navigation/routes.h"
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

// The teacher's road from sign-in to an opened lobby, against the simulator.
class TestE2eScreens : public QObject
{
    Q_OBJECT

private:
    SimulatorProcess sim;
    ShellWindow shell;
    // References to the shell's own pointers, so they follow whatever it holds at the time of use.
    // They must stay declared after shell, as members are initialised in declaration order.
    std::unique_ptr<Services> &providers = shell.providers;
    std::unique_ptr<QQuickWindow> &window = shell.window;

    QQuickItem *find(const QString &key) const { return WindowDriver{window.get()}.find(key); }
    void click(const QString &key) const { WindowDriver{window.get()}.click(key); }
    QString textOf(const QString &key) const { return WindowDriver{window.get()}.textOf(key); }
    // The GraphQL requests of one operation that the simulator received.
    QList<J> received(const char *operation)
    {
        // A request without an operationName counts as an empty name and is skipped. The result
        // covers what the simulator has logged since its list was last cleared.
        QList<J> found;
        for (const J &request : sim.control(QStringLiteral("requests?path=/graphql"))) {
            if (request.value("operationName", "") == operation)
                found.append(request);
        }
        return found;
    }
    void switchTo(const QString &companyId)
    {
        // The settings dialog must already be open. The company entry appears some time after the
        // click, so it is awaited before it is clicked.
        click(QStringLiteral("settings.switchCoaching"));
        QTRY_VERIFY(find(QStringLiteral("company.") + companyId));
        click(QStringLiteral("company.") + companyId);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The simulator comes first because the shell is opened against it; cleanup goes the other
        // way round.
        QVERIFY2(sim.start(), qPrintable(sim.errorText()));
        const QString failure = shell.open(sim);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase()
    {
        shell.close();
        sim.stop();
    }

    void signInSwitchAndStart()
    {
        // Sign in as the teacher of two coachings.
        QTRY_VERIFY(find(QStringLiteral("login.email")));
        find(QStringLiteral("login.email"))->setProperty("text", QStringLiteral("asha.verma@quillbay.test"));
        find(QStringLiteral("login.password"))->setProperty("text", QStringLiteral("quillbay-demo"));
        click(QStringLiteral("login.submit"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("home.test.lt-kinematics")), 15000);
        QVERIFY(find(QStringLiteral("home.test.lt-olympiad")));
        QCOMPARE(textOf(QStringLiteral("account.name")), QStringLiteral("Asha Verma"));

        // Switch coaching: the dialog names the new one and the list is the new coaching's.
        click(QStringLiteral("home.account"));
        QTRY_COMPARE(textOf(QStringLiteral("settings.company")), QStringLiteral("Sunrise Coaching Centre"));
        switchTo(QStringLiteral("co-lakeview"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("settings.company")), QStringLiteral("Lakeview Academy"), 15000);
        // The name in the dialog can change before the home list does, so the old coaching's tile
        // is awaited until it is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("home.test.lt-kinematics")), 15000);
        QCOMPARE(providers->sessionProvider()->companyIdText(), QStringLiteral("co-lakeview"));
        // One fetch of the list for each coaching makes two; a further refetch is allowed.
        QTRY_VERIFY(received("TeacherLiveTests").size() >= 2);

        // The dialog is still open from the first switch, so it needs no new click on the account.
        switchTo(QStringLiteral("co-sunrise"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("settings.company")), QStringLiteral("Sunrise Coaching Centre"), 15000);
        click(QStringLiteral("settings.close"));
        QTRY_VERIFY(!find(QStringLiteral("settings.close")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("home.test.lt-olympiad")), 15000);

        // Open the two-course test and pick batches.
        QQuickItem *tile = find(QStringLiteral("home.test.lt-olympiad"));
        // The search stays inside this tile, so the start button found belongs to the olympiad
        // test. value(0) gives null instead of failing when nothing matches.
        QQuickItem *start = ViewActions::findAll(tile, QStringLiteral("tile.start")).value(0);
        ViewActions::click(window.get(), start);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("batches.page")), 15000);
        QCOMPARE(textOf(QStringLiteral("batches.title")), QStringLiteral("Science Olympiad Warm-up"));
        click(QStringLiteral("audience.batches"));
        QTRY_VERIFY(find(QStringLiteral("batch.b-bio-2")));
        click(QStringLiteral("batch.b-bio-2"));
        click(QStringLiteral("batch.b-phy-ma"));
        QTRY_COMPARE(textOf(QStringLiteral("audience.summary")), QStringLiteral("2 batches · 21 students"));

        // Auto mode: answers and next question by themselves, 10 s on the answer.
        // The test's saved settings come first; turn both switches on whatever they were.
        for (const QString &key : {QStringLiteral("auto.reveal"), QStringLiteral("auto.next")}) {
            // A click flips the switch, so one that is already on must be left alone or it would
            // be turned off.
            if (!find(key)->property("checked").toBool())
                click(key);
            QTRY_VERIFY(find(key)->property("checked").toBool());
        }
        QTRY_VERIFY(find(QStringLiteral("auto.pause.10")));
        click(QStringLiteral("auto.pause.10"));

        // Empties the request list just before the click, so that the count of one start request
        // below is about this click alone.
        sim.control(QStringLiteral("requests"), std::nullopt, "DELETE");
        click(QStringLiteral("batches.open"));
        QTRY_COMPARE_WITH_TIMEOUT(providers->routerProvider()->current().name, QStringLiteral("RunScreen"), 15000);
        // A copy, so the session id stays usable after the route has changed to home at the end.
        const RunArgs args = providers->routerProvider()->current().value.value<RunArgs>();
        QVERIFY(!args.sessionId.isEmpty());
        QCOMPARE(providers->routerProvider()->current().location, Routes::run(args.sessionId));
        QCOMPARE(args.title, QStringLiteral("Science Olympiad Warm-up"));
        QVERIFY(args.questionCount > 0);
        QCOMPARE(args.invited, 21);
        QCOMPARE(providers->routerProvider()->depth(), 2); // the picker gave way: back leads home

        const QList<J> starts = received("TeacherStartLiveTest");
        QCOMPARE(starts.size(), 1);
        // The comparison is between dumped strings and the JSON type keeps insertion order, so key
        // order matters as well as values. The batches stand in the order they were clicked,
        // b-bio-2 then b-phy-ma. revealSeconds 10 comes from the auto.pause.10 click, and
        // autoStartSeconds is 0 as no start delay was picked.
        const J expected = {{"testId", "lt-olympiad"},
                            {"batchIds", {"b-bio-2", "b-phy-ma"}},
                            {"auto", {{"autoReveal", true}, {"autoNext", true}, {"revealSeconds", 10}, {"autoStartSeconds", 0}}}};
        QCOMPARE(QString::fromStdString(starts.first()["body"]["variables"].dump()), QString::fromStdString(expected.dump()));
        QCOMPARE(starts.first()["status"].get<int>(), 200);

        // The run page hosts the run; leaving it lets go of the run and its hub connection.
        QTRY_VERIFY_WITH_TIMEOUT(providers->runProvider()->find(args.sessionId), 15000);
        // The simulator's count proves the connection from the far side: 1 while the run page is
        // open, 0 after leaving it. Both are awaited, since connecting and closing take time after
        // the route changes.
        QTRY_COMPARE_WITH_TIMEOUT(sim.control(QStringLiteral("hub/connections")).size(), std::size_t(1), 15000);
        providers->routerProvider()->go(Routes::home());
        QTRY_VERIFY(!providers->runProvider()->find(args.sessionId));
        QTRY_COMPARE_WITH_TIMEOUT(sim.control(QStringLiteral("hub/connections")).size(), std::size_t(0), 15000);
    }
};

QB_TEST_MAIN(TestE2eScreens)
#include "test_e2e_screens.moc"
