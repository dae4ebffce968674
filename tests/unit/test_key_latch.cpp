/*
 * Checks how KeyLatch tells a new press of a key from the repeats made while it is held. A row is
 * a short script of key events, which the test plays in order into one latch, collecting the
 * answer to each press. The latch keeps its state between events, so the order and the times in a
 * row matter.
 */
#include "features/stage/key_latch.h"
#include "test_main.h"

#include <QTest>

// Key events as a hand and a platform make them, in a line: "P" a press, "R" a release, "p"
// and "r" the same flagged as auto-repeat; then the key (d PageDown, s S) and "@" the time in
// ms. Each press answers 1 (a press of a released key) or 0.
class TestKeyLatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPressCountsOnlyAfterItsKeyWasReleased_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("answers");
        QTest::newRow("pressed and released twice") << "Pd@0 Rd@90 Pd@180 Rd@260"
                                                    << "11";
        QTest::newRow("repeats flagged by the platform") << "Pd@0 pd@500 pd@533 pd@566 Rd@600"
                                                         << "1000";
        // Without a release in between, a further press is a repeat even if nothing flags it.
        QTest::newRow("repeats as plain presses") << "Pd@0 Pd@500 Pd@533 Pd@566 Rd@600 Pd@900"
                                                  << "10001";
        QTest::newRow("repeats as release and press at one time") << "Pd@0 Rd@500 Pd@500 Rd@533 Pd@533 Rd@2000 Pd@2300"
                                                                  << "1001";
        // A release followed by a press 1 or 2 ms later is still a repeat, while the 40 ms gap in
        // "a quick double press" makes a new press.
        QTest::newRow("repeat pairs a millisecond apart") << "Pd@0 Rd@500 Pd@501 Rd@533 Pd@535"
                                                          << "100";
        QTest::newRow("repeat pairs flagged on both events") << "Pd@0 rd@500 pd@500 rd@533 pd@533 Rd@700"
                                                             << "100";
        // A flagged release does not free the key: the press at 500 answers 0, and the one at 900
        // counts thanks to the plain release at 700.
        QTest::newRow("a release flagged, its press not") << "Pd@0 rd@500 Pd@500 Rd@700 Pd@900"
                                                          << "101";
        // The same key at the same time is one event delivered twice, and it gets the same answer
        // both times.
        QTest::newRow("the same press seen twice") << "Pd@0 Pd@0 Rd@100 Pd@200 Pd@200"
                                                   << "1111";
        QTest::newRow("a repeat seen twice") << "Pd@0 Pd@500 Pd@500"
                                             << "100";
        // Keys are tracked apart: S counts twice while PageDown stays held.
        QTest::newRow("another key while one is held") << "Pd@0 Ps@300 pd@500 Rs@400 Ps@600 Rd@700"
                                                       << "1101";
        QTest::newRow("a quick double press") << "Pd@0 Rd@40 Pd@80"
                                              << "11";
        // A flagged repeat marks the key as held even with no press before it, so the press at 33
        // does not count.
        QTest::newRow("a repeat before any press") << "pd@0 Pd@33 Rd@100 Pd@200"
                                                   << "001";
    }
    void aPressCountsOnlyAfterItsKeyWasReleased()
    {
        QFETCH(QString, events);
        QFETCH(QString, answers);
        KeyLatch latch;
        QString answered;
        for (const QString &event : events.split(QLatin1Char(' '))) {
            const QChar kind = event.at(0);
            const int key = event.at(1) == QLatin1Char('d') ? Qt::Key_PageDown : Qt::Key_S;
            // Skips the kind, the key and the "@": "Pd@500" gives 500.
            const qint64 at = event.mid(3).toLongLong();
            const bool repeat = kind.isLower();
            if (kind.toUpper() == QLatin1Char('P'))
                answered += latch.press(key, at, repeat) ? QLatin1Char('1') : QLatin1Char('0');
            else
                latch.release(key, at, repeat);
        }
        // Releases add nothing to the answers, so the expected text has one digit per press.
        QCOMPARE(answered, answers);
    }

    void aKeyLetGoElsewhereIsForgotten()
    {
        KeyLatch latch;
        QVERIFY(latch.press(Qt::Key_PageDown, 0, false));
        // Stands for a release that went unseen. Without it the key would still be held, and the
        // press at 5000 would be refused as a repeat.
        latch.clear();
        QVERIFY(latch.press(Qt::Key_PageDown, 5'000, false));
    }
};

QB_TEST_GUILESS_MAIN(TestKeyLatch)
#include "test_key_latch.moc"
