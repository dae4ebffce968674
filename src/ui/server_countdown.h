#pragma once

#include "app_export.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// A countdown to a time stamp on the server's clock, for views: the question's timer ring and
// the auto-mode status. It reads ServerClock at every firing, so the panel counts with the
// server and not with this machine's clock. For one key and deadline it never counts back
// up, and `finalSecond` fires at most once for each of the last `finalSeconds` whole
// seconds, however often the timer fires and however the server clock moves.
//
//   ServerCountdown { deadline: question.deadlineTs; running: !stopped; key: question.id }
class QB_APP_EXPORT ServerCountdown : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Server epoch milliseconds; 0 or less for none, which counts as already over.
    Q_PROPERTY(qint64 deadline READ deadline WRITE setDeadline NOTIFY deadlineChanged)
    // Stopped, it counts nothing and is done at once.
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    // What the countdown is for; a new key starts it over, final seconds included.
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(int finalSeconds READ finalSeconds WRITE setFinalSeconds NOTIFY finalSecondsChanged)

    Q_PROPERTY(qint64 remainingMs READ remainingMs NOTIFY remainingChanged)
    // The remaining time in whole seconds, rounded up.
    Q_PROPERTY(int seconds READ seconds NOTIFY remainingChanged)
    Q_PROPERTY(bool done READ done NOTIFY remainingChanged)

public:
    using Clock = std::function<qint64()>;

    explicit ServerCountdown(QObject *parent = nullptr);

    qint64 deadline() const { return m_deadline; }
    void setDeadline(qint64 deadline);
    bool running() const { return m_running; }
    void setRunning(bool running);
    QString key() const { return m_key; }
    void setKey(const QString &key);
    int interval() const { return m_timer.interval(); }
    void setInterval(int interval);
    int finalSeconds() const { return m_finalSeconds; }
    void setFinalSeconds(int seconds);

    qint64 remainingMs() const { return m_remainingMs; }
    int seconds() const;
    bool done() const { return !m_running || m_remainingMs <= 0; }
    bool isTiming() const { return m_timer.isActive(); }

    // Tests count on their own clock and fire by hand.
    void setClock(Clock clock);
    void fire();

Q_SIGNALS:
    void deadlineChanged();
    void runningChanged();
    void keyChanged();
    void intervalChanged();
    void finalSecondsChanged();
    void remainingChanged();
    void finalSecond(int second);

private:
    void restart(bool fresh);
    void measure();

    Clock m_now;
    QTimer m_timer;
    qint64 m_deadline = 0;
    bool m_running = true;
    QString m_key;
    int m_finalSeconds = 0;
    qint64 m_remainingMs = 0;
    int m_lastFinalSecond = -1;
    // The least remaining time shown for this key and deadline.
    std::optional<qint64> m_floorMs;
};
