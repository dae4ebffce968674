#pragma once

#include "run_controller.h"

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// One RunController per live run, shared by the views that show it and dropped when the
// last of them lets go. Runs are told apart by session id alone.
class QB_APP_EXPORT RunPool : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through Services.runs")

public:
    RunPool(HostHubFactory hubFactory, RunController::InviteAgain inviteAgain, QObject *parent = nullptr);

    // The run's controller, made on first use; every acquire needs a release.
    RunController *acquire(const RunArgs &args);
    void release(const QString &sessionId);

    // The live controller of a run, if any view holds it.
    RunController *find(const QString &sessionId) const;

private:
    struct Held {
        RunController *controller = nullptr;
        int users = 0;
    };

    const HostHubFactory m_hubFactory;
    const RunController::InviteAgain m_inviteAgain;
    QHash<QString, Held> m_held;
};
