#pragma once

// The layers' enumerations as QML sees them (`RunPhase.Lobby`, `Sfx.Ding`…). Qt's generated
// foreign registrations cover classes only, so the namespaces are named here.

#include "api/live_test_models.h"
#include "features/question/who_answered.h"
#include "live/host_payloads.h"
#include "live/run_state.h"
#include "sound/sfx.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace SessionStatusForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(SessionStatus)
QML_NAMED_ELEMENT(SessionStatus)
} // namespace SessionStatusForeign

namespace LiveBadgeForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(LiveBadge)
QML_NAMED_ELEMENT(LiveBadge)
} // namespace LiveBadgeForeign

namespace QuestionTypeForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(QuestionType)
QML_NAMED_ELEMENT(QuestionType)
} // namespace QuestionTypeForeign

namespace AutoStepForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(AutoStep)
QML_NAMED_ELEMENT(AutoStep)
} // namespace AutoStepForeign

namespace RunPhaseForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(RunPhase)
QML_NAMED_ELEMENT(RunPhase)
} // namespace RunPhaseForeign

namespace WhoAnsweredKindForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(WhoAnsweredKind)
QML_NAMED_ELEMENT(WhoAnsweredKind)
} // namespace WhoAnsweredKindForeign

namespace SfxForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Sfx)
QML_NAMED_ELEMENT(Sfx)
} // namespace SfxForeign

// The payloads views are given, as typed QML properties (`property liveQuestion question`).

struct AutoInfoValueType {
    Q_GADGET
    QML_FOREIGN(AutoInfo)
    QML_VALUE_TYPE(autoInfo)
};

struct LiveQuestionValueType {
    Q_GADGET
    QML_FOREIGN(LiveQuestion)
    QML_VALUE_TYPE(liveQuestion)
};

struct AnsweredCountValueType {
    Q_GADGET
    QML_FOREIGN(AnsweredCount)
    QML_VALUE_TYPE(answeredCount)
};

struct RevealInfoValueType {
    Q_GADGET
    QML_FOREIGN(RevealInfo)
    QML_VALUE_TYPE(revealInfo)
};

struct FinishedInfoValueType {
    Q_GADGET
    QML_FOREIGN(FinishedInfo)
    QML_VALUE_TYPE(finishedInfo)
};

struct AwardsValueType {
    Q_GADGET
    QML_FOREIGN(Awards)
    QML_VALUE_TYPE(awards)
};

struct LiveTestResultValueType {
    Q_GADGET
    QML_FOREIGN(LiveTestResult)
    QML_VALUE_TYPE(liveTestResult)
};

// The records of the lists views show, for typed delegates (`required property liveTestCard modelData`).

struct AutoSettingsValueType {
    Q_GADGET
    QML_FOREIGN(AutoSettings)
    QML_VALUE_TYPE(autoSettings)
};

struct LiveOptionValueType {
    Q_GADGET
    QML_FOREIGN(LiveOption)
    QML_VALUE_TYPE(liveOption)
};

struct LiveTestCardValueType {
    Q_GADGET
    QML_FOREIGN(LiveTestCard)
    QML_VALUE_TYPE(liveTestCard)
};

struct LiveTestSessionValueType {
    Q_GADGET
    QML_FOREIGN(LiveTestSession)
    QML_VALUE_TYPE(liveTestSession)
};

struct LeaderboardEntryValueType {
    Q_GADGET
    QML_FOREIGN(LeaderboardEntry)
    QML_VALUE_TYPE(leaderboardEntry)
};

struct QuestionStatValueType {
    Q_GADGET
    QML_FOREIGN(QuestionStat)
    QML_VALUE_TYPE(questionStat)
};
