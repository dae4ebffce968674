#pragma once

#include "app_export.h"
#include "live/host_payloads.h"
#include "live/run_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the run screen shows when: the view of each phase, the stage bar's parts, and the
// auto-mode status line.
class QB_APP_EXPORT RunScreenRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Question, locked and revealed are one view: moving among them does not fade.
    enum View { ShowsError, ShowsConnecting, ShowsLobby, ShowsQuestion, ShowsResults, ShowsCancelled };
    Q_ENUM(View)

    // What a presenter remote's "forward" key presses in each phase.
    enum MainAction { NoAction, StartAction, RevealAction, NextAction, FinishAction, SkipAction };
    Q_ENUM(MainAction)

    using QObject::QObject;

    Q_INVOKABLE static View viewOf(RunPhase::Value phase, bool hasError);
    // "End test now" once a question has been asked, while the run is live.
    Q_INVOKABLE static bool canEndEarly(RunPhase::Value phase);
    Q_INVOKABLE static bool isLive(RunPhase::Value phase);
    // Auto mode's strip: while live, with auto information, once joined.
    Q_INVOKABLE static bool showsAutoStatus(RunPhase::Value phase, bool hasAuto);
    // The "Reconnecting…" pill never shows while the first join is under way.
    Q_INVOKABLE static bool showsReconnecting(RunPhase::Value phase, bool online);

    // Closing a live run cancels it on the hub when the panel can reach the hub; otherwise it
    // leaves the run as it is, to be taken up again from the past results.
    Q_INVOKABLE static bool closeCancels(RunPhase::Value phase, bool online);

    // The one main button of the phase; the results show's skip once it is playing.
    Q_INVOKABLE static MainAction mainAction(RunPhase::Value phase, bool lastQuestion);

    // What auto mode counts down to, in server time; 0 when it counts nothing.
    Q_INVOKABLE static qint64 autoDeadline(const AutoInfo &info);
    // "Question 1 in 0:42", "Auto paused: you are in control"…
    Q_INVOKABLE static QString autoLine(const AutoInfo &info, qint64 remainingMs);
    // Seconds as "42 s" below a minute, else "m:ss"; rounded up.
    Q_INVOKABLE static QString autoTime(qint64 remainingMs);
};
