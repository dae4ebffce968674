/*
 * Drives a countdown on a hand-set clock: the slots change `now` and call fire() themselves in
 * place of the timer, so nothing waits for real time. What is left is the deadline minus `now`,
 * never below zero, and seconds are rounded up from it. The final seconds are announced by a
 * signal, which a spy records.
 */
#include "test_main.h"
#include "ui/server_countdown.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <limits>

class TestServerCountdown : public QObject
{
    Q_OBJECT

    qint64 now = 1'000'000;

    // The lambda reads the member on each call, so changing `now` moves time for a countdown
    // already attached. The countdown must not outlive this object.
    void attach(ServerCountdown &countdown)
    {
        countdown.setClock([this] { return now; });
    }

    // Counts question "q1" down to `deadlineFromNow`, the last five seconds heard.
    void startQuestion(ServerCountdown &countdown, qint64 deadlineFromNow)
    {
        // The clock goes in before the deadline, because the deadline is a time on that clock.
        attach(countdown);
        countdown.setFinalSeconds(5);
        countdown.setKey(QStringLiteral("q1"));
        countdown.setDeadline(now + deadlineFromNow);
    }

    static QList<int> secondsHeard(const QSignalSpy &heard)
    {
        QList<int> seconds;
        for (const auto &arguments : heard)
            seconds << arguments.at(0).toInt();
        return seconds;
    }

private Q_SLOTS:
    // Slots advance the shared clock, so it is set back before each one and before each data row.
    void init() { now = 1'000'000; }

    // The timer fires five times a second; each of the last seconds is heard once.
    void finalSecondsOnceEach()
    {
        ServerCountdown countdown;
        startQuestion(countdown, 7'000);
        QSignalSpy heard(&countdown, &ServerCountdown::finalSecond);
        QCOMPARE(countdown.seconds(), 7);
        // The deadline is 1'007'000, so the loop runs a second past it and also shows that zero is
        // not announced. Second 5 is due at 1'002'000, when 5000 ms are left.
        for (; now <= 1'008'000; now += 200)
            countdown.fire();
        QCOMPARE(secondsHeard(heard), (QList<int>{5, 4, 3, 2, 1}));
        QVERIFY(countdown.done());
        QVERIFY(!countdown.isTiming());
    }

    // The server clock follows each push; one read late steps it back. Within a question the
    // ring never fills up again and no final second ticks twice.
    void aClockSteppingBackNeitherRaisesTheRingNorTicksTwice()
    {
        ServerCountdown countdown;
        startQuestion(countdown, 6'000);
        QSignalSpy heard(&countdown, &ServerCountdown::finalSecond);
        QList<qint64> shown;
        // The deadline is 6000 ms away and the steps add up to exactly that. After the first two,
        // 3800 ms are left; the step of -700 would make it 4500, but what is shown may not rise
        // above 3800. The step of -900 does the same later, from 3100 back to 4000.
        for (const qint64 step : {1'200, 1'000, -700, 400, 1'000, -900, 1'000, 1'000, 1'000, 1'000}) {
            now += step;
            countdown.fire();
            shown << countdown.remainingMs();
        }
        // Read from the back, the values must ascend, so what is shown never grows; equal
        // neighbours are allowed, as when the clock has stepped back.
        QVERIFY(std::is_sorted(shown.rbegin(), shown.rend()));
        QCOMPARE(secondsHeard(heard), (QList<int>{5, 4, 3, 2, 1}));
        QVERIFY(countdown.done());
    }

    void remainingOnTheServerClock_data()
    {
        QTest::addColumn<qint64>("deadlineFromNow");
        QTest::addColumn<bool>("running");
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("done");

        // Seconds round up: 4001 ms shows 5, and the single millisecond in the next row still
        // shows 1.
        QTest::newRow("counting") << qint64(4'001) << true << qint64(4'001) << 5 << false;
        QTest::newRow("one millisecond left") << qint64(1) << true << qint64(1) << 1 << false;
        QTest::newRow("past") << qint64(-300) << true << qint64(0) << 0 << true;
        // Being stopped overrides the deadline: 9000 ms lie ahead, yet nothing remains and the
        // countdown is done.
        QTest::newRow("stopped") << qint64(9'000) << false << qint64(0) << 0 << true;
    }

    void remainingOnTheServerClock()
    {
        QFETCH(qint64, deadlineFromNow);
        QFETCH(bool, running);
        QFETCH(qint64, remaining);
        QFETCH(int, seconds);
        QFETCH(bool, done);
        ServerCountdown countdown;
        attach(countdown);
        countdown.setRunning(running);
        countdown.setDeadline(now + deadlineFromNow);
        QCOMPARE(countdown.remainingMs(), remaining);
        QCOMPARE(countdown.seconds(), seconds);
        QCOMPARE(countdown.done(), done);
        QCOMPARE(countdown.isTiming(), !done);
    }

    void noDeadlineIsDoneWithoutTiming()
    {
        ServerCountdown countdown;
        attach(countdown);
        // Zero means that there is no deadline, not a time long past.
        countdown.setDeadline(0);
        QVERIFY(countdown.done());
        QVERIFY(!countdown.isTiming());
        countdown.setDeadline(std::numeric_limits<qint64>::max());
        // A far deadline is capped at 2^31 ms, about 24.8 days.
        QCOMPARE(countdown.remainingMs(), qint64(1) << 31);
    }

    // Stopping shows the end at once; a new question counts its final seconds again.
    void stopAndNewKey()
    {
        ServerCountdown countdown;
        startQuestion(countdown, 3'000);
        QSignalSpy heard(&countdown, &ServerCountdown::finalSecond);
        countdown.fire();
        countdown.setRunning(false);
        QVERIFY(countdown.done());
        QVERIFY(!countdown.isTiming());

        countdown.setRunning(true);
        // Neither the clock nor the deadline has moved, so second 3 can be heard again only
        // because the key is new.
        countdown.setKey(QStringLiteral("q2"));
        countdown.fire();
        QCOMPARE(heard.size(), 2);
        QCOMPARE(heard.at(1).at(0).toInt(), 3);
    }
};

QB_TEST_GUILESS_MAIN(TestServerCountdown)
#include "test_server_countdown.moc"
