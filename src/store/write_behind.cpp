#include "write_behind.h"

#include "secure_key_value_store.h"

struct WriteBehind::Queue {
    KeyValueStore &store;
    const QString key;
    std::optional<QString> newest = std::nullopt;
    bool due = false;
    bool writing = false;
    bool alive = true;
};

namespace {

// Kept out of the coroutine: GCC 12 miscompiles string literals in coroutine bodies.
void logStoreFailure(const QString &key, const char *error)
{
    qCWarning(lcStore).noquote() << QStringLiteral("Secure store: ") + key
        + QStringLiteral(" not written: ") + (error ? QString::fromUtf8(error) : QStringLiteral("unknown error"));
}

} // namespace

QCoro::Task<> WriteBehind::drain(std::shared_ptr<Queue> queue)
{
    queue->writing = true;
    while (queue->alive && queue->due) {
        queue->due = false;
        const std::optional<QString> value = queue->newest;
        try {
            co_await queue->store.write(queue->key, value);
        } catch (const std::exception &error) {
            logStoreFailure(queue->key, error.what());
        } catch (...) {
            logStoreFailure(queue->key, nullptr);
        }
    }
    queue->writing = false;
}

WriteBehind::WriteBehind(KeyValueStore &store, QString key)
    : m_queue(std::make_shared<Queue>(Queue{.store = store, .key = std::move(key)}))
{
}

WriteBehind::~WriteBehind()
{
    m_queue->alive = false;
}

void WriteBehind::write(std::optional<QString> value)
{
    m_queue->newest = std::move(value);
    m_queue->due = true;
    if (!m_queue->writing)
        drain(m_queue);
}

bool WriteBehind::pending() const
{
    return m_queue->writing || m_queue->due;
}
