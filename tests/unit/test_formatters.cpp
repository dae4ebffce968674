/*
 * Pins the exact text, icons and colours that the interface shows for percentages, times, names,
 * session states and badges. The Formatters functions are called with plain C++ values, while the
 * Format ones take the looser types a view hands over, such as an int status or a QVariant. Most
 * of the rows sit on a boundary where the output changes its form, so a changed limit or rounding
 * rule shows up as a failed row. Times are fixed values and the current time is passed in, which
 * keeps the results independent of the day the test runs.
 */
#include "api/live_test_models.h"
#include "test_main.h"
#include "ui/format.h"
#include "ui/formatters.h"

#include <QTest>

using Formatters::initials;

class TestFormatters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void percent_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Values from 10 up are rounded to a whole number, so 87.5 becomes 88, while 7.46 below
        // keeps one decimal and becomes 7.5.
        QTest::newRow("whole above 10, half up") << 87.5 << "88";
        QTest::newRow("exactly 10") << 10.0 << "10";
        // Exact zero is written without a decimal, unlike 0.04 below, which rounds to "0.0".
        QTest::newRow("exactly 0") << 0.0 << "0";
        QTest::newRow("100") << 100.0 << "100";
        QTest::newRow("one decimal below 10") << 7.46 << "7.5";
        // The form is chosen from the value before rounding: 9.96 is below 10, so it keeps its
        // decimal and reads "10.0", not "10".
        QTest::newRow("9.96 stays one decimal") << 9.96 << "10.0";
        QTest::newRow("small") << 0.4 << "0.4";
        QTest::newRow("tiny rounds to 0.0") << 0.04 << "0.0";
    }
    void percent()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(Formatters::percent(value), expected);
    }
    void percentOfNone()
    {
        QCOMPARE(Formatters::percent(std::nullopt), QStringLiteral("\u2013"));
        // NaN has to be caught explicitly, or it would be printed as text; it shares the en dash
        // with a missing value.
        QCOMPARE(Formatters::percent(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("\u2013"));
    }

    void relativeTime_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        // The type matters: Qt Test requires a streamed value to have exactly the column's type,
        // which is also why the bare 59 below is wrapped in qint64.
        constexpr qint64 minute = 60, hour = 3600, day = 86400;
        QTest::newRow("59 s") << qint64(59) << "just now";
        // A negative age, here three hours ahead of now, counts as just now.
        QTest::newRow("future") << qint64(-3 * hour) << "just now";
        QTest::newRow("60 s") << minute << "1 min ago";
        // Units are cut off, not rounded: 3599 seconds are 59 full minutes.
        QTest::newRow("59 min 59 s") << 59 * minute + 59 << "59 min ago";
        QTest::newRow("60 min") << hour << "1 h ago";
        QTest::newRow("23 h 59 min") << 23 * hour + 59 * minute << "23 h ago";
        QTest::newRow("24 h") << day << "yesterday";
        // Yesterday means 24 to 48 hours ago and not the calendar day. 47 hours before noon on 8
        // March is 13:00 on 6 March, yet it still reads "yesterday".
        QTest::newRow("47 h") << 47 * hour << "yesterday";
        QTest::newRow("48 h") << 2 * day << "2 days ago";
        QTest::newRow("6 days 23 h") << 6 * day + 23 * hour << "6 days ago";
        // Seven days before the fixed 8 March is 1 March, and the date is given without its year.
        QTest::newRow("7 days shows the date") << 7 * day << "1 Mar";
    }
    void relativeTime()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        const QDateTime now(QDate(2025, 3, 8), QTime(12, 0));
        QCOMPARE(Formatters::relativeTime(now.addSecs(-secondsAgo), now), expected);
    }

    void dateTime_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("afternoon") << QDateTime(QDate(2025, 3, 7), QTime(15, 5)) << "7 Mar 2025, 3:05 PM";
        // On the 12-hour clock the hour 0 is written as 12 AM, and in the next row 12 stays 12 PM.
        QTest::newRow("just after midnight") << QDateTime(QDate(2024, 12, 25), QTime(0, 30)) << "25 Dec 2024, 12:30 AM";
        QTest::newRow("noon") << QDateTime(QDate(2025, 10, 1), QTime(12, 0)) << "1 Oct 2025, 12:00 PM";
    }
    void dateTime()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, expected);
        QCOMPARE(Formatters::dateTime(time), expected);
    }

    void seconds_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2300") << qint64(2300) << "2.3";
        QTest::newRow("0") << qint64(0) << "0.0";
        // As with percent, the limit is applied before rounding: 9999 ms is under 10 seconds and
        // gives "10.0", 10000 ms gives "10".
        QTest::newRow("9999") << qint64(9999) << "10.0";
        QTest::newRow("10000") << qint64(10000) << "10";
        QTest::newRow("12600") << qint64(12600) << "13";
        // Rounding half to even would give 12 here.
        QTest::newRow("12500 half away from zero") << qint64(12500) << "13";
    }
    void seconds()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, expected);
        QCOMPARE(Formatters::seconds(ms), expected);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two words") << "ada lovelace"
                                   << "AL";
        QTest::newRow("one word") << "mia"
                                  << "M";
        QTest::newRow("first and last of three") << "Jo van Dijk"
                                                 << "JD";
        // The first and last words count and the ones between are ignored, so a single word gives
        // a single letter.
        QTest::newRow("ann marie smith") << "ann marie smith"
                                         << "AS";
        QTest::newRow("bo") << "bo"
                            << "B";
        // A question mark stands in when there is no letter to take; white space alone counts as
        // empty too.
        QTest::newRow("empty") << ""
                               << "?";
        QTest::newRow("white space only") << " \t\n "
                                          << "?";
        QTest::newRow("runs of white space") << "  ada \t  lovelace  "
                                             << "AL";
        // This letter takes two UTF-16 units in a QString, so taking the first QChar would leave
        // half a character.
        QTest::newRow("letter outside the BMP kept whole") << QStringLiteral("\U0001D49C x") << QStringLiteral("\U0001D49CX");
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // Qualified because the slot named initials hides the function inside this class.
        QCOMPARE(Formatters::initials(name), expected);
    }

    void statusAndBadgeLooks_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QRgb>("color");
        QTest::newRow("lobby") << int(SessionStatus::Lobby) << "In lobby"
                               << "groups" << QRgb(0xFF1B9BC0);
        QTest::newRow("running") << int(SessionStatus::Running) << "Running"
                                 << "play_circle" << QRgb(0xFFFF7E6B);
        QTest::newRow("finished") << int(SessionStatus::Finished) << "Finished"
                                  << "check_circle" << QRgb(0xFF17795C);
        QTest::newRow("cancelled") << int(SessionStatus::Cancelled) << "Cancelled"
                                   << "cancel" << QRgb(0xFF6D6A7B);
    }
    void statusAndBadgeLooks()
    {
        QFETCH(int, status);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QFETCH(QRgb, color);
        QCOMPARE(Format::statusLabel(status), label);
        QCOMPARE(Format::statusIcon(status), icon);
        // rgba() keeps the alpha byte, so the FF at the front of the expected value is compared as
        // well; rgb() would report any colour as opaque.
        QCOMPARE(Format::statusColor(status).rgba(), color);
    }

    void badges()
    {
        QCOMPARE(Format::badgeLabel(LiveBadge::Gold), QStringLiteral("Gold"));
        QCOMPARE(Format::badgeLabel(LiveBadge::Silver), QStringLiteral("Silver"));
        QCOMPARE(Format::badgeLabel(LiveBadge::Bronze), QStringLiteral("Bronze"));
        // No badge means an empty label, yet it still has a colour of its own, checked on the next
        // line.
        QCOMPARE(Format::badgeLabel(LiveBadge::None), QString());
        QCOMPARE(Format::badgeColor(LiveBadge::None).rgba(), QRgb(0xFFA19EB3));
        QCOMPARE(Format::badgeColor(LiveBadge::Gold).rgba(), QRgb(0xFFF5C542));
    }

    void percentFromViews()
    {
        // QML's undefined arrives as an invalid QVariant and its null as one holding nullptr. A
        // plain conversion to double would make both 0 and show "0" for a value that is absent.
        QCOMPARE(Format::percent(QVariant()), QStringLiteral("\u2013"));
        QCOMPARE(Format::percent(QVariant::fromValue(nullptr)), QStringLiteral("\u2013"));
        QCOMPARE(Format::percent(87.5), QStringLiteral("88"));
    }
};

QB_TEST_GUILESS_MAIN(TestFormatters)
#include "test_formatters.moc"
