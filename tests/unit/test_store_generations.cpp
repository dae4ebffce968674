/*
 * Checks that the secure store replaces a value atomically although a long value is spread over
 * several credential entries. The entries live in a shared in-memory object that outlasts the
 * stores opened on it, counts their jobs and can stop answering after a given number. The main
 * test measures a full write, then repeats it from the same starting state with a cut at
 * successive jobs and reads back what survived. The others cover leftover entries, the earlier
 * layout and values that resemble a head.
 */
#include "memory_credential_entries.h"
#include "store/secure_key_value_store.h"
#include "test_main.h"

#include <QCoroTask>
#include <QTest>

namespace {

using Shared = MemoryCredentialEntries::Shared;

const QString generationsKey = QStringLiteral("qb.teacher.session");

std::optional<QString> readFresh(const std::shared_ptr<Shared> &shared)
{
    // A new store for the read, so the answer comes from the shared entries and not from anything
    // the writing store remembers.
    SecureKeyValueStore store(QStringLiteral("tests"), std::make_unique<MemoryCredentialEntries>(shared));
    return QCoro::waitFor(store.read(generationsKey));
}

bool writeFresh(const std::shared_ptr<Shared> &shared, std::optional<QString> value)
{
    SecureKeyValueStore store(QStringLiteral("tests"), std::make_unique<MemoryCredentialEntries>(shared));
    return QCoro::waitFor(store.write(generationsKey, std::move(value)));
}

// A value that differs from another of its kind in every chunk, so that a mix shows.
QString filled(char fill, qsizetype size)
{
    return QString(size, QLatin1Char(fill));
}

// The entries a version without generations left: a head naming three chunks "<key>#1".."#3".
void seedEarlierLayout(Shared &shared, const QString &whole)
{
    // The extra one makes three pieces cover the whole value: 5000 characters give 1667, 1667 and,
    // since mid stops at the end, 1666.
    const qsizetype third = whole.size() / 3 + 1;
    shared.entries.insert(generationsKey, QStringLiteral("\u0001qb-chunks:3"));
    for (int index = 1; index <= 3; ++index)
        shared.entries.insert(generationsKey + QLatin1Char('#') + QString::number(index), whole.mid((index - 1) * third, third));
}

} // namespace

// The store over entries that stop answering after any number of jobs: whatever the cut,
// a reader finds the old value or the new one, never a mix of their chunks.
class TestStoreGenerations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aCutAtAnyStepLeavesOldOrNew_data()
    {
        QTest::addColumn<std::optional<QString>>("before");
        // True needs a "before" value, because seeding the earlier layout dereferences it.
        QTest::addColumn<bool>("earlierLayout");
        QTest::addColumn<std::optional<QString>>("after");
        // As "before" it means nothing is stored; as "after" it means the value is deleted.
        const std::optional<QString> none;
        QTest::newRow("chunked over chunked") << std::optional(filled('a', 5000)) << false << std::optional(filled('b', 6500));
        QTest::newRow("fewer chunks over more") << std::optional(filled('a', 7000)) << false << std::optional(filled('b', 2500));
        QTest::newRow("whole over chunked") << std::optional(filled('a', 5000)) << false
                                            << std::optional(QStringLiteral("short"));
        QTest::newRow("chunked over whole") << std::optional(QStringLiteral("short"))
                                                             << false << std::optional(filled('b', 5000));
        QTest::newRow("chunked over nothing") << none << false << std::optional(filled('b', 5000));
        QTest::newRow("deleting a chunked value") << std::optional(filled('a', 5000)) << false << none;
        QTest::newRow("chunked over the earlier layout")
            << std::optional(filled('a', 5000)) << true << std::optional(filled('b', 4500));
        QTest::newRow("deleting the earlier layout") << std::optional(filled('a', 5000)) << true << none;
    }
    void aCutAtAnyStepLeavesOldOrNew()
    {
        QFETCH(std::optional<QString>, before);
        QFETCH(bool, earlierLayout);
        QFETCH(std::optional<QString>, after);
        const auto stored = [&] {
            auto shared = std::make_shared<Shared>();
            if (earlierLayout)
                seedEarlierLayout(*shared, *before);
            else if (before)
                writeFresh(shared, before);
            // Preparing the old value used jobs too; only those of the write under test may count.
            shared->jobs = 0;
            return shared;
        };
        // Proves the starting state readable, so that a later mismatch is down to the cut.
        if (before)
            QCOMPARE(readFresh(stored()), before);

        // An uncut run tells how many jobs this write takes. With 5 jobs the cuts run from 0,
        // where nothing is answered, to 4, where only the last job is lost.
        const auto whole = stored();
        QVERIFY(writeFresh(whole, after));
        const int steps = whole->jobs;
        for (int cut = 0; cut < steps; ++cut) {
            const auto shared = stored();
            shared->jobsLeft = cut;
            // Set anew for each cut, as one call covers one message. It is also a check: a cut
            // that logs no such warning fails the test.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Secure store: .*")));
            const bool written = writeFresh(shared, after);
            // Lifted before reading, or the reader would be cut off as well.
            shared->jobsLeft.reset();
            const std::optional<QString> found = readFresh(shared);
            const QByteArray where = "cut after " + QByteArray::number(cut) + " of " + QByteArray::number(steps) + " jobs";
            QVERIFY2(found == before || found == after, where);
            // A reported success must mean the new value is there. A reported failure leaves both
            // outcomes open.
            if (written)
                QVERIFY2(found == after, where);
            // The next write, uncut, lands.
            QVERIFY2(writeFresh(shared, after), where);
            QVERIFY2(readFresh(shared) == after, where);
        }
    }

    // Nothing of an earlier generation is left behind: the credential store does not fill up.
    void aWholeWriteLeavesOnlyItsOwnEntries()
    {
        auto shared = std::make_shared<Shared>();
        seedEarlierLayout(*shared, filled('a', 5000));
        // The sizes go up and down, so a write with fewer chunks has surplus ones to clear away.
        for (const qsizetype size : {6500, 2500, 9000, 10, 4100}) {
            QVERIFY(writeFresh(shared, filled('c', size)));
            // A value of exactly chunkBytes stays whole and counts 0 chunks; one more character
            // makes 2. The fill is ASCII, so characters and UTF-8 bytes are equal in number.
            const qsizetype chunks
                = size > SecureKeyValueStore::chunkBytes ? (size - 1) / SecureKeyValueStore::chunkBytes + 1 : 0;
            // The one is the head, or the value itself when it is stored whole.
            QCOMPARE(shared->entries.size(), 1 + chunks);
            QCOMPARE(readFresh(shared), std::optional(filled('c', size)));
        }
        QVERIFY(writeFresh(shared, std::nullopt));
        QVERIFY(shared->entries.isEmpty());
    }

    void theEarlierLayoutIsRead()
    {
        auto shared = std::make_shared<Shared>();
        seedEarlierLayout(*shared, filled('a', 5000));
        QCOMPARE(readFresh(shared), std::optional(filled('a', 5000)));
    }

    // A short value that happens to look like a head is not taken for one.
    void aValueLikeAHeadRoundTrips()
    {
        auto shared = std::make_shared<Shared>();
        // No chunks lie beside it, so a reader taking it for a head would find nothing to put
        // together.
        const QString lookalike = QStringLiteral("\u0001qb-chunks:2");
        QVERIFY(writeFresh(shared, lookalike));
        QCOMPARE(readFresh(shared), std::optional(lookalike));
    }
};

QB_TEST_GUILESS_MAIN(TestStoreGenerations)
#include "test_store_generations.moc"
