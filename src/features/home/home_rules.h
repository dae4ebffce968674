#pragma once

#include "api/live_test_models.h"
#include "app_export.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QVariant>
#include <QVariantMap>

// The home screen's small decisions: which tab opens first and what a past run's tile says
// and does.
class QB_APP_EXPORT HomeRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum PastRunAction {
        OpenResult, // a finished run: its result page
        OpenRun, // still in the lobby or running: back into the live run
        NoAction, // cancelled: nothing to open
    };
    Q_ENUM(PastRunAction)

    explicit HomeRules(QObject *parent = nullptr);

    // 1 ("Past results") only for the query tab=past.
    Q_INVOKABLE static int initialTab(const QVariantMap &query);
    Q_INVOKABLE static PastRunAction pastRunAction(const LiveTestSession &session);
    // The start time, when known, and who the run was for, joined with " · ".
    Q_INVOKABLE static QString pastRunDetails(const LiveTestSession &session);
    // "All students" for a whole-course run or one without batch names, else the batches.
    Q_INVOKABLE static QString audienceOf(const LiveTestSession &session);
    Q_INVOKABLE static bool showsAverage(const LiveTestSession &session);
    // What the run screen is handed when the teacher goes back into a live run.
    Q_INVOKABLE static QVariant runArgsOf(const LiveTestSession &session);
};
