/*
 * Checks how the teacher's run state moves on hub events and hub snapshots. `apply` takes one
 * event and returns the next state, or nothing when the event does not fit the phase or question;
 * `fromSnapshot` always returns a state, but keeps the stage when the snapshot is behind it. Both
 * leave the state they are called on as the starting point and hand back a new one. The tests
 * start from `stateIn`, which fills in answers, busy and an error on purpose, so that a lost or
 * wrongly kept value shows up.
 */
#include "live/run_state.h"
#include "test_main.h"

#include <QTest>

namespace {

// The id is "q" at every index unless given, so tests that move between questions tell them apart
// by index alone. It also matches `revealOf("q")`, which makes such a reveal belong to the
// question on the stage.
LiveQuestion questionAt(int index, const char *id = "q")
{
    LiveQuestion q;
    q.index = index;
    q.id = QString::fromLatin1(id);
    return q;
}

RevealInfo revealOf(const char *questionId)
{
    RevealInfo reveal;
    reveal.questionId = QString::fromLatin1(questionId);
    return reveal;
}

// A state in `phase`, on question 3 ("q") when there is one, with 7 students joined.
RunState stateIn(RunPhase::Value phase)
{
    // The 10 questions given here are the run's total that sameQuestionAgainRestartsItsCounts
    // expects back when a question event brings no total.
    RunState state = RunState::initial(
        RunArgs{.sessionId = QStringLiteral("s1"), .title = QStringLiteral("Fractions"), .questionCount = 10, .invited = 9});
    state.phase = phase;
    state.lobby.joined = 7;
    // Only these three phases get a question. A state in Finished therefore has none, which is why
    // "running after finished" below expects -1 as the question.
    if (phase == RunPhase::Question || phase == RunPhase::Locked || phase == RunPhase::Revealed)
        state.question = questionAt(3);
    if (phase == RunPhase::Revealed)
        state.reveal = revealOf("q");
    // A count of 4, busy and an error are set in every phase, even where a real run would hardly
    // have them. With defaults instead, a transition that forgot to clear or keep them would pass
    // unnoticed.
    state.answered = AnsweredCount{.count = 4, .of = 7, .questionId = {}};
    state.busy = true;
    state.error = QStringLiteral("earlier failure");
    return state;
}

// How far a snapshot's question has got.
enum class Step { Open, Locked, Revealed };

} // namespace

// Qt Test stores row values by metatype, so both types must be declared before addColumn uses
// them. The macro specialises a Qt template and has to stand outside any namespace.
Q_DECLARE_METATYPE(HostEvent)
Q_DECLARE_METATYPE(Step)

