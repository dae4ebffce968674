#pragma once

// The records' enumerations and values as QML sees them (`SessionStatus.Live`, `property
// finishedInfo results`), named here so that the types themselves stay plain C++.

#include "live_test_models.h"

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
