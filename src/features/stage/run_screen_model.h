#pragma once

#include "app_export.h"
#include "features/question/question_actions.h"
#include "features/question/question_view_model.h"
#include "features/show/results_show_model.h"
#include "live/run_controller.h"
#include "lobby_model.h"
#include "presenter_remote.h"
#include "run_cues.h"
#include "run_screen_rules.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The run screen's decisions: which view shows, what each press of the teacher's does now,
// the confirmation that is open and the way out, and the run's sounds and messages as it
// moves. Buttons and presenter keys call the same methods; each acts only in the phase it
// belongs to, so a view fading out or a dialog answered late does nothing.
class QB_APP_EXPORT RunScreenModel : public QObject, public QuestionActions
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RunController *run READ run WRITE setRun NOTIFY runChanged)
    Q_PROPERTY(bool signOutAfterTest MEMBER m_signOutAfterTest NOTIFY signOutAfterTestChanged)
    Q_PROPERTY(SoundBoard *sounds READ sounds WRITE setSounds NOTIFY soundsChanged)
    Q_PROPERTY(RunScreenRules::View view READ view NOTIFY viewChanged)
    Q_PROPERTY(bool live READ live NOTIFY viewChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool canAct READ canAct NOTIFY readinessChanged)
    Q_PROPERTY(bool canEndEarly READ canEndEarly NOTIFY viewChanged)
    Q_PROPERTY(bool showsReconnecting READ showsReconnecting NOTIFY readinessChanged)
    Q_PROPERTY(bool showsAutoStatus READ showsAutoStatus NOTIFY autoChanged)
    Q_PROPERTY(AutoInfo autoInfo READ autoInfo NOTIFY autoChanged)
    Q_PROPERTY(Confirmation confirmation READ confirmation NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmBody READ confirmBody NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY confirmationChanged)
    Q_PROPERTY(bool confirmDanger READ confirmDanger NOTIFY confirmationChanged)
    Q_PROPERTY(LobbyModel *lobby READ lobby CONSTANT)
    Q_PROPERTY(QuestionViewModel *question READ question CONSTANT)
    Q_PROPERTY(ResultsShowModel *show READ show CONSTANT)

public:
    enum Confirmation { NoConfirmation, StartAnyway, EndNow, CancelRun, LeaveRun };
    Q_ENUM(Confirmation)

    // How the teacher leaves the screen, whether the run ended or was left as it is on the
    // hub: home, or signed out when the setting asks.
    enum Exit { ExitHome, ExitSignOut };
    Q_ENUM(Exit)

    explicit RunScreenModel(QObject *parent = nullptr);

    RunController *run() const { return m_run; }
    void setRun(RunController *run);
    SoundBoard *sounds() const { return m_show.sounds(); }
    void setSounds(SoundBoard *sounds);

    RunScreenRules::View view() const;
    bool live() const;
    QString title() const;
    QString error() const;
    bool canAct() const;
    bool canEndEarly() const;
    bool showsReconnecting() const;
    bool showsAutoStatus() const;
    AutoInfo autoInfo() const;
    Confirmation confirmation() const { return m_confirmation; }
    QString confirmTitle() const;
    QString confirmBody() const;
    QString confirmLabel() const;
    bool confirmDanger() const { return m_confirmation == CancelRun; }
    LobbyModel *lobby() { return &m_lobby; }
    QuestionViewModel *question() { return &m_question; }
    ResultsShowModel *show() { return &m_show; }
    PresenterRemote &remote() { return m_remote; }

    // A presenter remote's forward key: the phase's one main action.
    Q_INVOKABLE void forward();
    // Starts the first question; asks first when nobody has joined.
    Q_INVOKABLE void start();
    Q_INVOKABLE void sendAgain();
    Q_INVOKABLE void lock() override;
    Q_INVOKABLE void reveal() override;
    // The next question, or the results after the last.
    Q_INVOKABLE void advance() override;
    void finalSecond() override;
    Q_INVOKABLE void pauseAuto();
    Q_INVOKABLE void resumeAuto();
    Q_INVOKABLE void retry();
    // Asks before ending the run with the results now.
    Q_INVOKABLE void endEarly();
    // Close or back: while live, asks to cancel the run (or, offline, to leave it as it is);
    // afterwards leaves.
    Q_INVOKABLE void close();
    // The answer to the open confirmation; nothing when it has gone with its phase.
    Q_INVOKABLE void answer(bool yes);

Q_SIGNALS:
    void runChanged();
    void signOutAfterTestChanged();
    void soundsChanged();
    void viewChanged();
    void titleChanged();
    void errorChanged();
    void readinessChanged();
    void autoChanged();
    void confirmationChanged();
    void leave(RunScreenModel::Exit exit);
    // A message for the teacher: a confirmed command that could not go out, a failure of the
    // run's, an invite sent again.
    void toast(const QString &message, bool isError);

private:
    bool inPhase(std::initializer_list<RunPhase::Value> phases) const;
    void ask(Confirmation confirmation);
    // The teacher's answer goes out now, or the teacher hears that it did not.
    bool canSendAnswer();
    Exit exit() const;
    void dropConfirmation();
    void onMove();
    void cue(const RunCues &cues);

    QPointer<RunController> m_run;
    PresenterRemote m_remote;
    LobbyModel m_lobby;
    QuestionViewModel m_question;
    ResultsShowModel m_show;
    bool m_signOutAfterTest = false;
    Confirmation m_confirmation = NoConfirmation;
};
