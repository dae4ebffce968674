/*
 * Checks which sound and which toasts a change of run state calls for. Pairs of states go through
 * RunCues::between and single states through RunCues::finalSecond, all built as plain values by
 * the helpers below, so no hub or controller takes part. Each table row gives the input and the
 * cues expected, and a default RunCues{} means that nothing is played or shown.
 */
#include "features/stage/run_cues.h"
#include "test_main.h"

#include <QTest>

namespace {

// With an empty questionId the state keeps RunState's default question, which is how the lobby and
// connecting rows are built.
RunState stateIn(RunPhase::Value phase, const QString &questionId = {})
{
    RunState state;
    state.phase = phase;
    if (!questionId.isEmpty()) {
        LiveQuestion question;
        question.id = questionId;
        state.question = question;
    }
    return state;
}

// Works on its own copy, so one shared const state such as `lobby` can serve as both the previous
// and the next side of a row.
RunState withError(RunState state, const QString &error)
{
    state.error = error;
    return state;
}

RunState withInvited(RunState state, int invited)
{
    state.invitedAgain = invited;
    return state;
}

} // namespace

// Qt Test runs each test slot once per row of the slot with the same name plus `_data`, so the two
// names must change together.
class TestRunCues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cuesOfAChange_data()
    {
        QTest::addColumn<RunState>("previous");
        QTest::addColumn<RunState>("next");
        QTest::addColumn<RunCues>("cues");

        const auto lobby = stateIn(RunPhase::Lobby);
        const auto q1 = stateIn(RunPhase::Question, QStringLiteral("q1"));
        const auto q2 = stateIn(RunPhase::Question, QStringLiteral("q2"));
        const QString failure = QStringLiteral("That question is not in this run.");

        QTest::newRow("first question") << lobby << q1 << RunCues{.sound = Sfx::Ding};
        // Joining while a question is open dings like a new question, but joining one already
        // locked, further down, stays silent.
        QTest::newRow("joined mid-question") << stateIn(RunPhase::Connecting) << q1 << RunCues{.sound = Sfx::Ding};
        QTest::newRow("same question again") << q1 << q1 << RunCues{};
        QTest::newRow("next question") << q1 << q2 << RunCues{.sound = Sfx::Ding};
        QTest::newRow("locked") << q1 << stateIn(RunPhase::Locked, QStringLiteral("q1")) << RunCues{.sound = Sfx::Lock};
        QTest::newRow("found locked on joining")
            << stateIn(RunPhase::Connecting) << stateIn(RunPhase::Locked, QStringLiteral("q1")) << RunCues{};
        QTest::newRow("revealed after locked") << stateIn(RunPhase::Locked, QStringLiteral("q1"))
                                                          << stateIn(RunPhase::Revealed, QStringLiteral("q1")) << RunCues{};
        QTest::newRow("error in the lobby") << lobby << withError(lobby, failure) << RunCues{.errorToast = failure};
        QTest::newRow("same error kept") << withError(lobby, failure) << withError(lobby, failure) << RunCues{};
        // The same error that gives a toast in the lobby gives none while the state is still
        // Connecting.
        QTest::newRow("error while connecting")
            << stateIn(RunPhase::Connecting) << withError(stateIn(RunPhase::Connecting), failure) << RunCues{};
        QTest::newRow("error cleared") << withError(lobby, failure) << lobby << RunCues{};
        // Zero is a result of its own here: a state whose invitedAgain was never set must differ
        // from one set to 0, or this row would give no toast.
        QTest::newRow("nobody left to invite")
            << lobby << withInvited(lobby, 0) << RunCues{.inviteToast = QStringLiteral("Everyone has joined")};
        QTest::newRow("one invited again") << lobby << withInvited(lobby, 1)
                                           << RunCues{.inviteToast = QStringLiteral("Invite sent again to 1 student")};
        // Going from 1 to 7 shows that a changed count gives a new toast, and that the wording
        // turns plural above 1.
        QTest::newRow("several invited again") << withInvited(lobby, 1) << withInvited(lobby, 7)
                                               << RunCues{.inviteToast = QStringLiteral("Invite sent again to 7 students")};
        QTest::newRow("same invite count") << withInvited(lobby, 7) << withInvited(lobby, 7) << RunCues{};
    }

    void cuesOfAChange()
    {
        QFETCH(RunState, previous);
        QFETCH(RunState, next);
        QFETCH(RunCues, cues);
        const RunCues actual = RunCues::between(previous, next);
        // Comparing field by field makes a failure name the cue that differs.
        QCOMPARE(actual.sound, cues.sound);
        QCOMPARE(actual.errorToast, cues.errorToast);
        QCOMPARE(actual.inviteToast, cues.inviteToast);
    }

    // The countdown's last seconds tick only while answers are open: a second that comes late,
    // after the lock, stays silent.
    void finalSecondTicksWhileOpen_data()
    {
        QTest::addColumn<RunPhase::Value>("phase");
        QTest::addColumn<RunCues>("cues");
        QTest::newRow("open") << RunPhase::Question << RunCues{.sound = Sfx::Tick};
        QTest::newRow("locked") << RunPhase::Locked << RunCues{};
        QTest::newRow("revealed") << RunPhase::Revealed << RunCues{};
        QTest::newRow("rejoining") << RunPhase::Connecting << RunCues{};
    }
    void finalSecondTicksWhileOpen()
    {
        QFETCH(RunPhase::Value, phase);
        QFETCH(RunCues, cues);
        // Compares the whole RunCues, so a toast added to the tick would fail too.
        QVERIFY(RunCues::finalSecond(stateIn(phase, QStringLiteral("q1"))) == cues);
    }
};

QB_TEST_GUILESS_MAIN(TestRunCues)
#include "test_run_cues.moc"
