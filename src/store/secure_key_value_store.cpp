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

QString keptChangingText()
{
    return QStringLiteral("it kept changing while it was read");
}

// Where a chunked value's pieces are. Two generations take turns, so that a new value is
// written beside the one the head names and the head is switched last. Generation 0 is
// the layout of versions that overwrote chunks in place ("<key>#1".."<key>#n"), read as is.
struct ChunkLayout {
    int count = 0;
    int generation = 0;

    QString head() const { return chunkHeadPrefix + QString::number(count) + (generation ? QStringLiteral("/1") : QString()); }
    QString key(const QString &key, int index) const
    {
        return key + QLatin1Char('#') + QString::number(index) + (generation ? QStringLiteral("b") : QString());
    }
};

// The layout a head names; none for a value kept whole.
std::optional<ChunkLayout> layoutOf(const QString &head)
{
    if (!head.startsWith(chunkHeadPrefix))
        return std::nullopt;
    const QStringView rest = QStringView(head).sliced(chunkHeadPrefix.size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    bool ok = false;
    const int count = rest.left(slash).toInt(&ok);
    if (!ok || count <= 0)
        return std::nullopt;
    if (slash < 0)
        return ChunkLayout{.count = count, .generation = 0};
    if (rest.sliced(slash + 1) != QLatin1String("1"))
        return std::nullopt;
    return ChunkLayout{.count = count, .generation = 1};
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
    : SecureKeyValueStore(std::move(service), std::make_unique<KeychainThread>())
{
}

SecureKeyValueStore::SecureKeyValueStore(QString service, std::unique_ptr<CredentialEntries> entries)
    : m_service(std::move(service))
    , m_keychain(std::move(entries))
    , m_turns(std::make_shared<WriteTurns>())
{
}

SecureKeyValueStore::~SecureKeyValueStore() = default;

QCoro::Task<std::optional<QString>> SecureKeyValueStore::read(QString key)
{
    // A writer in another process may switch the head while the chunks are read; the head
    // is read again after them, and the read starts over when it moved.
    constexpr int attempts = 3;
    KeychainOutcome head = co_await m_keychain->read(m_service, key);
    for (int attempt = 1;; ++attempt) {
        if (head.missing())
            co_return std::nullopt;
        if (!head.ok()) {
            logFailure(key, "unreadable", head.errorText);
            co_return std::nullopt;
        }
        const std::optional<ChunkLayout> layout = layoutOf(head.text);
        if (!layout)
            co_return head.text;

        QString whole;
        KeychainOutcome chunk;
        for (int index = 1; index <= layout->count && chunk.ok(); ++index) {
            chunk = co_await m_keychain->read(m_service, layout->key(key, index));
            whole += chunk.text;
        }
        const KeychainOutcome headAfter = co_await m_keychain->read(m_service, key);
        if (headAfter.ok() && headAfter.text == head.text) {
            if (chunk.ok())
                co_return whole;
            logFailure(key, "unreadable", chunk.errorText);
            co_return std::nullopt;
        }
        if (attempt == attempts) {
            logFailure(key, "unreadable", keptChangingText());
            co_return std::nullopt;
        }
        head = headAfter;
    }
}

QCoro::Task<bool> SecureKeyValueStore::write(QString key, std::optional<QString> value)
{
    const auto turns = m_turns;
    const quint64 ticket = turns->nextTicket++;
    co_await turns->waitFor(ticket);
    const bool written = co_await writeNow(key, value);
    turns->done();
    co_return written;
}

QCoro::Task<bool> SecureKeyValueStore::writeNow(QString key, std::optional<QString> value)
{
    const KeychainOutcome previous = co_await m_keychain->read(m_service, key);
    if (!previous.ok() && !previous.missing()) {
        // Without the head the generation in use is unknown, and it must not be overwritten.
        logFailure(key, "not written", previous.errorText);
        co_return false;
    }
    const std::optional<ChunkLayout> earlier = previous.ok() ? layoutOf(previous.text) : std::nullopt;

    KeychainOutcome outcome;
    if (!value) {
        outcome = co_await m_keychain->remove(m_service, key);
    } else if (value->toUtf8().size() <= chunkBytes && !value->startsWith(chunkHeadPrefix)) {
        outcome = co_await m_keychain->write(m_service, key, *value);
    } else {
        const QStringList chunks = splitUtf8(*value, chunkBytes);
        const ChunkLayout layout{.count = int(chunks.size()), .generation = earlier ? 1 - earlier->generation : 0};
        for (int index = 1; index <= layout.count && outcome.ok(); ++index)
            outcome = co_await m_keychain->write(m_service, layout.key(key, index), chunks[index - 1]);
        // The switch: until here a reader finds the earlier value whole.
        if (outcome.ok())
            outcome = co_await m_keychain->write(m_service, key, layout.head());
    }
    if (!outcome.ok()) {
        logFailure(key, "not written", outcome.errorText);
        co_return false;
    }
    // The value is in; chunks of the earlier generation left behind are only litter, and the
    // next write of that generation overwrites them.
    for (int index = 1; earlier && index <= earlier->count; ++index) {
        const KeychainOutcome stale = co_await m_keychain->remove(m_service, earlier->key(key, index));
        if (!stale.ok())
            logFailure(key, "earlier chunk not removed", stale.errorText);
    }
    co_return true;
}

#include "secure_key_value_store.moc"
