/*
 * Computes the next state of a run without touching the present one: initial seeds it, apply folds
 * in one hub event, and fromSnapshot takes over a whole picture after a join. Both turn down news
 * older than what is shown: apply answers with nothing, and fromSnapshot keeps the stage as it is,
 * marking the run online and clearing the error. copyWith makes the changed copies, where an empty
 * field means leave as it is.
 */
#include "run_state.h"

namespace {

template<typename T>
void replaceIfGiven(T &field, std::optional<T> &&given)
{
    if (given)
        field = std::move(*given);
}

// The phase of a running run's snapshot.
RunPhase::Value runningPhaseOf(const HostSnapshot &snapshot)
{
    // The furthest step is tested first, since a revealed question may also be marked locked:
    // question and lock without a reveal give Locked.
    return snapshot.revealed ? RunPhase::Revealed
        : snapshot.locked    ? RunPhase::Locked
        : snapshot.question  ? RunPhase::Question
                             : RunPhase::Lobby;
}

// How far one question has got: open, locked, revealed; -1 outside a question.
int stepWithinQuestion(RunPhase::Value phase)
{
    switch (phase) {
    case RunPhase::Question:
        return 0;
    case RunPhase::Locked:
        return 1;
    case RunPhase::Revealed:
        return 2;
    // Lobby and the rest rank below an open question, so a lobby snapshot that names the question
    // on screen counts as behind it.
    default:
        return -1;
    }
}

// A run only moves forward: a live snapshot of an ended run, one with an earlier question (or
// none once questions have been asked), or one of the same question at an earlier step (a
// Host answer that trails a reveal) was taken before what the panel already shows.
bool isBehind(const RunState &state, const HostSnapshot &snapshot)
{
    const bool snapshotLive = snapshot.status == SessionStatus::Running || snapshot.status == SessionStatus::Lobby;
    // An end reported by the hub is taken whatever the panel shows.
    if (!snapshotLive)
        return false;
    if (state.phase == RunPhase::Finished || state.phase == RunPhase::Cancelled)
        return true;
    if (!state.question)
        return false;
    if (!snapshot.question || snapshot.question->index < state.question->index)
        return true;
    const RunPhase::Value snapshotPhase = snapshot.status == SessionStatus::Running ? runningPhaseOf(snapshot) : RunPhase::Lobby;
    // Locked against Revealed on the same question is 1 < 2, behind; equal steps are not, so a
    // repeated snapshot is taken. A later question passes at any step.
    return snapshot.question->index == state.question->index
        && stepWithinQuestion(snapshotPhase) < stepWithinQuestion(state.phase);
}

// Ids match when the event names none, or the question on screen.
bool isAboutCurrentQuestion(const RunState &state, const QString &eventQuestionId)
{
    if (eventQuestionId.isEmpty())
        return true;
    return state.question && state.question->id == eventQuestionId;
}

// Merges the lambdas into one callable for std::visit, which picks by event type; an event type
// that no handler takes fails to compile.
template<class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Clang 14 does not deduce aggregate template arguments by itself.
template<class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

RunState RunState::initial(const RunArgs &args)
{
    RunState state;
    state.sessionId = args.sessionId;
    state.title = args.title;
    state.total = args.questionCount;
    state.lobby.invited = args.invited;
    return state;
}

RunState RunState::copyWith(Changes changes) const
{
    RunState next = *this;
    replaceIfGiven(next.phase, std::move(changes.phase));
    replaceIfGiven(next.total, std::move(changes.total));
    replaceIfGiven(next.lobby, std::move(changes.lobby));
    // This field is optional in the state too, so an empty change must be skipped or it would wipe
    // the value; for reveal and error the clear flags below do the removing.
    if (changes.question)
        next.question = std::move(changes.question);
    replaceIfGiven(next.answered, std::move(changes.answered));
    if (changes.reveal)
        next.reveal = std::move(changes.reveal);
    if (changes.finished)
        next.finished = std::move(changes.finished);
    replaceIfGiven(next.online, std::move(changes.online));
    replaceIfGiven(next.busy, std::move(changes.busy));
    if (changes.error)
        next.error = std::move(changes.error);
    if (changes.invitedAgain)
        next.invitedAgain = changes.invitedAgain;
    if (changes.autoInfo)
        next.autoInfo = std::move(changes.autoInfo);
    // Clearing comes last and wins over a reveal given in the same changes.
    if (changes.clearReveal)
        next.reveal.reset();
    if (changes.clearError)
        next.error.reset();
    return next;
}

RunState RunState::fromSnapshot(const HostSnapshot &snapshot) const
{
    // Joined again either way; but a snapshot taken before the run moved on would put an older
    // question back on the stage and replay its cues.
    if (isBehind(*this, snapshot))
        return copyWith({.online = true, .clearError = true});

    // Starting from the present state keeps what the snapshot leaves out, and busy too, so a join
    // does not end a command in flight.
    RunState next = *this;
    switch (snapshot.status) {
    case SessionStatus::Finished:
        next.phase = RunPhase::Finished;
        break;
    case SessionStatus::Cancelled:
        next.phase = RunPhase::Cancelled;
        break;
    case SessionStatus::Lobby:
        next.phase = RunPhase::Lobby;
        break;
    case SessionStatus::Running:
        next.phase = runningPhaseOf(snapshot);
        break;
    }
    // A title from RunArgs stays; the hub's fills in only when there was none.
    if (title.isEmpty())
        next.title = snapshot.session ? snapshot.session->title : QString();
    // A snapshot total of 0 falls back to the question's own, say 5; with neither, the known total
    // stays.
    if (snapshot.total >= 1)
        next.total = snapshot.total;
    else if (snapshot.question)
        next.total = snapshot.question->total;
    if (snapshot.lobby)
        next.lobby = *snapshot.lobby;
    if (snapshot.question)
        next.question = snapshot.question;
    if (snapshot.answered)
        next.answered = *snapshot.answered;
    if (snapshot.finished)
        next.finished = snapshot.finished;
    if (snapshot.autoInfo)
        next.autoInfo = snapshot.autoInfo;
    // Copied even when empty, unlike the fields above, so an earlier question's reveal does not
    // linger.
    next.reveal = snapshot.revealed;
    next.online = true;
    next.error.reset();
    return next;
}

std::optional<RunState> RunState::apply(const HostEvent &event) const
{
    // An ended run takes nothing more but its results, which turn even a cancelled run into
    // Finished.
    if (phase == RunPhase::Finished || phase == RunPhase::Cancelled) {
        if (const auto *finishedEvent = std::get_if<FinishedEvent>(&event))
            return copyWith({.phase = RunPhase::Finished, .finished = finishedEvent->finished});
        return std::nullopt;
    }

    return std::visit(
        Overloaded{
            // Back from a reconnect the connection has not joined the run yet: the panel stays
            // offline until the snapshot of the new join.
            [&](const ConnectionEvent &e) -> std::optional<RunState> {
                if (e.online)
                    return std::nullopt;
                return copyWith({.online = false});
            },
            [&](const CancelledEvent &) -> std::optional<RunState> { return copyWith({.phase = RunPhase::Cancelled}); },
            [&](const AutoEvent &e) -> std::optional<RunState> { return copyWith({.autoInfo = e.autoInfo}); },
            [&](const FinishedEvent &e) -> std::optional<RunState> {
                return copyWith({.phase = RunPhase::Finished, .finished = e.finished, .clearError = true});
            },
            [&](const LobbyEvent &e) -> std::optional<RunState> { return copyWith({.lobby = e.lobby}); },
            [&](const QuestionEvent &e) -> std::optional<RunState> {
                // With no question yet, -1 lets index 0 in. At index 3 an event for 2 is dropped,
                // while one for 3 opens the question afresh with the count at 0.
                const int currentIndex = question ? question->index : -1;
                if (e.question.index < currentIndex)
                    return std::nullopt;
                return copyWith({
                    .phase = RunPhase::Question,
                    .total = e.question.total >= 1 ? e.question.total : total,
                    .question = e.question,
                    .answered = AnsweredCount{.count = 0, .of = lobby.joined, .questionId = e.question.id},
                    .clearReveal = true,
                    .clearError = true,
                });
            },
            [&](const AnsweredEvent &e) -> std::optional<RunState> {
                if ((phase != RunPhase::Question && phase != RunPhase::Locked)
                    || !isAboutCurrentQuestion(*this, e.answered.questionId))
                    return std::nullopt;
                return copyWith({.answered = e.answered});
            },
            [&](const LockedEvent &e) -> std::optional<RunState> {
                // Taken from Question only, so a lock that trails the reveal does not pull the
                // stage back.
                if (phase != RunPhase::Question || !isAboutCurrentQuestion(*this, e.questionId))
                    return std::nullopt;
                return copyWith({.phase = RunPhase::Locked});
            },
            [&](const RevealedEvent &e) -> std::optional<RunState> {
                // A reveal may skip the lock; a second one for a question already revealed is
                // ignored.
                if ((phase != RunPhase::Question && phase != RunPhase::Locked)
                    || !isAboutCurrentQuestion(*this, e.reveal.questionId))
                    return std::nullopt;
                return copyWith({.phase = RunPhase::Revealed, .reveal = e.reveal, .clearError = true});
            },
        },
        event);
}
