#pragma once

// The run's enumerations and payloads as QML sees them (`RunPhase.Lobby`, `property liveQuestion
// question`), named here so that the types themselves stay plain C++.

#include "host_payloads.h"
#include "run_state.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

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

struct LiveOptionValueType {
    Q_GADGET
    QML_FOREIGN(LiveOption)
    QML_VALUE_TYPE(liveOption)
};
