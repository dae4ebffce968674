#include "secure_key_value_store.h"

#include "keychain_thread.h"

#include <QCoroFuture>
#include <QCoroSignal>

Q_LOGGING_CATEGORY(lcStore, "qb.store")

namespace {

const QString chunkHeadPrefix = QStringLiteral("\u0001qb-chunks:");

void logFailure(const QString &key, const char *what, const QString &error)
{
    qCWarning(lcStore).noquote() << QStringLiteral("Secure store: ") + key + QLatin1Char(' ') + QLatin1String(what)
                                                   + QStringLiteral(": ") + error;
}

QString chunkKey(const QString &key, int index)
{
    return key + QLatin1Char('#') + QString::number(index);
}

// The count of chunk entries a head names; 0 for a value kept whole.
int chunkCountOf(const QString &head)
{
    if (!head.startsWith(chunkHeadPrefix))
        return 0;
    bool ok = false;
    const int count = QStringView(head).sliced(chunkHeadPrefix.size()).toInt(&ok);
    return ok && count > 0 ? count : 0;
}

// Splits UTF-8 at character boundaries so that every chunk is valid text on its own.
QStringList splitUtf8(const QString &value, qsizetype maxBytes)
{
    const QByteArray bytes = value.toUtf8();
    QStringList chunks;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = std::min(start + maxBytes, bytes.size());
        while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            --end;
        chunks << QString::fromUtf8(bytes.mid(start, end - start));
        start = end;
    }
    return chunks;
}

} // namespace

class SecureKeyValueStore::WriteTurns : public QObject
{
    Q_OBJECT

public:
    quint64 nextTicket = 0;
    quint64 serving = 0;

    QCoro::Task<> waitFor(quint64 ticket)
    {
        while (serving != ticket)
            co_await qCoro(this, &WriteTurns::advanced);
    }
    void done()
    {
        ++serving;
        Q_EMIT advanced();
    }

Q_SIGNALS:
    void advanced();
};

SecureKeyValueStore::SecureKeyValueStore(QString service)
    : m_service(std::move(service))
    , m_keychain(std::make_unique<KeychainThread>())
    , m_turns(std::make_shared<WriteTurns>())
{
}

SecureKeyValueStore::~SecureKeyValueStore() = default;

QCoro::Task<std::optional<QString>> SecureKeyValueStore::read(QString key)
{
    const KeychainOutcome head = co_await m_keychain->read(m_service, key);
    if (head.missing())
        co_return std::nullopt;
    if (!head.ok()) {
        logFailure(key, "unreadable", head.errorText);
        co_return std::nullopt;
    }
    const int count = chunkCountOf(head.text);
    if (count == 0)
        co_return head.text;

    QString whole;
    for (int index = 1; index <= count; ++index) {
        const KeychainOutcome chunk = co_await m_keychain->read(m_service, chunkKey(key, index));
        if (!chunk.ok()) {
            logFailure(key, "unreadable", chunk.errorText);
            co_return std::nullopt;
        }
        whole += chunk.text;
    }
    co_return whole;
}

QCoro::Task<> SecureKeyValueStore::write(QString key, std::optional<QString> value)
{
    const auto turns = m_turns;
    const quint64 ticket = turns->nextTicket++;
    co_await turns->waitFor(ticket);
    co_await writeNow(key, value);
    turns->done();
}

QCoro::Task<> SecureKeyValueStore::writeNow(QString key, std::optional<QString> value)
{
    const KeychainOutcome previous = co_await m_keychain->read(m_service, key);
    const int previousChunks = previous.ok() ? chunkCountOf(previous.text) : 0;

    QStringList chunks;
    KeychainOutcome outcome;
    if (!value) {
        outcome = co_await m_keychain->remove(m_service, key);
    } else {
        if (value->toUtf8().size() > chunkBytes)
            chunks = splitUtf8(*value, chunkBytes);
        // Chunks first, head last: a reader never meets a head whose chunks are not there yet.
        for (int index = 1; index <= chunks.size() && outcome.ok(); ++index)
            outcome = co_await m_keychain->write(m_service, chunkKey(key, index), chunks[index - 1]);
        if (outcome.ok()) {
            const QString head = chunks.isEmpty() ? *value : chunkHeadPrefix + QString::number(chunks.size());
            outcome = co_await m_keychain->write(m_service, key, head);
        }
    }
    if (!outcome.ok()) {
        logFailure(key, "not written", outcome.errorText);
        co_return;
    }
    for (int index = int(chunks.size()) + 1; index <= previousChunks; ++index) {
        const KeychainOutcome stale = co_await m_keychain->remove(m_service, chunkKey(key, index));
        if (!stale.ok())
            logFailure(key, "not written", stale.errorText);
    }
}

#include "secure_key_value_store.moc"
