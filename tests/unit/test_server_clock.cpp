/*
 * Checks a clock that holds its offset from local time in static state, which is why it is reset
 * before each slot. The offset can come from HTTP date text through note() or from milliseconds
 * through noteMs(), and once a valid millisecond reading has arrived, date text no longer moves
 * it. Expected times are taken from the system clock while the test runs, so they are compared
 * within a tolerance.
 */
#include "core/server_clock.h"
#include "test_main.h"

#include <QTest>

#include <limits>

#include <chrono>

namespace {
std::int64_t localMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
constexpr std::int64_t nov6_1994 = 784111777000; // Sun, 06 Nov 1994 08:49:37 GMT
} // namespace

class TestServerClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ServerClock::resetForTesting(); }

    void httpDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected"); // -1: not a date

        QTest::newRow("IMF-fixdate") << "Sun, 06 Nov 1994 08:49:37 GMT" << qint64(nov6_1994);
        QTest::newRow("RFC 850") << "Sunday, 06-Nov-94 08:49:37 GMT" << qint64(nov6_1994);
        QTest::newRow("asctime") << "Sun Nov  6 08:49:37 1994" << qint64(nov6_1994);
        // The two-digit year has to land in the right century: 94 above means 1994, 26 here means
        // 2026.
        QTest::newRow("RFC 850 this century") << "Wednesday, 16-Dec-26 10:00:00 GMT" << qint64(1797415200000);
        QTest::newRow("surrounding space") << "  Sun, 06 Nov 1994 08:49:37 GMT " << qint64(nov6_1994);
        QTest::newRow("not a date") << "yesterday" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("ISO 8601") << "1994-11-06T08:49:37Z" << qint64(-1);
        QTest::newRow("other zone") << "Sun, 06 Nov 1994 08:49:37 CET" << qint64(-1);
        // Well formed but impossible; it must be refused, not rolled over into March.
        QTest::newRow("no such day") << "Mon, 31 Feb 2026 08:49:37 GMT" << qint64(-1);
        QTest::newRow("hour 25") << "Sun, 06 Nov 1994 25:49:37 GMT" << qint64(-1);
    }
    void httpDates()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        const auto parsed = ServerClock::parseHttpDateMs(text);
        // -1 can stand for "no date" because no row expects that time.
        QCOMPARE(parsed.value_or(-1), expected);
    }

    void noteFollowsTheHttpDate()
    {
        ServerClock::note(QStringLiteral("Sun, 06 Nov 1994 08:49:37 GMT"));
        // The clock runs on after note(), so the result is compared within a second.
        QVERIFY(qAbs(ServerClock::nowMs() - nov6_1994) < 1000);
        QVERIFY(!ServerClock::hasHubReading());
    }

    void unparsableOrMissingDatesChangeNothing()
    {
        ServerClock::note(QStringLiteral("Sun, 06 Nov 1994 08:49:37 GMT"));
        // The offset is compared, not the time, because the time moves on between two calls.
        const auto before = ServerClock::offsetUs();
        ServerClock::note(QStringLiteral("not a date"));
        ServerClock::note(std::nullopt);
        QCOMPARE(ServerClock::offsetUs(), before);
    }

    void hubReadingTakesOverForGood()
    {
        ServerClock::noteMs(0);
        ServerClock::noteMs(-5);
        // Readings the clock cannot hold in microseconds are no readings.
        ServerClock::noteMs(9'300'000'000'000'000LL);
        // The reading above is 9.3e15 ms, or 9.3e18 µs, just past the signed 64-bit limit of about
        // 9.22e18; this one is far beyond it.
        ServerClock::noteMs(std::numeric_limits<std::int64_t>::max());
        QCOMPARE(ServerClock::offsetUs(), 0);
        QVERIFY(!ServerClock::hasHubReading());

        ServerClock::noteMs(localMs() + 5000);
        // The two clocks are read one after the other, hence the 10 ms of slack around 5000.
        const std::int64_t ahead = ServerClock::nowMs() - localMs();
        QVERIFY2(ahead >= 4990 && ahead <= 5010, QByteArray::number(qlonglong(ahead)));
        QVERIFY(ServerClock::hasHubReading());

        const auto offset = ServerClock::offsetUs();
        // This date lies decades back, so if it were still accepted the offset would change
        // unmistakably.
        ServerClock::note(QStringLiteral("Sun, 06 Nov 1994 08:49:37 GMT"));
        QCOMPARE(ServerClock::offsetUs(), offset);

        // Each hub reading replaces the last one, behind as well as ahead.
        ServerClock::noteMs(localMs() - 3000);
        const std::int64_t behind = localMs() - ServerClock::nowMs();
        QVERIFY2(behind >= 2990 && behind <= 3010, QByteArray::number(qlonglong(behind)));
    }

    void nowAgreesWithNowMs()
    {
        // With a minute's offset, a now() that returned plain local time would miss by 60000 ms,
        // far outside the 50 allowed.
        ServerClock::noteMs(localMs() + 60000);
        QVERIFY(qAbs(ServerClock::now().toMSecsSinceEpoch() - ServerClock::nowMs()) < 50);
    }
};

QB_TEST_GUILESS_MAIN(TestServerClock)
#include "test_server_clock.moc"