class TestRunState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Which events apply in which phase; -1 means ignored (nothing to publish).
    void phaseTable_data()
    {
        // Phases travel as int so that `nextPhase` can hold -1 beside the real values.
        QTest::addColumn<int>("phase");
        QTest::addColumn<HostEvent>("event");
        QTest::addColumn<int>("nextPhase");

        using P = RunPhase::Value;
        // Typed as HostEvent rather than as the single event, because a streamed value must have
        // exactly the type of its column. A bare LockedEvent in a row would be rejected; rows that
        // build an event in place wrap it in HostEvent(...) for the same reason.
        const HostEvent lockedAny = LockedEvent{};
        const HostEvent lockedOther = LockedEvent{QStringLiteral("other")};
        const HostEvent lockedSame = LockedEvent{QStringLiteral("q")};
        const HostEvent revealedAny = RevealedEvent{revealOf("")};
        const HostEvent revealedOther = RevealedEvent{revealOf("other")};
        const HostEvent answered = AnsweredEvent{AnsweredCount{.count = 5, .of = 7, .questionId = {}}};
        const HostEvent answeredSame = AnsweredEvent{AnsweredCount{.count = 5, .of = 7, .questionId = QStringLiteral("q")}};
        const HostEvent answeredOther = AnsweredEvent{AnsweredCount{.count = 5, .of = 7, .questionId = QStringLiteral("p")}};
        const HostEvent offline = ConnectionEvent{false};
        const HostEvent finished = FinishedEvent{};
        const HostEvent cancelled = CancelledEvent{};
        const HostEvent online = ConnectionEvent{true};
        const HostEvent lobby = LobbyEvent{};

        // An event that names no question applies to the one on the stage. If it names one, the id
        // must match: "q" locks, "other" is ignored.
        QTest::newRow("locked, empty id, during question") << int(P::Question) << lockedAny << int(P::Locked);
        QTest::newRow("locked, same id") << int(P::Question) << lockedSame << int(P::Locked);
        QTest::newRow("locked, other id") << int(P::Question) << lockedOther << -1;
        QTest::newRow("locked during lobby") << int(P::Lobby) << lockedAny << -1;
        // Phases do not run backwards: once the answer is shown, a late lock changes nothing.
        QTest::newRow("locked during revealed") << int(P::Revealed) << lockedAny << -1;
        QTest::newRow("revealed during lobby") << int(P::Lobby) << revealedAny << -1;
        QTest::newRow("revealed during locked") << int(P::Locked) << revealedAny << int(P::Revealed);
        QTest::newRow("revealed, other id") << int(P::Locked) << revealedOther << -1;
        QTest::newRow("answered during revealed") << int(P::Revealed) << answered << -1;
        QTest::newRow("answered during lobby") << int(P::Lobby) << answered << -1;
        // Counts are still taken after the lock, so answers reported late are not lost. They stop
        // counting at the reveal.
        QTest::newRow("answered during locked") << int(P::Locked) << answered << int(P::Locked);
        QTest::newRow("answered, same id") << int(P::Question) << answeredSame << int(P::Question);
        QTest::newRow("answered for the question before") << int(P::Question) << answeredOther << -1;
        // A restored connection alone publishes nothing, while losing it does. In these tests it
        // is `fromSnapshot` that puts the state online again.
        QTest::newRow("reconnected, not joined yet") << int(P::Question) << online << -1;
        QTest::newRow("reconnecting") << int(P::Question) << offline << int(P::Question);
        QTest::newRow("lobby during question keeps the phase") << int(P::Question) << lobby << int(P::Question);
        QTest::newRow("question while connecting")
            << int(P::Connecting) << HostEvent(QuestionEvent{questionAt(0)}) << int(P::Question);
        // The stage is at index 3, so index 2 is older and dropped.
        QTest::newRow("older question ignored") << int(P::Question) << HostEvent(QuestionEvent{questionAt(2)}) << -1;
        QTest::newRow("cancelled while connecting") << int(P::Connecting) << cancelled << int(P::Cancelled);
        // Finished is still accepted after Cancelled, and again after Finished, where it yields a
        // new state. The other events tried on an ended run are ignored, even question 9, which is
        // later than anything shown.
        QTest::newRow("finished after cancelled") << int(P::Cancelled) << finished << int(P::Finished);
        QTest::newRow("finished replaces finished") << int(P::Finished) << finished << int(P::Finished);
        QTest::newRow("connection after finished") << int(P::Finished) << online << -1;
        QTest::newRow("lobby after cancelled") << int(P::Cancelled) << lobby << -1;
        QTest::newRow("question after finished") << int(P::Finished) << HostEvent(QuestionEvent{questionAt(9)}) << -1;
    }
    void phaseTable()
    {
        QFETCH(int, phase);
        QFETCH(HostEvent, event);
        QFETCH(int, nextPhase);
        const auto next = stateIn(RunPhase::Value(phase)).apply(event);
        // No next state maps to -1, so a row tells "ignored" apart from "applied, same phase",
        // which gives the phase's own number.
        QCOMPARE(next ? int(next->phase) : -1, nextPhase);
    }

    void sameQuestionAgainRestartsItsCounts()
    {
        // Index 3 is the one already on the stage. It is not older, so the event applies even from
        // Revealed and opens the question afresh: the count drops from 4 to 0, the 7 stays and the
        // reveal goes.
        LiveQuestion again = questionAt(3);
        again.total = 0;
        const auto next = stateIn(RunPhase::Revealed).apply(QuestionEvent{again});
        QVERIFY(next);
        QCOMPARE(next->answered.count, 0);
        QCOMPARE(next->answered.of, 7);
        QVERIFY(!next->reveal);
        QCOMPARE(next->total, 10); // a question without a total keeps the run's
        QVERIFY(!next->error);
    }

    // Busy belongs to the command in flight: the hub sends a command's event before its
    // completion, so an event that ended busy would let a second press act on the next phase.
    void eventsAndSnapshotsLeaveBusyAlone_data()
    {
        // Each pair must be one that `apply` accepts, since the test requires a next state. A row
        // for an ignored event would fail before busy is looked at.
        QTest::addColumn<int>("phase");
        QTest::addColumn<HostEvent>("event");
        using P = RunPhase::Value;
        QTest::newRow("locked") << int(P::Question) << HostEvent(LockedEvent{});
        QTest::newRow("revealed") << int(P::Locked) << HostEvent(RevealedEvent{});
        QTest::newRow("question") << int(P::Revealed) << HostEvent(QuestionEvent{questionAt(4)});
        QTest::newRow("cancelled") << int(P::Lobby) << HostEvent(CancelledEvent{});
        QTest::newRow("finished") << int(P::Revealed) << HostEvent(FinishedEvent{});
        QTest::newRow("answered") << int(P::Question) << HostEvent(AnsweredEvent{});
        QTest::newRow("reconnecting") << int(P::Question) << HostEvent(ConnectionEvent{false});
    }
    void eventsAndSnapshotsLeaveBusyAlone()
    {
        QFETCH(int, phase);
        QFETCH(HostEvent, event);
        const auto next = stateIn(RunPhase::Value(phase)).apply(event);
        QVERIFY(next);
        QVERIFY(next->busy);
        HostSnapshot snapshot;
        // This snapshot is level with most rows but behind the "question" row, which has moved on
        // to index 4. Busy has to survive whether the snapshot is taken over or mostly ignored.
        snapshot.question = questionAt(3);
        QVERIFY(next->fromSnapshot(snapshot).busy);
    }

    void finishedClearsTheError() { QVERIFY(!stateIn(RunPhase::Lobby).apply(FinishedEvent{})->error); }

    void copyWithClearsWin()
    {
        const RunState state = stateIn(RunPhase::Revealed);
        // An empty field in the argument cannot say "remove this", because title and sessionId are
        // left out here and stay as they were. Removing needs the clear flags, and when a new
        // value and its flag come together the flag wins.
        const RunState cleared
            = state.copyWith({.reveal = revealOf("x"), .error = QStringLiteral("new"), .clearReveal = true, .clearError = true});
        QVERIFY(!cleared.reveal);
        QVERIFY(!cleared.error);
        QCOMPARE(cleared.sessionId, state.sessionId);
        QCOMPARE(cleared.title, state.title);
    }

    void snapshotPhases_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasQuestion");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("revealed");
        QTest::addColumn<int>("phase");
        using S = SessionStatus::Value;
        using P = RunPhase::Value;
        QTest::newRow("running, nothing yet") << int(S::Running) << false << false << false << int(P::Lobby);
        QTest::newRow("running with a question") << int(S::Running) << true << false << false << int(P::Question);
        QTest::newRow("running, locked") << int(S::Running) << true << true << false << int(P::Locked);
        // Revealed is looked at before locked: both are true here and the result is Revealed.
        QTest::newRow("running, revealed") << int(S::Running) << true << true << true << int(P::Revealed);
        // Question, locked and revealed matter only while the status is Running. In Lobby or
        // Finished a question in the snapshot does not change the phase.
        QTest::newRow("lobby") << int(S::Lobby) << true << false << false << int(P::Lobby);
        QTest::newRow("finished") << int(S::Finished) << true << false << false << int(P::Finished);
        QTest::newRow("cancelled") << int(S::Cancelled) << false << false << false << int(P::Cancelled);
    }
    void snapshotPhases()
    {
        QFETCH(int, status);
        QFETCH(bool, hasQuestion);
        QFETCH(bool, locked);
        QFETCH(bool, revealed);
        QFETCH(int, phase);
        HostSnapshot snapshot;
        snapshot.status = SessionStatus::Value(status);
        if (hasQuestion)
            snapshot.question = questionAt(0);
        snapshot.locked = locked;
        if (revealed)
            snapshot.revealed = revealOf("q");
        // Starting from Connecting there is no stage to protect, so the snapshot alone decides the
        // phase. The start state carries an error, so the last check proves that joining clears
        // it.
        const RunState next = stateIn(RunPhase::Connecting).fromSnapshot(snapshot);
        QCOMPARE(int(next.phase), phase);
        QVERIFY(next.online);
        QVERIFY(!next.error);
    }

    // A snapshot asked for before the run moved on (a re-ask racing the hub, a late answer)
    // joins the panel again but does not put the older question back.
    void snapshotBehindTheStageOnlyBringsItOnline_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("snapshotQuestion"); // -1: none
        QTest::addColumn<Step>("snapshotStep");
        QTest::addColumn<int>("nextPhase");
        QTest::addColumn<int>("nextQuestion"); // -1: none
        using S = SessionStatus::Value;
        using P = RunPhase::Value;
        // Index 2 is behind index 3, so phase and question stay. The next row shows that a reveal
        // does not help an earlier question.
        QTest::newRow("earlier question") << int(P::Question) << int(S::Running) << 2 << Step::Open << int(P::Question) << 3;
        QTest::newRow("earlier question, revealed")
            << int(P::Question) << int(S::Running) << 2 << Step::Revealed << int(P::Question) << 3;
        QTest::newRow("lobby once asked") << int(P::Revealed) << int(S::Lobby) << -1 << Step::Open << int(P::Revealed) << 3;
        QTest::newRow("running after finished")
            << int(P::Finished) << int(S::Running) << 3 << Step::Open << int(P::Finished) << -1;
        QTest::newRow("same question, further on")
            << int(P::Question) << int(S::Running) << 3 << Step::Open << int(P::Question) << 3;
        // With equal indexes the further step wins: Open to Locked or Revealed moves the stage,
        // while the rows below with a lesser step leave it alone.
        QTest::newRow("same question, locked since")
            << int(P::Question) << int(S::Running) << 3 << Step::Locked << int(P::Locked) << 3;
        QTest::newRow("same question, revealed since")
            << int(P::Question) << int(S::Running) << 3 << Step::Revealed << int(P::Revealed) << 3;
        QTest::newRow("same question, locked stage revealed since")
            << int(P::Locked) << int(S::Running) << 3 << Step::Revealed << int(P::Revealed) << 3;
        QTest::newRow("same question, revealed again")
            << int(P::Revealed) << int(S::Running) << 3 << Step::Revealed << int(P::Revealed) << 3;
        QTest::newRow("revealed stage, open snapshot")
            << int(P::Revealed) << int(S::Running) << 3 << Step::Open << int(P::Revealed) << 3;
        QTest::newRow("revealed stage, locked snapshot")
            << int(P::Revealed) << int(S::Running) << 3 << Step::Locked << int(P::Revealed) << 3;
        QTest::newRow("locked stage, open snapshot")
            << int(P::Locked) << int(S::Running) << 3 << Step::Open << int(P::Locked) << 3;
        // The index is compared before the step. Question 4 is only open and the stage is
        // revealed, yet 4 is later than 3 and is taken, without the old reveal.
        QTest::newRow("later question") << int(P::Revealed) << int(S::Running) << 4 << Step::Open << int(P::Question) << 4;
        QTest::newRow("first join") << int(P::Connecting) << int(S::Running) << 0 << Step::Open << int(P::Question) << 0;
        // An ended status is taken from any point of the run. This snapshot has no question, and
        // question 3 stays in the state.
        QTest::newRow("finished while away") << int(P::Question) << int(S::Finished) << -1 << Step::Open << int(P::Finished) << 3;
    }
    void snapshotBehindTheStageOnlyBringsItOnline()
    {
        QFETCH(int, phase);
        QFETCH(int, status);
        QFETCH(int, snapshotQuestion);
        QFETCH(Step, snapshotStep);
        QFETCH(int, nextPhase);
        QFETCH(int, nextQuestion);
        RunState state = stateIn(RunPhase::Value(phase));
        // Set offline first, so the check on `online` below proves that even an ignored snapshot
        // brings the state back.
        state.online = false;
        HostSnapshot snapshot;
        snapshot.status = SessionStatus::Value(status);
        if (snapshotQuestion >= 0)
            snapshot.question = questionAt(snapshotQuestion);
        // A revealed question is locked as well, so the flag is set for both steps, as in the
        // revealed row of snapshotPhases_data.
        snapshot.locked = snapshotStep != Step::Open;
        if (snapshotStep == Step::Revealed)
            snapshot.revealed = revealOf("q");
        const RunState next = state.fromSnapshot(snapshot);
        QCOMPARE(int(next.phase), nextPhase);
        QCOMPARE(next.question ? next.question->index : -1, nextQuestion);
        // A reveal on the stage stays with it; an ignored snapshot takes nothing away.
        QCOMPARE(next.reveal.has_value(), nextPhase == RunPhase::Revealed);
        QVERIFY(next.online);
        QVERIFY(!next.error);
    }

    // A title already known is kept; the snapshot's title only fills an empty one, as the second
    // half shows. `invitedAgain` is not part of the snapshot built here and must outlive it.
    void snapshotKeepsTitleAndDropsStaleReveal()
    {
        RunState state = stateIn(RunPhase::Revealed);
        state.online = false;
        state.invitedAgain = 2;
        HostSnapshot snapshot;
        snapshot.session = LiveTestSession();
        snapshot.session->title = QStringLiteral("Another title");
        snapshot.question = questionAt(4);
        // Zero is treated differently by the two paths: a question event with total 0 keeps the
        // run's 10, a snapshot with 0 sets it to 0.
        snapshot.question->total = 0;
        const RunState next = state.fromSnapshot(snapshot);
        QCOMPARE(next.title, QStringLiteral("Fractions"));
        QVERIFY(!next.reveal);
        QCOMPARE(next.total, 0); // the snapshot's question states the total, even as 0
        QCOMPARE(next.invitedAgain, std::optional(2));
        QCOMPARE(next.question->index, 4);

        RunState untitled = stateIn(RunPhase::Connecting);
        untitled.title.clear();
        QCOMPARE(untitled.fromSnapshot(snapshot).title, QStringLiteral("Another title"));
    }
};

QB_TEST_GUILESS_MAIN(TestRunState)
#include "test_run_state.moc"
