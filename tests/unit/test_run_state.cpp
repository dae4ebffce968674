#include "live/run_state.h"

#include <QTest>

namespace {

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
    RunState state = RunState::initial(RunArgs{.sessionId = QStringLiteral("s1"), .title = QStringLiteral("Fractions"),
                                               .questionCount = 10, .invited = 9});
    state.phase = phase;
    state.lobby.joined = 7;
    if (phase == RunPhase::Question || phase == RunPhase::Locked || phase == RunPhase::Revealed)
        state.question = questionAt(3);
    if (phase == RunPhase::Revealed)
        state.reveal = revealOf("q");
    state.answered = AnsweredCount{.count = 4, .of = 7};
    state.busy = true;
    state.error = QStringLiteral("earlier failure");
    return state;
}

} // namespace

Q_DECLARE_METATYPE(HostEvent)

class TestRunState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Which events apply in which phase; -1 means ignored (nothing to publish).
    void phaseTable_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<HostEvent>("event");
        QTest::addColumn<int>("nextPhase");

        using P = RunPhase::Value;
        const HostEvent lockedAny = LockedEvent{};
        const HostEvent lockedOther = LockedEvent{QStringLiteral("other")};
        const HostEvent lockedSame = LockedEvent{QStringLiteral("q")};
        const HostEvent revealedAny = RevealedEvent{revealOf("")};
        const HostEvent revealedOther = RevealedEvent{revealOf("other")};
        const HostEvent answered = AnsweredEvent{AnsweredCount{.count = 5, .of = 7}};
        const HostEvent finished = FinishedEvent{};
        const HostEvent cancelled = CancelledEvent{};
        const HostEvent online = ConnectionEvent{true};
        const HostEvent lobby = LobbyEvent{};

        QTest::newRow("locked, empty id, during question") << int(P::Question) << lockedAny << int(P::Locked);
        QTest::newRow("locked, same id") << int(P::Question) << lockedSame << int(P::Locked);
        QTest::newRow("locked, other id") << int(P::Question) << lockedOther << -1;
        QTest::newRow("locked during lobby") << int(P::Lobby) << lockedAny << -1;
        QTest::newRow("locked during revealed") << int(P::Revealed) << lockedAny << -1;
        QTest::newRow("revealed during lobby") << int(P::Lobby) << revealedAny << -1;
        QTest::newRow("revealed during locked") << int(P::Locked) << revealedAny << int(P::Revealed);
        QTest::newRow("revealed, other id") << int(P::Locked) << revealedOther << -1;
        QTest::newRow("answered during revealed") << int(P::Revealed) << answered << -1;
        QTest::newRow("answered during lobby") << int(P::Lobby) << answered << -1;
        QTest::newRow("answered during locked") << int(P::Locked) << answered << int(P::Locked);
        QTest::newRow("lobby during question keeps the phase") << int(P::Question) << lobby << int(P::Question);
        QTest::newRow("question while connecting") << int(P::Connecting) << HostEvent(QuestionEvent{questionAt(0)})
                                                   << int(P::Question);
        QTest::newRow("older question ignored") << int(P::Question) << HostEvent(QuestionEvent{questionAt(2)}) << -1;
        QTest::newRow("cancelled while connecting") << int(P::Connecting) << cancelled << int(P::Cancelled);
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
        QCOMPARE(next ? int(next->phase) : -1, nextPhase);
    }

    void sameQuestionAgainRestartsItsCounts()
    {
        LiveQuestion again = questionAt(3);
        again.total = 0;
        const auto next = stateIn(RunPhase::Revealed).apply(QuestionEvent{again});
        QVERIFY(next);
        QCOMPARE(next->answered.count, 0);
        QCOMPARE(next->answered.of, 7);
        QVERIFY(!next->reveal);
        QCOMPARE(next->total, 10); // a question without a total keeps the run's
        QVERIFY(!next->busy);
        QVERIFY(!next->error);
    }

    void confirmingEventsClearBusy()
    {
        QVERIFY(!stateIn(RunPhase::Question).apply(LockedEvent{})->busy);
        QVERIFY(!stateIn(RunPhase::Locked).apply(RevealedEvent{})->busy);
        QVERIFY(!stateIn(RunPhase::Lobby).apply(CancelledEvent{})->busy);
        QVERIFY(!stateIn(RunPhase::Lobby).apply(FinishedEvent{})->error);
        // Neither an answer count nor the connection confirms a command.
        QVERIFY(stateIn(RunPhase::Question).apply(AnsweredEvent{})->busy);
        QVERIFY(!stateIn(RunPhase::Question).apply(ConnectionEvent{false})->online);
    }

    void copyWithClearsWin()
    {
        const RunState state = stateIn(RunPhase::Revealed);
        const RunState cleared = state.copyWith({.reveal = revealOf("x"), .error = QStringLiteral("new"), .clearReveal = true,
                                                 .clearError = true});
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
        QTest::newRow("running, revealed") << int(S::Running) << true << true << true << int(P::Revealed);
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
        const RunState next = stateIn(RunPhase::Connecting).fromSnapshot(snapshot);
        QCOMPARE(int(next.phase), phase);
        QVERIFY(next.online);
        QVERIFY(!next.busy);
        QVERIFY(!next.error);
    }

    void snapshotKeepsTitleAndDropsStaleReveal()
    {
        RunState state = stateIn(RunPhase::Revealed);
        state.online = false;
        state.invitedAgain = 2;
        HostSnapshot snapshot;
        snapshot.session = LiveTestSession();
        snapshot.session->title = QStringLiteral("Another title");
        snapshot.question = questionAt(4);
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

QTEST_GUILESS_MAIN(TestRunState)
#include "test_run_state.moc"
