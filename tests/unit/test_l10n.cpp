/*
 * Holds the English wording to fixed strings, mostly through one data table. messages_data() calls
 * the L10n functions itself while it builds the rows, so messages() has nothing to do but compare
 * two finished strings, and a failure is reported under the row's name. englishOnly() covers the
 * other half, the delegate: it accepts English with a region it has no separate text for, and it
 * refuses German both when asked and when told to load it.
 */
#include "l10n/l10n.h"
#include "l10n/l10n_delegate.h"
#include "test_main.h"

#include <QTest>

#include <functional>

class TestL10n : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messages_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // Takes the expected text as UTF-8 bytes because some rows hold characters outside ASCII,
        // such as the middle dot in "1 batch · 0 students". The name stays a plain C string, as
        // newRow() wants it.
        const auto row = [](const char *name, const QString &actual, const char *expected) {
            QTest::newRow(name) << actual << QString::fromUtf8(expected);
        };
        row("questions 0 has no zero form", L10n::questionsCount(0), "0 questions");
        row("questions 1", L10n::questionsCount(1), "1 question");
        row("questions 1000 without grouping", L10n::questionsCount(1000), "1000 questions");
        row("questions negative", L10n::questionsCount(-2), "-2 questions");
        // Runs have wording of their own for 0 and for 1, whereas the question count above uses
        // the plural for 0 and changes only at 1.
        row("runs 0", L10n::runsCount(0), "Not run yet");
        row("runs 1", L10n::runsCount(1), "Run once");
        row("runs 12", L10n::runsCount(12), "Run 12 times");
        row("sent again 0", L10n::sentAgain(0), "Everyone has joined");
        row("sent again 1", L10n::sentAgain(1), "Invite sent again to 1 student");
        row("sent again 3", L10n::sentAgain(3), "Invite sent again to 3 students");
        row("selected 1 batch 0 students", L10n::selectedSummary(1, 0), "1 batch · 0 students");
        row("selected 2 batches 1 student", L10n::selectedSummary(2, 1), "2 batches · 1 student");
        row("auto start 0 has no zero form", L10n::autoStartAfter(0), "By itself after 0 minutes");
        row("auto start 1", L10n::autoStartAfter(1), "By itself after 1 minute");
        // The two numbers differ so that swapped arguments show: joinedOf(20, 3) would read "20 of
        // 3 joined".
        row("joined first, invited second", L10n::joinedOf(3, 20), "3 of 20 joined");
        row("question number first", L10n::questionOf(2, 10), "Question 2 of 10");
        row("answered first", L10n::answeredOf(7, 25), "Answered 7 / 25");
        row("seconds left 1", L10n::secondsLeft(1), "1 second left");
        row("seconds left 0", L10n::secondsLeft(0), "0 seconds left");
        row("seconds left 5", L10n::secondsLeft(5), "5 seconds left");
        row("took part 1", L10n::tookPart(1), "1 took part");
        row("took part 5", L10n::tookPart(5), "5 took part");
        row("students 1", L10n::studentsCount(1), "1 student");
        row("whole course", L10n::wholeCourseSummary(QStringLiteral("Physics")), "All students of Physics");
        row("whole course hint",
            L10n::wholeCourseOptionHint(QStringLiteral("Physics")), "Everyone enrolled in Physics, in a batch or not");
        row("average", L10n::averageScore(QStringLiteral("87")), "Average 87%");
        row("correct percent", L10n::correctPercent(QStringLiteral("7.5")), "7.5% correct");
        row("auto next hint", L10n::autoNextHint(8), "After 8 seconds on the answer. After the last question, the results.");
        row("auto reveal in", L10n::autoRevealIn(QStringLiteral("0:05")), "Answer in 0:05");
        row("points", L10n::points(1200), "1200 pts");
        row("fastest", L10n::fastestValue(QStringLiteral("2.3")), "2.3 s per correct answer");
        row("streak", L10n::streakValue(4), "4 correct in a row");
        row("report saved",
            L10n::reportSaved(QStringLiteral("/home/t/Downloads/a.csv")), "Report saved: /home/t/Downloads/a.csv");
        // This text is read from an L10n object, not through the class like the rows above, so a
        // temporary one is made for it.
        row("empty hint keeps its quotes", L10n().liveTestsEmptyHint(),
            "Create a test with mode \"Live\" on the web admin and publish it. It shows up here.");
    }
    void messages()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void englishOnly()
    {
        // The region does not matter for support: English (India) is accepted although the loaded
        // catalogue calls itself plain "en".
        QVERIFY(L10nDelegate::isSupported(QLocale(QLocale::English, QLocale::India)));
        QCOMPARE(L10nDelegate::load(QLocale(QLocale::English))->localeName(), QStringLiteral("en"));
        QVERIFY(!L10nDelegate::isSupported(QLocale(QLocale::German)));
        try {
            L10nDelegate::load(QLocale(QLocale::German, QLocale::Germany));
            // Reached only when load() returns, so a German locale that loads without an exception
            // fails the test here.
            QFAIL("a German catalogue loaded");
        } catch (const std::runtime_error &failure) {
            // Only the start of the message is compared, up to the locale name de_DE; the words
            // after it may change without breaking the test.
            QVERIFY(QString::fromUtf8(failure.what())
                        .startsWith(QStringLiteral("L10n.delegate failed to load unsupported locale \"de_DE\"")));
        }
    }
};

QB_TEST_GUILESS_MAIN(TestL10n)
#include "test_l10n.moc"
