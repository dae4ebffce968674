/*
 * Drives a RunScreenModel through a RunController joined to a fake hub, and checks the view, the
 * enabled actions, the confirmations, the way out, the toasts and the sounds. Tests push host
 * events into the hub's channel, the controller turns them into a phase, and the model follows it.
 * The other way, presses on the model become commands that the hub records as strings. Both
 * directions finish later in the event loop, so tests wait with the QTRY macros for a change, or
 * for a short fixed time where nothing may happen.
 */
#include "fake_host_hub.h"
#include "features/stage/run_screen_model.h"
#include "test_main.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The index counts from 0 and the id from 1: questionAt(0) is "q1", and questionAt(4) is "q5", the
// last of the five.
LiveQuestion questionAt(int index)
{
    LiveQuestion question;
    question.id = QStringLiteral("q%1").arg(index + 1);
    question.index = index;
    question.total = 5;
    return question;
}

// The effects asked of the board, in order.
class PlayedSounds final : public SoundBoard
{
public:
    void play(Sfx::Effect effect) override { played << effect; }
    void stopAll() override { }
    QList<Sfx::Effect> played;
};

// One run on the screen model, joined over a fake hub in the phase the test asks for.
struct Screen {
    // Fills the hub's snapshot first, because the controller joins from it, then attaches the
    // model and waits until the phase has arrived. Tests that need start() to ask for confirmation
    // pass 0 for `joined`.
    explicit Screen(RunPhase::Value phase, int joined = 12, bool last = false)
    {
        HostSnapshot &snapshot = hub->snapshot;
        snapshot.total = 5;
        snapshot.lobby = LobbyInfo{.invited = 30, .joined = joined, .joinedNames = {}, .notJoinedNames = {}};
        switch (phase) {
        case RunPhase::Lobby:
            snapshot.status = SessionStatus::Lobby;
            break;
        case RunPhase::Finished:
            snapshot.status = SessionStatus::Finished;
            snapshot.finished = FinishedInfo();
            break;
        case RunPhase::Cancelled:
            snapshot.status = SessionStatus::Cancelled;
            break;
        // Question, Locked and Revealed share the Running status and are told apart by `locked`
        // and `revealed`. For Revealed, `locked` is true and `revealed` is set as well.
        default:
            snapshot.status = SessionStatus::Running;
            // With total at 5, index 4 makes this the last question.
            snapshot.question = questionAt(last ? 4 : 0);
            snapshot.locked = phase != RunPhase::Question;
            if (phase == RunPhase::Revealed) {
                snapshot.revealed = RevealInfo();
                // Takes its id from the question filled in above, so the question has to be set
                // first.
                snapshot.revealed->questionId = snapshot.question->id;
            }
        }
        // The controller is handed the same hub object that the test keeps, so the test can still
        // push events, drop the connection and read the calls after joining.
        run = std::make_unique<RunController>(
            RunArgs{.sessionId = QStringLiteral("s1"), .title = QStringLiteral("Kinematics"), .questionCount = 5, .invited = 30},
                    [this] { return std::static_pointer_cast<LiveTestHostHub>(hub); },
                    [](QString) -> QCoro::Task<qint64> { co_return 0; });
        // Set before the run is attached, so the remote reads the test's `now` from the start
        // instead of real time.
        model.remote().setClock([this] { return now; });
        model.setRun(run.get());
        QTRY_VERIFY(!run->joining() && run->phase() != RunPhase::Connecting);
        QCOMPARE(run->phase(), phase);
        // Moves the test clock on, so that presses in a test come at a later reading than the
        // joining did.
        now += 5'000;
    }
    void push(HostEvent event) { hub->channel.add(std::move(event)); }
    // The press that asks `confirmation`.
    void ask(RunScreenModel::Confirmation confirmation)
    {
        // close() serves the remaining confirmations, and the model picks which one: CancelRun for
        // a live run that is online, LeaveRun when it is offline. The caller has to set up the
        // matching connection first.
        if (confirmation == RunScreenModel::StartAnyway)
            model.start();
        else if (confirmation == RunScreenModel::EndNow)
            model.endEarly();
        else
            model.close();
    }
    // Commands sent after joining.
    QStringList sent() const { return hub->calls.mid(1); }

