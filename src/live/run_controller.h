#pragma once

#include "live_test_host_hub.h"
#include "run_state.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// Drives one live run on the panel: joins it as host, folds the hub's events into its
// RunState, and turns the teacher's buttons into hub commands — one at a time, busy while in
// flight, a readable message when one fails. Work still in flight when the controller goes
// away publishes nothing.
//
// Views read the state in parts, each with its own notification sent only when that part
// changed: a flood of "answered" pushes touches the answered count and nothing else. It tells
// facts only; what the panel says and plays of them is the screens' own.
class QB_APP_EXPORT RunController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application")
    Q_PROPERTY(QString sessionId READ sessionId CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(RunPhase::Value phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool live READ live NOTIFY liveChanged)
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
    Q_PROPERTY(int invited READ invited NOTIFY lobbyCountsChanged)
    Q_PROPERTY(int joined READ joined NOTIFY lobbyCountsChanged)
    Q_PROPERTY(bool hasQuestion READ hasQuestion NOTIFY questionChanged)
    Q_PROPERTY(LiveQuestion question READ question NOTIFY questionChanged)
    Q_PROPERTY(bool lastQuestion READ lastQuestion NOTIFY lastQuestionChanged)
    Q_PROPERTY(AnsweredCount answered READ answered NOTIFY answeredChanged)
    Q_PROPERTY(bool hasReveal READ hasReveal NOTIFY revealChanged)
    Q_PROPERTY(RevealInfo revealInfo READ revealInfo NOTIFY revealChanged)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged)
    Q_PROPERTY(FinishedInfo results READ results NOTIFY resultsChanged)
    Q_PROPERTY(bool hasAuto READ hasAuto NOTIFY autoInfoChanged)
    Q_PROPERTY(AutoInfo autoInfo READ autoInfo NOTIFY autoInfoChanged)
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool canAct READ canAct NOTIFY canActChanged)
    Q_PROPERTY(bool joining READ joining NOTIFY joiningChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    // Invites the students who have not joined again; gives how many were invited.
    using InviteAgain = std::function<QCoro::Task<qint64>(QString sessionId)>;

    // After the connection closed for good, the wait before joining the live run again, and
    // between tries while the hub does not take the panel back.
    static constexpr std::chrono::milliseconds rejoinDelay{3000};

    // Creates the hub and schedules `connect` right after construction.
    RunController(RunArgs args, const HostHubFactory &hubFactory, InviteAgain inviteAgain, QObject *parent = nullptr);
    ~RunController() override;

    const RunState &state() const { return m_state; }
    const RunArgs &args() const { return m_args; }

    QString sessionId() const { return m_args.sessionId; }
    QString title() const { return m_state.title; }
    RunPhase::Value phase() const { return m_state.phase; }
    // Neither finished nor cancelled.
    bool live() const;
    int total() const { return m_state.total; }
    int invited() const { return m_state.lobby.invited; }
    int joined() const { return m_state.lobby.joined; }
    // In the order the hub lists them: who joined last, last.
    QStringList joinedNames() const { return m_state.lobby.joinedNames; }
    QStringList notJoinedNames() const { return m_state.lobby.notJoinedNames; }
    bool hasQuestion() const { return m_state.hasQuestion(); }
    LiveQuestion question() const { return m_state.questionValue(); }
    // The run's count is known and this question is its last: "next" finishes the run.
    bool lastQuestion() const;
    AnsweredCount answered() const { return m_state.answered; }
    // Shown only while revealed; a reveal kept from another phase is not.
    bool hasReveal() const;
    RevealInfo revealInfo() const;
    bool hasResults() const { return m_state.hasFinished(); }
    FinishedInfo results() const { return m_state.finishedValue(); }
    bool hasAuto() const { return m_state.hasAuto(); }
    AutoInfo autoInfo() const { return m_state.autoValue(); }
    bool online() const { return m_state.online; }
    // A command of the teacher's is in flight; only its own end clears it.
    bool busy() const { return m_state.busy; }
    // The teacher's commands go out now: joined as host, online, live, nothing in flight.
    // Otherwise they are dropped, and the stage shows its buttons waiting.
    bool canAct() const;
    // A join is under way.
    bool joining() const { return m_joining; }
    bool hasError() const { return m_state.hasError(); }
    QString error() const { return m_state.errorText(); }
    // The connection's figures as the hub object knows them now; not notified: read on demand.
    HubHealth hubHealth() const { return m_hub->health(); }

    // Joins the run as host and rebuilds the state from the snapshot; not guarded by busy.
    // Asked while a join is under way, it joins once more after it.
    Q_INVOKABLE void connect();
    // The teacher's "Try again": joins unless a join is already under way.
    Q_INVOKABLE void retry();
    // Shows the question after the current one, or the first from the lobby.
    Q_INVOKABLE void next();
    Q_INVOKABLE void lock();
    Q_INVOKABLE void reveal();
    Q_INVOKABLE void finish();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void pauseAuto();
    Q_INVOKABLE void resumeAuto();
    Q_INVOKABLE void sendAgain();
    Q_INVOKABLE void clearError();

Q_SIGNALS:
    // After every published state, before the part notifications.
    void stateChanged();
    void titleChanged();
    void phaseChanged();
    void liveChanged();
    void totalChanged();
    void lobbyCountsChanged();
    // Not a property: views show the names through models that keep their rows.
    void lobbyNamesChanged();
    void questionChanged();
    void lastQuestionChanged();
    void answeredChanged();
    void revealChanged();
    void resultsChanged();
    void autoInfoChanged();
    void onlineChanged();
    void busyChanged();
    void canActChanged();
    void joiningChanged();
    void errorChanged();

    // After the part notifications: what the run was before this state, for those who act on
    // the move itself (a new question, an error that came).
    void moved(const RunState &previous);

private:
    using Body = std::function<QCoro::Task<>(LiveTestHostHub &hub)>;

    QCoro::Task<> connectToRun();
    void joined(const HostSnapshot &snapshot, quint64 movesBefore);
    void joinFailed(const std::exception &failure);
    void setJoining(bool joining);
    QCoro::Task<> act(Body body);
    void endCommand(quint64 ticket, std::optional<QString> error);
    void send(HostCommand command);
    void onEvent(const HostEvent &event);
    void rejoinLater();
    void publish(RunState next);
    void notifyParts(const RunState &previous);

    const RunArgs m_args;
    const std::shared_ptr<LiveTestHostHub> m_hub;
    const InviteAgain m_inviteAgain;
    RunState m_state;
    QTimer m_rejoin;
    // Events that moved the run (phase or question) so far: a snapshot asked for before the
    // latest of them may not hold it.
    quint64 m_moves = 0;
    bool m_joining = false;
    bool m_joinAgain = false;
    // The failure of this time offline was toasted already: the pill says the rest.
    bool m_outageToasted = false;
    // The command in flight; each command's end clears only its own.
    quint64 m_tickets = 0;
    std::optional<quint64> m_command;
};
