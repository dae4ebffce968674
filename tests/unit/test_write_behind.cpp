#include "store/write_behind.h"
#include "test_main.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QMap>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

const QString behindKey = QStringLiteral("qb.teacher.session");

// A credential store that refuses its first writes (a locked collection, a Secret Service
// restarting) and then recovers; a refusal is a `false` or, as some stores do, a throw.
class RecoveringStore final : public KeyValueStore
{
public:
    int refusals = 0;
    bool throws = false;
    std::chrono::milliseconds delay{10};
    QMap<QString, QString> values;
    QStringList written; // what reached the store, in order; "(deleted)" for a deletion
    int attempts = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override { co_return values.value(key); }
    QCoro::Task<bool> write(QString key, std::optional<QString> value) override
    {
        ++attempts;
        co_await QCoro::sleepFor(delay);
        if (refusals > 0) {
            --refusals;
            if (throws)
                throw std::runtime_error("The collection is locked");
            co_return false;
        }
        written << value.value_or(QStringLiteral("(deleted)"));
        if (value)
            values.insert(key, *value);
        else
            values.remove(key);
        co_return true;
    }
};

} // namespace

class TestWriteBehind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The value lands without a new change; the program need not change it again.
    void aRefusedWriteIsTriedAgain_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<std::optional<QString>>("value");
        QTest::newRow("refused once") << 1 << false << std::optional(QStringLiteral("{\"refreshToken\":\"r2\"}"));
        QTest::newRow("refused three times") << 3 << false << std::optional(QStringLiteral("{\"refreshToken\":\"r2\"}"));
        QTest::newRow("thrown once") << 1 << true << std::optional(QStringLiteral("{\"refreshToken\":\"r2\"}"));
        QTest::newRow("a deletion refused once") << 1 << false << std::optional<QString>();
    }
    void aRefusedWriteIsTriedAgain()
    {
        QFETCH(int, refusals);
        QFETCH(bool, throws);
        QFETCH(std::optional<QString>, value);
        RecoveringStore store;
        store.values.insert(behindKey, QStringLiteral("{\"refreshToken\":\"r1\"}"));
        store.refusals = refusals;
        store.throws = throws;
        WriteBehind writer(store, behindKey);
        // A store that says no has told why itself; a throw is told here.
        if (throws)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^Secure store: qb.teacher.session not written.*")));
        writer.write(value);
        QVERIFY(writer.pending());
        QTRY_VERIFY_WITH_TIMEOUT(!writer.pending(), 10'000);
        QCOMPARE(store.attempts, refusals + 1);
        QCOMPARE(store.written, QStringList{value.value_or(QStringLiteral("(deleted)"))});
        QCOMPARE(store.values.contains(behindKey), value.has_value());
    }

    // A change made while a refused write waits for its next try is the one tried; the older
    // value never lands after it.
    void theNewestValueWins()
    {
        RecoveringStore store;
        store.refusals = 2;
        WriteBehind writer(store, behindKey);
        writer.write(QStringLiteral("older"));
        QTRY_COMPARE(store.attempts, 1);
        writer.write(QStringLiteral("newer"));
        QTRY_VERIFY_WITH_TIMEOUT(!writer.pending(), 10'000);
        QCOMPARE(store.written, QStringList{QStringLiteral("newer")});
    }

    // The program about to end does not sit out a pause.
    void flushTriesAtOnce()
    {
        RecoveringStore store;
        store.refusals = 2;
        WriteBehind writer(store, behindKey);
        writer.write(QStringLiteral("value"));
        QTRY_COMPARE(store.attempts, 2); // now resting for 500 ms
        QElapsedTimer took;
        took.start();
        writer.flush();
        QTRY_VERIFY(!writer.pending());
        QVERIFY2(took.elapsed() < 200, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(store.written, QStringList{QStringLiteral("value")});
    }

    // The tries go on while the store refuses, no faster than the back-off lets them.
    void triesAreSpacedOut()
    {
        RecoveringStore store;
        store.refusals = 1000;
        WriteBehind writer(store, behindKey);
        writer.write(QStringLiteral("value"));
        QTest::qWait(2000);
        QVERIFY2(store.attempts >= 3 && store.attempts <= 6, qPrintable(QString::number(store.attempts)));
        QVERIFY(writer.pending());
    }
};

QB_TEST_GUILESS_MAIN(TestWriteBehind)
#include "test_write_behind.moc"
