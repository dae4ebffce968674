#pragma once

#include "app_export.h"
#include "live/run_controller.h"
#include "run_screen_rules.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

// What a presenter remote's forward key does on the stage: the phase's one main action, but
// nothing while the run cannot act (offline, a command in flight), nothing for a moment after
// the stage moved on (a clicker pressed twice must not reveal the question it just opened),
// and nothing once the results show has played to its end.
//
//   PresenterRemote { id: remote; run: page.run }
//   Shortcut { autoRepeat: false; onActivated: act(remote.forward(show.done)) }
class QB_APP_EXPORT PresenterRemote : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RunController *run READ run WRITE setRun NOTIFY runChanged)

public:
    static constexpr std::chrono::milliseconds settleTime{600};
    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    explicit PresenterRemote(QObject *parent = nullptr);

    RunController *run() const { return m_run; }
    void setRun(RunController *run);

    // `showDone`: the results show has played to its end.
    Q_INVOKABLE RunScreenRules::MainAction forward(bool showDone) const;

    void setClock(Clock clock);

Q_SIGNALS:
    void runChanged();

private:
    void noteMove();

    QPointer<RunController> m_run;
    Clock m_now;
    std::optional<qint64> m_movedAt;
};
