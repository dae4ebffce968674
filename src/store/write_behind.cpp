#include "write_behind.h"

#include "secure_key_value_store.h"

#include <QCoroSignal>
#include <QTimer>

class WriteBehind::Queue : public QObject
{
    Q_OBJECT

public:
    Queue(KeyValueStore &store, QString key)
        : store(store)
        , key(std::move(key))
    {
        m_pause.setSingleShot(true);
        connect(&m_pause, &QTimer::timeout, this, &Queue::wake);
    }

    KeyValueStore &store;
    const QString key;
    std::optional<QString> newest = std::nullopt;
    bool due = false;
    bool writing = false;
    bool alive = true;

    // Ends after `pause`, or sooner when woken.
    QCoro::Task<> pauseFor(std::chrono::milliseconds pause)
    {
        m_pause.start(pause);
        co_await qCoro(this, &Queue::wake);
        m_pause.stop();
    }

Q_SIGNALS:
    void wake();

private:
    QTimer m_pause;
};

namespace {

// Kept out of the coroutine: GCC 12 miscompiles string literals in coroutine bodies.
void logStoreFailure(const QString &key, const char *error)
{
    qCWarning(lcStore).noquote() << QStringLiteral("Secure store: ") + key
        + QStringLiteral(" not written: ") + (error ? QString::fromUtf8(error) : QStringLiteral("unknown error"));
}

// A store that refused a write is asked again, less and less often, while the program runs.
constexpr std::chrono::milliseconds firstPause{250};
constexpr std::chrono::milliseconds longestPause{30'000};

} // namespace

QCoro::Task<> WriteBehind::drain(std::shared_ptr<Queue> queue)
{
    queue->writing = true;
    std::chrono::milliseconds pause = firstPause;
    while (queue->alive && queue->due) {
        queue->due = false;
        const std::optional<QString> value = queue->newest;
        bool written = false;
        try {
            written = co_await queue->store.write(queue->key, value);
        } catch (const std::exception &error) {
            logStoreFailure(queue->key, error.what());
        } catch (...) {
            logStoreFailure(queue->key, nullptr);
        }
        if (written || queue->due || !queue->alive) {
            pause = firstPause;
            continue;
        }
        queue->due = true;
        co_await queue->pauseFor(pause);
        pause = std::min(pause * 2, longestPause);
    }
    queue->writing = false;
}

WriteBehind::WriteBehind(KeyValueStore &store, QString key)
    : m_queue(std::make_shared<Queue>(store, std::move(key)))
{
}

WriteBehind::~WriteBehind()
{
    m_queue->alive = false;
    Q_EMIT m_queue->wake();
}

void WriteBehind::write(std::optional<QString> value)
{
    m_queue->newest = std::move(value);
    m_queue->due = true;
    if (m_queue->writing)
        Q_EMIT m_queue->wake();
    else
        drain(m_queue);
}

void WriteBehind::flush()
{
    Q_EMIT m_queue->wake();
}

bool WriteBehind::pending() const
{
    return m_queue->writing || m_queue->due;
}

const QString &WriteBehind::key() const
{
    return m_queue->key;
}

#include "write_behind.moc"
