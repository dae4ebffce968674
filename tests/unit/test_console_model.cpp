/*
 * Plays a live test run against a fake hub and checks what the teacher's console says about it. A
 * snapshot sets the state at the join, pushed events change it, and the run controller and the
 * screen model carry it to the console model. Events are handled in the event loop, so a test
 * waits for the outcome of a push instead of reading it straight away. Time for the connection
 * figures comes from a clock the test sets by hand, while the timers behind the notifications run
 * in real time.
 */
#include "core/failures.h"
#include "fake_host_hub.h"
#include "features/stage/console_model.h"
#include "features/stage/run_screen_model.h"
#include "l10n/l10n.h"
#include "test_main.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// With no numeric given the optional stays empty, which means no number was typed; that differs
// from a typed 0.
StudentAnswer answer(const char *name, QStringList optionIds, std::optional<double> numeric = {})
{
    return StudentAnswer{QString::fromUtf8(name), std::move(optionIds), numeric, false, 0};
}

// The index counts from 0 and the id from 1, so index 1 gives "q2". A numeric question gets no
// options; the others get a to d.
LiveQuestion question(int index, int total, QuestionType::Value type = QuestionType::Multi)
{
    LiveQuestion shown;
    shown.id = QStringLiteral("q%1").arg(index + 1);
    shown.index = index;
    shown.total = total;
    shown.type = type;
    shown.text = QStringLiteral("Which are vectors?");
    if (type != QuestionType::Numeric) {
        for (const char *id : {"a", "b", "c", "d"})
            shown.options << LiveOption{QString::fromLatin1(id), QStringLiteral("Option ") + QString::fromLatin1(id)};
    }
    return shown;
}

// A run joined over a fake hub, with the console reading it.
struct Console {
    // The snapshot goes into the hub before the controller is built, so it is there for the join.
    // The lambdas hold this object's address, so it must stay where it was made.
    explicit Console(HostSnapshot snapshot, int runTotal = 5)
    {
        hub->snapshot = std::move(snapshot);
        run = std::make_unique<RunController>(
            RunArgs{.sessionId
                    = QStringLiteral("s1"), .title = QStringLiteral("Kinematics"), .questionCount = runTotal, .invited = 4},
                    [this] { return std::static_pointer_cast<LiveTestHostHub>(hub); },
                    [](QString) -> QCoro::Task<qint64> { co_return 0; });
        screen.setRun(run.get());
        // The console gets the test's clock before it gets the screen, so it has no chance to
        // measure silence by the real one.
        console.setClock([this] { return now; });
        console.setScreen(&screen);
        // Waits out the join, so a test can read the snapshot's state as soon as the constructor
        // returns.
        QTRY_VERIFY(!run->joining() && run->phase() != RunPhase::Connecting);
    }
    // Only queues the event. Nothing shows in the models until the event loop runs, hence the QTRY
    // checks after a push.
    void push(HostEvent event) { hub->channel.add(std::move(event)); }

    // Members are destroyed in reverse order, so the console goes before the screen, the screen
    // before the run and the run before this reference to the hub. Keep this order, as the models
    // are given plain pointers.
    std::shared_ptr<FakeHostHub> hub = std::make_shared<FakeHostHub>();
    std::unique_ptr<RunController> run;
    RunScreenModel screen;
    ConsoleModel console;
    // Starts an hour after the clock's zero, so a test can subtract from it without going below
    // zero.
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point() + 1h;
};

// All four invited have joined and one has answered, which leaves three to answer. The count
// carries the question's id, tying it to the question shown.
HostSnapshot running(const LiveQuestion &shown, int total = 5)
{
    HostSnapshot snapshot;
    snapshot.status = SessionStatus::Running;
    snapshot.total = total;
    snapshot.lobby = LobbyInfo{.invited = 4, .joined = 4, .joinedNames = {}, .notJoinedNames = {}};
    snapshot.question = shown;
    snapshot.answered = AnsweredCount{.count = 1, .of = 4, .questionId = shown.id};
    return snapshot;
}

// Asha picked an option and Chitra typed a number, so Ben and Dev are the two without an answer,
// whatever the right answer is.
RevealInfo revealOf(const LiveQuestion &shown, QStringList correct, std::optional<double> numeric = {})
{
    RevealInfo reveal;
    reveal.questionId = shown.id;
    reveal.correctOptionIds = std::move(correct);
    reveal.correctNumeric = numeric;
    reveal.answers = {answer("Asha", {QStringLiteral("a")}), answer("Ben", {}), answer("Chitra", {}, 9.8), answer("Dev", {})};
    return reveal;
}

} // namespace

class TestConsoleModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Those with neither a pick nor a number, in the hub's order; a typed 0 is an answer.
    void notAnsweredAreThoseWithNoAnswer()
    {
        RevealInfo reveal;
        // Chitra's 0.0 is a value that is present. Testing the number itself, not whether there is
        // one, would wrongly list her as missing.
        reveal.answers = {answer("Asha", {QStringLiteral("a")}), answer("Ben", {}), answer("Chitra", {}, 0.0), answer("Dev", {}),
                                 answer("Esha", {QStringLiteral("b"), QStringLiteral("c")})};
        QCOMPARE(ConsoleModel::notAnsweredIn(reveal), (QStringList{QStringLiteral("Ben"), QStringLiteral("Dev")}));
        QCOMPARE(ConsoleModel::notAnsweredIn(RevealInfo()), QStringList());
    }

    // Before the reveal the hub has not said what is right or who is missing: the console
    // marks nothing and says so; the reveal marks the hub's right options and names.
    void marksOnlyWhatTheHubTold()
    {
        const LiveQuestion shown = question(1, 5);
        Console console(running(shown));
        // Watching starts after the join, so the count covers only what the events below cause.
        QSignalSpy changed(&console.console, &ConsoleModel::questionChanged);
        QCOMPARE(console.console.questionText(), QStringLiteral("Which are vectors?"));
        QVERIFY(!console.console.answerKnown());
        for (const ConsoleOption &option : console.console.options())
            QVERIFY(!option.correct);
        QCOMPARE(console.console.answerLine(), QStringLiteral("The hub tells the right answer only at the reveal"));
        // Four expected less one answered gives 3.
        QCOMPARE(console.console.notAnsweredLine(), QStringLiteral("3 have not answered yet; names come with the reveal"));
        QVERIFY(console.console.notAnswered().isEmpty());

        console.push(LockedEvent{shown.id});
        // The reveal names b and d, the second and fourth options, which is why the marks below
        // read false, true, false, true.
        console.push(RevealedEvent{revealOf(shown, {QStringLiteral("b"), QStringLiteral("d")})});
        QTRY_VERIFY(console.console.answerKnown());
        QVERIFY(changed.count() > 0);
        QList<bool> marks;
        for (const ConsoleOption &option : console.console.options())
            marks << option.correct;
        QCOMPARE(marks, (QList<bool>{false, true, false, true}));
        QCOMPARE(console.console.options().at(1).key, QStringLiteral("console.option.b"));
        QCOMPARE(console.console.answerLine(), QStringLiteral("Correct answer: B, D"));
        QCOMPARE(console.console.notAnswered(), (QStringList{QStringLiteral("Ben"), QStringLiteral("Dev")}));
        QCOMPARE(console.console.notAnsweredLine(), QStringLiteral("2 gave no answer"));

        // The next question forgets the last one's marks.
        console.push(QuestionEvent{question(2, 5)});
        QTRY_COMPARE(console.console.questionText(), QStringLiteral("Which are vectors?"));
        // Both questions have the same text, so it is this wait that tells the new one has
        // arrived; the options are read only after it.
        QTRY_VERIFY(!console.console.answerKnown());
        for (const ConsoleOption &option : console.console.options())
            QVERIFY(!option.correct);
    }

    void numericAnswerAndOneWithoutARightAnswer()
    {
        const LiveQuestion shown = question(0, 5, QuestionType::Numeric);
        Console numeric(running(shown));
        numeric.push(LockedEvent{shown.id});
        numeric.push(RevealedEvent{revealOf(shown, {}, 9.8)});
        QTRY_COMPARE(numeric.console.answerLine(), QStringLiteral("Correct answer: 9.8"));
        QVERIFY(numeric.console.options().isEmpty());

        const LiveQuestion poll = question(0, 5);
        Console unmarked(running(poll));
        unmarked.push(LockedEvent{poll.id});
        // Neither an option id nor a number is given as right. The answer is still revealed, so
        // the line must differ from the one shown before the reveal.
        unmarked.push(RevealedEvent{revealOf(poll, {})});
        QTRY_COMPARE(unmarked.console.answerLine(), QStringLiteral("The hub named no right answer"));
    }

    // What comes next: only its number is known, never its text.
    void nextLine_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("line");
        // The index counts from 0, so the next question's number is index + 2: 0 gives 2 of 5. At
        // index 4 of 5 none is left and the results follow.
        QTest::newRow("first of five") << 0 << 5 << QStringLiteral("Next: question 2 of 5; its text comes when it opens");
        QTest::newRow("last") << 4 << 5 << QStringLiteral("Next: the results");
        // A total of 0 means the count isn't known, so the line can name neither a number nor the
        // results.
        QTest::newRow("count unknown") << 2 << 0 << QStringLiteral("Next: another question; its text comes when it opens");
    }

    void nextLine()
    {
        QFETCH(int, index);
        QFETCH(int, total);
        QFETCH(QString, line);
        // The total goes into the run's arguments as well as the snapshot. Left at its default,
        // the run would supply 5 and the unknown count would not be tested.
        Console console(running(question(index, total), total), total);
        QCOMPARE(console.console.nextLine(), line);
    }

    // A class answering at once: the count follows within a quarter second, not per push.
    void aFloodOfAnswersNotifiesAFewTimes()
    {
        const LiveQuestion shown = question(0, 5);
        Console console(running(shown));
        QSignalSpy counts(&console.console, &ConsoleModel::countsChanged);
        // Sends 199 counts in one go, all queued before the event loop handles the first.
        for (int i = 2; i <= 200; ++i)
            console.push(AnsweredEvent{AnsweredCount{.count = i, .of = 200, .questionId = shown.id}});
        QTRY_COMPARE(console.console.answeredCount(), 200);
        QTRY_VERIFY(counts.count() >= 1);
        // Longer than the quarter second between notifications, so a late one is counted too
        // before the limit of two is checked.
        QTest::qWait(300);
        QVERIFY2(counts.count() <= 2, qPrintable(QString::number(counts.count())));
        QCOMPARE(console.console.expectedCount(), 200);
    }

    // A hub that sends no class size for the count: the number joined, as the stage shows it.
    void answeredOfFallsBackToThoseJoined_data()
    {
        QTest::addColumn<int>("of");
        QTest::addColumn<int>("expected");
        // A figure above zero is taken as it is; zero or less gives way to the 4 who joined in the
        // snapshot.
        QTest::newRow("the hub's figure") << 30 << 30;
        QTest::newRow("none: those joined") << 0 << 4;
        QTest::newRow("a nonsense figure: those joined") << -3 << 4;
    }
    void answeredOfFallsBackToThoseJoined()
    {
        QFETCH(int, of);
        QFETCH(int, expected);
        const LiveQuestion shown = question(0, 5);
        HostSnapshot snapshot = running(shown);
        snapshot.answered = AnsweredCount{.count = 3, .of = of, .questionId = shown.id};
        Console console(snapshot);
        QCOMPARE(console.console.expectedCount(), expected);
        // The console and the stage must agree on the class size, or the two screens would show
        // different counts for one question.
        QCOMPARE(console.console.expectedCount(), console.screen.question()->expected());
        // Three have answered, so the line speaks of 27 when 30 are expected and of 1 when only
        // the 4 joined count.
        QCOMPARE(console.console.notAnsweredLine(), L10n::notAnsweredYet(expected - 3));
    }

    void aLateJoinerCountsWhenTheHubSendsNoFigure()
    {
        const LiveQuestion shown = question(0, 5);
        HostSnapshot snapshot = running(shown);
        snapshot.answered = AnsweredCount{.count = 3, .of = 0, .questionId = shown.id};
        Console console(snapshot);
        // Six are invited but five joined, so the expected 5 shows that the fallback follows those
        // joined and is worked out again when the lobby changes.
        console.push(LobbyEvent{LobbyInfo{.invited = 6, .joined = 5, .joinedNames = {}, .notJoinedNames = {}}});
        QTRY_COMPARE(console.console.expectedCount(), 5);
    }

    void transportsAreNamedFromTheCatalogue()
    {
        // No transport at all has its own wording, so the label is never blank. Comparing with the
        // catalogue keeps this test valid when the wording changes.
        QCOMPARE(ConsoleModel::transportLabel(std::nullopt), L10n::notConnected());
        QCOMPARE(ConsoleModel::transportLabel(HubTransportType::WebSockets), L10n::transportWebSockets());
        QCOMPARE(ConsoleModel::transportLabel(HubTransportType::ServerSentEvents), L10n::transportServerSentEvents());
        QCOMPARE(ConsoleModel::transportLabel(HubTransportType::LongPolling), L10n::transportLongPolling());
    }

    // Opened from the console over the stage during the results; it goes with them, and when
    // the stage comes back into the program's window.
    void theLeaderboardOverTheStage()
    {
        Console console(running(question(0, 5)));
        console.console.setActive(true);
        // Before the results the toggle does nothing, and it isn't remembered for when they come.
        console.console.toggleLeaderboard();
        QVERIFY2(!console.console.leaderboardShown(), "not before the results");

        console.push(FinishedEvent{FinishedInfo{}});
        QTRY_COMPARE(console.screen.view(), RunScreenRules::ShowsResults);
        // Attached after the ignored toggle. The four changes counted at the end are shown,
        // hidden, shown again, and hidden by setActive(false).
        QSignalSpy shown(&console.console, &ConsoleModel::leaderboardShownChanged);
        console.console.toggleLeaderboard();
        QVERIFY(console.console.leaderboardShown());
        console.console.toggleLeaderboard();
        QVERIFY(!console.console.leaderboardShown());
        console.console.toggleLeaderboard();
        // Leaving the active state closes an open leaderboard without a toggle.
        console.console.setActive(false);
        QVERIFY(!console.console.leaderboardShown());
        QCOMPARE(shown.count(), 4);
    }

    // A failed join reads as the stage's error pane has it, on either screen.
    void aFailedJoinInTheTeachersWords_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        const QString noHub = QStringLiteral("No connection to the live test server. Check the internet and try again.");
        QTest::newRow("no network") << QString() << noHub;
        // The "HubException: " prefix marks words the hub meant for the user; it is cut off and
        // the rest is shown. Other failures get the general connection message.
        QTest::newRow("the hub's own words") << QStringLiteral("HubException: Only the host can do that")
                                                               << QStringLiteral("Only the host can do that");
        QTest::newRow("a socket failure") << QStringLiteral("WebSocket closed") << noHub;
    }
    void aFailedJoinInTheTeachersWords()
    {
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        auto hub = std::make_shared<FakeHostHub>();
        // An empty text in the row stands for a failure thrown as a NetworkException; otherwise
        // the text itself is the failure. Either must be set before the controller is built, which
        // is why Console isn't used here.
        if (failure.isEmpty())
            hub->failNextWithError = std::make_exception_ptr(NetworkException(QStringLiteral("Connection refused")));
        else
            hub->failNextWith = failure;
        RunController run(
            RunArgs{.sessionId = QStringLiteral("s1"), .title = {}, .questionCount = 5, .invited = 4},
                    [hub] { return std::static_pointer_cast<LiveTestHostHub>(hub); },
                    [](QString) -> QCoro::Task<qint64> { co_return 0; });
        RunScreenModel screen;
        // The screen is declared after the run and so is destroyed first, never left pointing at a
        // run that is gone.
        screen.setRun(&run);
        QTRY_COMPARE(screen.view(), RunScreenRules::ShowsError);
        QCOMPARE(screen.error(), shown);
    }

    // The connection's figures as the hub object has them, read once a second while shown.
    void healthIsReadWhileActive()
    {
        Console console(running(question(0, 5)));
        // The console isn't active yet, so no figures have been read and the defaults show.
        QCOMPARE(console.console.transportText(), QStringLiteral("Not connected"));
        QCOMPARE(console.console.silenceText(), QStringLiteral("Nothing yet"));

        // The last message is 2500 ms old, which reads as "2 s ago": the part second is cut, not
        // rounded.
        console.hub->healthFigures
            = HubHealth{.transport = HubTransportType::LongPolling, .lastMessage = console.now - 2500ms, .reconnects = 3};
        QSignalSpy read(&console.console, &ConsoleModel::healthChanged);
        console.console.setActive(true);
        // Checked without waiting: going active reads the figures at once, not after the first
        // second.
        QCOMPARE(read.count(), 1);
        QCOMPARE(console.console.transportText(), QStringLiteral("Long polling"));
        QCOMPARE(console.console.silenceText(), QStringLiteral("2 s ago"));
        QCOMPARE(console.console.reconnects(), 3);
        QVERIFY(console.console.online());

        // Moves only the test's clock, making the silence 5500 ms, shown as 5. The next reading
        // still comes from a real timer, so up to three seconds are allowed for it.
        console.now += 3s;
        QTRY_COMPARE_WITH_TIMEOUT(console.console.silenceSeconds(), 5, 3000);
        console.console.setActive(false);
        const int reads = int(read.count());
        // Longer than the one-second interval, so a timer still running after setActive(false)
        // would raise the count.
        QTest::qWait(1200);
        QCOMPARE(read.count(), reads);

        // A lost connection shows at once, without waiting for the next second.
        console.hub->loseConnection();
        QTRY_VERIFY(!console.console.online());
    }
};

QB_TEST_GUILESS_MAIN(TestConsoleModel)
#include "test_console_model.moc"