    // Members are destroyed in reverse order, so the model goes before the run it points to, and
    // the test's hold on the hub ends last. Keep this order.
    std::shared_ptr<FakeHostHub> hub = std::make_shared<FakeHostHub>();
    std::unique_ptr<RunController> run;
    RunScreenModel model;
    qint64 now = 0;
};

} // namespace

// Most slots build their own Screen, so no hub, run or clock carries over from one row to the
// next.
class TestRunScreenModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the stage shows and enables, by phase, connection, a command in flight and the
    // last question.
    void whatEachPhaseShowsAndEnables_data()
    {
        QTest::addColumn<RunPhase::Value>("phase");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("last");
        QTest::addColumn<RunScreenRules::View>("view");
        QTest::addColumn<bool>("lobbyActs");
        QTest::addColumn<bool>("questionActs");
        QTest::addColumn<bool>("showsNext");
        QTest::addColumn<bool>("endsEarly");

        using V = RunScreenRules;
        // The four flags after the view are lobbyActs, questionActs, showsNext and endsEarly, in
        // that order.
        QTest::newRow("lobby") << RunPhase::Lobby << true << false << false << V::ShowsLobby << true << false << false << false;
        QTest::newRow("lobby offline") << RunPhase::Lobby << false << false << false << V::ShowsLobby << false << false << false
                                       << false;
        QTest::newRow("lobby busy") << RunPhase::Lobby << true << true << false << V::ShowsLobby << false << false << false
                                    << false;
        QTest::newRow("open") << RunPhase::Question << true << false << false << V::ShowsQuestion << false << true << false
                              << true;
        // Losing the connection turns off the question's actions but not endsEarly, which is true
        // in all rows that show a question and false in the others.
        QTest::newRow("open offline") << RunPhase::Question << false << false << false << V::ShowsQuestion << false << false
                                      << false << true;
        QTest::newRow("locked busy") << RunPhase::Locked << true << true << false << V::ShowsQuestion << false << false << false
                                     << true;
        QTest::newRow("revealed") << RunPhase::Revealed << true << false << false << V::ShowsQuestion << false << true << true
                                  << true;
        // showsNext stays true on the last question; only last() tells the two revealed rows
        // apart.
        QTest::newRow("revealed, last") << RunPhase::Revealed << true << false << true << V::ShowsQuestion << false << true
                                        << true << true;
        QTest::newRow("revealed offline") << RunPhase::Revealed << false << false << true << V::ShowsQuestion << false << false
                                          << true << true;
        QTest::newRow("finished") << RunPhase::Finished << true << false << false << V::ShowsResults << false << false << false
                                  << false;
        QTest::newRow("cancelled") << RunPhase::Cancelled << true << false << false << V::ShowsCancelled << false << false
                                   << false << false;
    }
    void whatEachPhaseShowsAndEnables()
    {
        QFETCH(RunPhase::Value, phase);
        QFETCH(bool, online);
        QFETCH(bool, busy);
        QFETCH(bool, last);
        Screen screen(phase, 12, last);
        // The hub must hold commands before one is sent, or it could complete before the checks.
        // pauseAuto() only serves as a command to keep in flight.
        if (busy) {
            screen.hub->holdCommands = true;
            screen.run->pauseAuto();
            QTRY_VERIFY(screen.run->busy());
        }
        if (!online) {
            screen.hub->loseConnection();
            QTRY_VERIFY(!screen.run->online());
        }
        // QTEST compares with the named column of the current row, so these columns need no
        // QFETCH.
        QTEST(screen.model.view(), "view");
        QTEST(screen.model.lobby()->canAct(), "lobbyActs");
        QTEST(screen.model.question()->canAct(), "questionActs");
        QTEST(screen.model.question()->showsNext(), "showsNext");
        QTEST(screen.model.canEndEarly(), "endsEarly");
        QCOMPARE(screen.model.question()->last(), last);
        QCOMPARE(screen.model.showsReconnecting(), !online);
        // Has to come after the checks, since the busy rows need their command still held while
        // the model is read.
        screen.hub->release();
    }

    // A confirmation belongs to the phase that asked it: it closes when the phase moves on,
    // and an answer that comes later sends nothing.
    void aConfirmationGoesWithItsPhase_data()
    {
        QTest::addColumn<RunPhase::Value>("phase");
        QTest::addColumn<RunScreenModel::Confirmation>("asked");
        QTest::addColumn<int>("moveTo");

        // The enum is local to this function, so the column carries an int and the test switches
        // on bare numbers: 0 is ToQuestion, 1 is ToFinished and 2 is ToCancelled. A change of
        // order here needs the same change there.
        enum Move { ToQuestion, ToFinished, ToCancelled };
        QTest::newRow("start anyway, then auto mode opens question 1")
            << RunPhase::Lobby << RunScreenModel::StartAnyway << int(ToQuestion);
        QTest::newRow("end now, then the run finishes") << RunPhase::Question << RunScreenModel::EndNow << int(ToFinished);
        QTest::newRow("cancel, then the run finishes") << RunPhase::Revealed << RunScreenModel::CancelRun << int(ToFinished);
        QTest::newRow("end now, then another panel cancels") << RunPhase::Locked << RunScreenModel::EndNow << int(ToCancelled);
    }
    void aConfirmationGoesWithItsPhase()
    {
        QFETCH(RunPhase::Value, phase);
        QFETCH(RunScreenModel::Confirmation, asked);
        QFETCH(int, moveTo);
        Screen screen(phase, 0);
        screen.ask(asked);
        QCOMPARE(screen.model.confirmation(), asked);

        // The phase is moved by an event from the hub, not by a press on this model, so the
        // confirmation has to close without being answered.
        switch (moveTo) {
        case 0:
            screen.push(QuestionEvent{questionAt(0)});
            break;
        case 1:
            screen.push(FinishedEvent{FinishedInfo()});
            break;
        default:
            screen.push(CancelledEvent{});
        }
        QTRY_COMPARE(screen.model.confirmation(), RunScreenModel::NoConfirmation);
        // Sent only once the confirmation has closed, like a click that lands too late.
        screen.model.answer(true);
        // There is no condition to wait for when nothing should happen, so this runs the event
        // loop briefly to let a stray command reach the hub.
        QTest::qWait(20);
        // sent() leaves out the first recorded call, which belongs to joining, so an empty list
        // means no command has followed.
        QCOMPARE(screen.sent(), QStringList());
    }

    void aConfirmationAnsweredInItsPhaseActs_data()
    {
        QTest::addColumn<RunPhase::Value>("phase");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("sent");
        // The recorded string holds the command, the session id and, here, the question's index
        // from 0, so "ShowQuestion s1 0" opens q1.
        QTest::newRow("start anyway") << RunPhase::Lobby << true << QStringList{QStringLiteral("ShowQuestion s1 0")};
        QTest::newRow("keep waiting") << RunPhase::Lobby << false << QStringList();
        QTest::newRow("end now") << RunPhase::Question << true << QStringList{QStringLiteral("Finish s1")};
    }
    void aConfirmationAnsweredInItsPhaseActs()
    {
        QFETCH(RunPhase::Value, phase);
        QFETCH(bool, yes);
        Screen screen(phase, 0);
        if (phase == RunPhase::Lobby)
            screen.model.start();
        else
            screen.model.endEarly();
        QVERIFY(screen.model.confirmation() != RunScreenModel::NoConfirmation);
        screen.model.answer(yes);
        // The confirmation closes within answer() itself and is checked at once, while the command
        // goes out later and needs the waiting comparison below.
        QCOMPARE(screen.model.confirmation(), RunScreenModel::NoConfirmation);
        QFETCH(QStringList, sent);
        QTRY_COMPARE(screen.sent(), sent);
    }

    // The question view on its way out after the run ended: its buttons and the lobby's send
    // nothing, whatever is pressed.
    void aViewThatHasGoneSendsNothing()
    {
        Screen screen(RunPhase::Revealed);
        screen.push(FinishedEvent{FinishedInfo()});
        QTRY_COMPARE(screen.model.view(), RunScreenRules::ShowsResults);
        // The question and lobby objects outlive their views, so they are called directly here, as
        // buttons on a view that is still leaving could be.
        screen.model.question()->lock();
        screen.model.question()->reveal();
        screen.model.question()->advance();
        screen.model.lobby()->start();
        screen.model.endEarly();
        QTest::qWait(20);
        QCOMPARE(screen.sent(), QStringList());
        // endEarly() would normally ask first, so an empty command list is not enough: it must not
        // have opened a confirmation either.
        QCOMPARE(screen.model.confirmation(), RunScreenModel::NoConfirmation);
    }

    // Close: live and reachable asks to cancel; unreachable asks to leave it as it is; after
    // the run it leaves, signing out when the setting says so.
    void closing_data()
    {
        QTest::addColumn<RunPhase::Value>("phase");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("signOut");
        QTest::addColumn<RunScreenModel::Confirmation>("asked");
        // Held as an int so that -1 can mean that the model does not ask to leave.
        QTest::addColumn<int>("exit");
        QTest::newRow("live") << RunPhase::Question << true << false << RunScreenModel::CancelRun << -1;
        QTest::newRow("live, offline") << RunPhase::Lobby << false << false << RunScreenModel::LeaveRun
                                       << int(RunScreenModel::ExitHome);
        QTest::newRow("live, offline, sign out after")
            << RunPhase::Question << false << true << RunScreenModel::LeaveRun << int(RunScreenModel::ExitSignOut);
        // In the ended phases close() leaves at once with no question, so the answer the test
        // gives afterwards must not make it leave a second time.
        QTest::newRow("finished") << RunPhase::Finished << true << false << RunScreenModel::NoConfirmation
                                  << int(RunScreenModel::ExitHome);
        QTest::newRow("finished, sign out after")
            << RunPhase::Finished << true << true << RunScreenModel::NoConfirmation << int(RunScreenModel::ExitSignOut);
        QTest::newRow("cancelled") << RunPhase::Cancelled << true << false << RunScreenModel::NoConfirmation
                                   << int(RunScreenModel::ExitHome);
    }
    void closing()
    {
        QFETCH(RunPhase::Value, phase);
        QFETCH(bool, online);
        QFETCH(bool, signOut);
        QFETCH(int, exit);
        Screen screen(phase);
        // Set by name, so the text must match the model's property exactly: with an unknown name
        // Qt would just store a dynamic property on the object.
        screen.model.setProperty("signOutAfterTest", signOut);
        if (!online) {
            screen.hub->loseConnection();
            QTRY_VERIFY(!screen.run->online());
        }
        // Must be watching before close(), which already emits leave() when the run has ended.
        QSignalSpy left(&screen.model, &RunScreenModel::leave);
        screen.model.close();
        QTEST(screen.model.confirmation(), "asked");
        screen.model.answer(true);
        // For the live row, exit is -1 and no signal is expected; each other row expects exactly
        // one.
        QCOMPARE(left.size(), exit < 0 ? 0 : 1);
        if (exit >= 0)
            QCOMPARE(left.first().first().value<RunScreenModel::Exit>(), RunScreenModel::Exit(exit));
        // Only the live row that is online has a cancel command to wait for.
        if (phase == RunPhase::Question && online)
            QTRY_COMPARE(screen.sent(), QStringList{QStringLiteral("Cancel s1")});
    }

    // A dialog answered after the connection dropped: the command does not go out, and the
    // teacher is told so once, not left waiting for something that never happens.
    void anAnswerGivenOfflineSaysItWasNotSent_data()
    {
        QTest::addColumn<RunPhase::Value>("phase");
        QTest::addColumn<RunScreenModel::Confirmation>("asked");
        QTest::newRow("start anyway") << RunPhase::Lobby << RunScreenModel::StartAnyway;
        QTest::newRow("end now") << RunPhase::Question << RunScreenModel::EndNow;
        QTest::newRow("cancel test") << RunPhase::Revealed << RunScreenModel::CancelRun;
    }
    void anAnswerGivenOfflineSaysItWasNotSent()
    {
        QFETCH(RunPhase::Value, phase);
        QFETCH(RunScreenModel::Confirmation, asked);
        Screen screen(phase, 0);
        screen.ask(asked);
        QCOMPARE(screen.model.confirmation(), asked);
        screen.hub->loseConnection();
        QTRY_VERIFY(!screen.run->online());
        // Unlike a change of phase, a lost connection leaves the confirmation open, so the teacher
        // can still answer it.
        QCOMPARE(screen.model.confirmation(), asked);

        // Created after the connection has dropped, so it counts only toasts that come from the
        // answers.
        QSignalSpy toasts(&screen.model, &RunScreenModel::toast);
        screen.model.answer(true);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(),
                 QStringLiteral("No connection to the live test server. Check the internet and try again."));
        QTest::qWait(20);
        QCOMPARE(screen.sent(), QStringList());

        // "Keep going" says nothing.
        screen.model.close();
        // Offline, close() asks LeaveRun. Refusing it must leave the count at the 1 from the first
        // answer.
        screen.model.answer(false);
        QCOMPARE(toasts.size(), 1);
    }

    // A clicker pressed while "Start anyway?" is open does not ask again or start.
    void forwardWaitsForAnOpenConfirmation()
    {
        // Nobody has joined, so the first forward() in the lobby asks, just as start() does.
        Screen screen(RunPhase::Lobby, 0);
        screen.model.forward();
        QCOMPARE(screen.model.confirmation(), RunScreenModel::StartAnyway);
        // Created after the first press, so a count of 0 means that the second one neither closed
        // nor reopened the confirmation.
        QSignalSpy asked(&screen.model, &RunScreenModel::confirmationChanged);
        screen.model.forward();
        QTest::qWait(20);
        QCOMPARE(asked.size(), 0);
        QCOMPARE(screen.sent(), QStringList());
    }

    // The run's sounds go out through the screen's board: a ding for each new question, the
    // lock when answers close, a tick for each of the countdown's last seconds while open.
    void soundsFollowTheRun()
    {
        Screen screen(RunPhase::Lobby);
        PlayedSounds sounds;
        screen.model.setSounds(&sounds);
        screen.push(QuestionEvent{questionAt(0)});
        QTRY_COMPARE(screen.run->phase(), RunPhase::Question);
        // Called by hand in place of a running countdown, once while the question is open and once
        // again after the lock.
        screen.model.question()->finalSecond();
        // Repeats the question already open, which must not ding again.
        screen.push(QuestionEvent{questionAt(0)});
        screen.push(LockedEvent{QStringLiteral("q1")});
        QTRY_COMPARE(screen.run->phase(), RunPhase::Locked);
        screen.model.question()->finalSecond();
        screen.push(QuestionEvent{questionAt(1)});
        QTRY_COMPARE(screen.run->question().id, QStringLiteral("q2"));
        // Comparing the whole list checks the order and catches extra sounds: Ding for q1, Tick
        // while it is open, nothing for the repeat, Lock, nothing for the second after the lock,
        // then Ding for q2.
        QCOMPARE(sounds.played, (QList<Sfx::Effect>{Sfx::Ding, Sfx::Tick, Sfx::Lock, Sfx::Ding}));
    }
};

QB_TEST_GUILESS_MAIN(TestRunScreenModel)
#include "test_run_screen_model.moc"
