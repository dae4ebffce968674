/*
 * Writes, reads and deletes text through a store shared by the slots, waiting for each coroutine
 * to finish before checking what came back. The slots work on random keys, so an entry left behind
 * by one cannot reach another. For long values they also look at the numbered side entries ("#1",
 * "#2" and so on) that hold the chunks. The last slot drives a KeychainThread directly and looks
 * at what its futures hold once it is destroyed.
 */
#include "store/keychain_thread.h"
#include "store/secure_key_value_store.h"
#include "test_main.h"

#include <QCoroTask>
#include <QTest>
#include <QUuid>

// Runs against the real Secret Service in a private keyring (see tests/support/with-keyring).
class TestSecureStore : public QObject
{
    Q_OBJECT

    SecureKeyValueStore store{QStringLiteral("QuillBay Teacher tests")};

    QString freshKey() const { return QStringLiteral("qb.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces); }
    std::optional<QString> read(const QString &key) { return QCoro::waitFor(store.read(key)); }
    // A null value deletes the entry, while an empty string is stored and must read back as a
    // value.
    void write(const QString &key, std::optional<QString> value) { QCoro::waitFor(store.write(key, std::move(value))); }

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("short JSON") << QStringLiteral(R"({"muted":true,"textScale":1.5,"signOutAfterTest":false})");
        QTest::newRow("empty") << QString();
        QTest::newRow("non-ASCII") << QStringLiteral("Zoë 🎓 ñ");
        QTest::newRow("6 KB, chunked") << QString(6 * 1024, QLatin1Char('x'));
        // Multi-byte characters across every chunk boundary.
        QTest::newRow("6 KB of 3-byte characters") << QString(2048, QChar(0x20AC));
        // Text shaped like the store's own chunk marker must come back as text, not send the read
        // looking for three chunks.
        QTest::newRow("looks like a head") << QStringLiteral("qb-chunks:3");
    }
    void roundTrip()
    {
        QFETCH(QString, value);
        const QString key = freshKey();
        write(key, value);
        QCOMPARE(read(key), std::optional<QString>(value));
        write(key, std::nullopt);
        QCOMPARE(read(key), std::nullopt);
    }

    void shorterValueReplacesChunkedOneAndLeavesNoChunks()
    {
        const QString key = freshKey();
        write(key, QString(7000, QLatin1Char('a')));
        write(key, QStringLiteral("short"));
        QCOMPARE(read(key), std::optional<QString>(QStringLiteral("short")));
        // Chunks can be read as ordinary keys, so one left over from the 7000 characters would
        // show up here as a value.
        QCOMPARE(read(key + QStringLiteral("#1")), std::nullopt);
        QCOMPARE(read(key + QStringLiteral("#4")), std::nullopt);
    }

    void deleteRemovesEveryChunk()
    {
        const QString key = freshKey();
        write(key, QString(7000, QLatin1Char('b')));
        // Proves that the value really was split; without this the checks after the delete could
        // pass with no chunk ever written.
        QVERIFY(read(key + QStringLiteral("#1")));
        write(key, std::nullopt);
        for (const char *suffix : {"", "#1", "#2", "#3", "#4"})
            QCOMPARE(read(key + QLatin1String(suffix)), std::nullopt);
    }

    void deletingAnAbsentKeyIsQuiet()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        write(freshKey(), std::nullopt);
    }

    void absentKeyIsNone() { QCOMPARE(read(freshKey()), std::nullopt); }

    // Closing the store at exit must not leave a caller waiting for ever.
    void closingWithJobsUnderWayFinishesThem()
    {
        QList<QFuture<KeychainOutcome>> pending;
        {
            // The inner block destroys the thread while reads may still be queued; the futures
            // outlive it and are inspected afterwards.
            KeychainThread keychain;
            for (int i = 0; i < 5; ++i)
                pending << keychain.read(QStringLiteral("QuillBay Teacher tests"), freshKey());
        }
        for (const QFuture<KeychainOutcome> &future : pending) {
            QVERIFY(future.isFinished());
            // A future can finish without a result, so the count is checked before result() is
            // called.
            QCOMPARE(future.resultCount(), 1);
            QVERIFY(!future.result().ok());
        }
    }
};

QB_TEST_GUILESS_MAIN(TestSecureStore)
#include "test_secure_store.moc"
