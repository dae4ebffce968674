/*
 * Checks the pure rules behind a question screen: grid layout, text size, meter and ring fill,
 * tile look, labels, and how a passage and a picture share the height. Most tests come in pairs,
 * where a _data slot fills a table and the slot of the same name runs once per row, fetching
 * columns by name. The rows sit on the edges of each rule, so the limits can be read back from
 * their numbers. The last tests measure real text with a font, so they check relations between
 * sizes as well as fixed results.
 */
#include "features/question/question_rules.h"
#include "features/question/text_fit.h"
#include "test_main.h"
#include "ui/tokens.h"
#include "ui/typography.h"

#include <QTest>

namespace {

// Leaves correctNumeric unset, so the result describes a question with options; without answers it
// stands for a reveal where nobody picked anything.
RevealInfo revealOf(const QStringList &correct, const QList<StudentAnswer> &answers = {})
{
    RevealInfo reveal;
    reveal.correctOptionIds = correct;
    reveal.answers = answers;
    return reveal;
}

// The tile and count tests look at option ids alone, so correct stays false even for a student who
// picked the right option.
StudentAnswer picked(const QString &name, const QStringList &options)
{
    return StudentAnswer{.name = name, .optionIds = options, .numeric = {}, .correct = false, .points = 0};
}

} // namespace

class TestQuestionRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The heights follow from a gap of 18 between rows and limits of 72 and 150. Four options in
    // 218 give (218 - 18) / 2 = 100, and five in 336 give (336 - 2 * 18) / 3 = 100.
    void grid_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<double>("area");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("rowHeight");
        // Zero rows must not lead to a division by zero; the height is then the upper limit of
        // 150.
        QTest::newRow("none") << 0 << 300.0 << 0 << 0 << 150.0;
        QTest::newRow("one, full width") << 1 << 300.0 << 1 << 1 << 150.0;
        QTest::newRow("two side by side") << 2 << 100.0 << 2 << 1 << 100.0;
        QTest::newRow("three, empty cell") << 3 << 318.0 << 2 << 2 << 150.0;
        QTest::newRow("four share the height") << 4 << 218.0 << 2 << 2 << 100.0;
        QTest::newRow("five, three rows") << 5 << 336.0 << 2 << 3 << 100.0;
        // The share would be (120 - 36) / 3 = 28, which is raised to 72, so the grid becomes
        // taller than its area. The next row reaches exactly 72 from 252.
        QTest::newRow("six in a low window stay 72") << 6 << 120.0 << 2 << 3 << 72.0;
        QTest::newRow("at the floor") << 6 << 252.0 << 2 << 3 << 72.0;
    }
    void grid()
    {
        QFETCH(int, options);
        QFETCH(double, area);
        QFETCH(int, columns);
        QCOMPARE(QuestionRules::gridColumns(options), columns);
        QFETCH(int, rows);
        QCOMPARE(QuestionRules::gridRows(options), rows);
        QFETCH(double, rowHeight);
        // Uses the expected row count, which the comparison above has just matched with gridRows,
        // so a failure here concerns the height alone.
        QCOMPARE(QuestionRules::rowHeight(area, rows), rowHeight);
    }

    void textSizeAtTheLongLine_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("size");
        QTest::newRow("short") << 12 << 44;
        // A length of 140 is the last to keep the large size; one more character drops it to 34.
        QTest::newRow("140") << 140 << 44;
        QTest::newRow("141") << 141 << 34;
    }
    void textSizeAtTheLongLine()
    {
        QFETCH(int, length);
        QFETCH(int, size);
        QCOMPARE(QuestionRules::questionTextSize(QString(length, u'x')), size);
    }

    // A given total wins even if it differs from the number of questions; only 0 makes the second
    // argument count.
    void shownTotalFallsBackToTheQuestions()
    {
        QCOMPARE(QuestionRules::shownTotal(12, 5), 12);
        QCOMPARE(QuestionRules::shownTotal(0, 5), 5);
    }

    void meter_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("countOf");
        QTest::addColumn<int>("joined");
        QTest::addColumn<int>("of");
        QTest::addColumn<double>("fill");
        QTest::newRow("of given") << 12 << 30 << 25 << 30 << 0.4;
        // With no total in the count, the joined students become the base: 5 of 20 fills 0.25. The
        // row below has 0 for both, and the fill must then be 0.0 instead of 0 / 0.
        QTest::newRow("of 0 falls back to joined") << 5 << 0 << 20 << 20 << 0.25;
        QTest::newRow("nobody at all") << 0 << 0 << 0 << 0 << 0.0;
        // Here 31 / 30 would overfill the bar, so the fill is held at 1.0 while the base stays 30.
        QTest::newRow("more than of stays full") << 31 << 30 << 30 << 30 << 1.0;
    }
    void meter()
    {
        QFETCH(int, count);
        QFETCH(int, countOf);
        QFETCH(int, joined);
        QFETCH(int, of);
        QCOMPARE(QuestionRules::meterOf(AnsweredCount{.count = count, .of = countOf, .questionId = {}}, joined), of);
        QFETCH(double, fill);
        QCOMPARE(QuestionRules::meterFill(count, of), fill);
    }

    void ring_data()
    {
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("done");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("tone");
        QTest::newRow("full") << qint64(20'000) << 20'000 << false << 1.0 << int(QuestionRules::Calm);
        QTest::newRow("half") << qint64(10'000) << 20'000 << false << 0.5 << int(QuestionRules::Calm);
        // One millisecond separates this row from the next. With (remaining + 999) / 1000, 5001 ms
        // counts as 6 seconds and stays calm, while 5000 ms counts as 5 and hurries.
        QTest::newRow("six seconds calm") << qint64(5'001) << 20'000 << false << 0.25005 << int(QuestionRules::Calm);
        QTest::newRow("five seconds hurry") << qint64(5'000) << 20'000 << false << 0.25 << int(QuestionRules::Hurry);
        // A limit of 0 gives an empty ring without dividing by it, yet the tone still follows the
        // 8 seconds left.
        QTest::newRow("zero limit counts around an empty ring") << qint64(8'000) << 0 << false << 0.0 << int(QuestionRules::Calm);
        QTest::newRow("late deadline clamps") << qint64(30'000) << 20'000 << false << 1.0 << int(QuestionRules::Calm);
        // Zero seconds would also be within the hurry range, so this row shows that the done flag
        // takes precedence.
        QTest::newRow("done") << qint64(0) << 20'000 << true << 0.0 << int(QuestionRules::Done);
    }
    void ring()
    {
        QFETCH(qint64, remaining);
        QFETCH(int, limit);
        QFETCH(bool, done);
        QFETCH(double, fraction);
        QFETCH(int, tone);
        QCOMPARE(QuestionRules::ringFraction(remaining, limit), fraction);
        // Rounds up to whole seconds, so the tone changes only when the displayed style of count
        // reaches 5, not while 5.001 seconds remain.
        QCOMPARE(int(QuestionRules::ringTone(done, int((remaining + 999) / 1000))), tone);
    }

    // Asha picked a and b, Ben picked b, and only b is correct. That one reveal gives a correct
    // tile, a wrong tile and an option nobody picked.
    void tilesAndCounts()
    {
        const RevealInfo reveal = revealOf({QStringLiteral("b")},
                                            {picked(QStringLiteral("Asha"), {QStringLiteral("a"), QStringLiteral("b")}),
                                                                   picked(QStringLiteral("Ben"), {QStringLiteral("b")})});
        QCOMPARE(QuestionRules::tileLook(false, reveal, QStringLiteral("b")), QuestionRules::Plain);
        QCOMPARE(QuestionRules::tileLook(true, reveal, QStringLiteral("b")), QuestionRules::Correct);
        QCOMPARE(QuestionRules::tileLook(true, reveal, QStringLiteral("a")), QuestionRules::Wrong);
        // Index 7 takes the colour of entry 1, so the option colours repeat for high indexes.
        // Correct and wrong tiles use their own colour whatever the index.
        QCOMPARE(QuestionRules::tileFill(QuestionRules::Plain, 7), QColor::fromRgba(Tokens::optionColors[1]));
        QCOMPARE(QuestionRules::tileFill(QuestionRules::Correct, 7), QColor::fromRgba(Tokens::correct));
        QCOMPARE(QuestionRules::tileFill(QuestionRules::Wrong, 0), QColor::fromRgba(Tokens::stagePanel));
        QCOMPARE(QuestionRules::pickedCount(reveal, QStringLiteral("b")), 2);
        QCOMPARE(QuestionRules::pickedCount(reveal, QStringLiteral("c")), 0);
        // The letter comes from the zero-based index, so 1 is B. The picked count and the verdict
        // are added here, but a plain tile with 0 picks ends after its text.
        QCOMPARE(QuestionRules::optionName(1, QStringLiteral("Gravity"), QuestionRules::Correct, 2),
                                           QStringLiteral("B, Gravity, 2 picked, correct"));
        QCOMPARE(QuestionRules::optionName(0, QStringLiteral("Friction"), QuestionRules::Plain, 0),
                                           QStringLiteral("A, Friction"));
    }

    void numericLine_data()
    {
        QTest::addColumn<bool>("revealed");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("line");
        // The value is present but must not leak into the line before the reveal.
        QTest::newRow("before the reveal") << false << true << 7.0 << "Students type a number";
        QTest::newRow("revealed without a value") << true << false << 0.0 << "Reveal answer";
        QTest::newRow("whole") << true << true << 42.0 << "Correct answer: 42";
        QTest::newRow("negative whole") << true << true << -3.0 << "Correct answer: -3";
        // In doubles 0.1 + 0.2 is not exactly 0.3. The line shows the fewest digits that read back
        // as the same value, and whole numbers such as 42 carry no decimal point.
        QTest::newRow("shortest decimal") << true << true << 0.1 + 0.2 << "Correct answer: 0.30000000000000004";
        QTest::newRow("plain decimal") << true << true << 2.5 << "Correct answer: 2.5";
    }
    void numericLine()
    {
        QFETCH(bool, revealed);
        QFETCH(bool, hasValue);
        QFETCH(double, value);
        RevealInfo reveal;
        // Leaving the field unset is what separates "no value" from a real answer of 0.
        if (hasValue)
            reveal.correctNumeric = value;
        QTEST(QuestionRules::numericLine(revealed, reveal), "line");
    }

    void whoAnsweredNeedsRoom_data()
    {
        QTest::addColumn<bool>("revealed");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("shows");
        QTest::newRow("1099") << true << 1099.0 << false;
        QTest::newRow("1100") << true << 1100.0 << true;
        QTest::newRow("wide, before the reveal") << false << 1440.0 << false;
    }
    void whoAnsweredNeedsRoom()
    {
        QFETCH(bool, revealed);
        QFETCH(double, width);
        QTEST(QuestionRules::showsWhoAnswered(revealed, width), "shows");
        // The panel takes 0.34 of the width, 1100 * 0.34 = 374, up to 520; at 1920 the share would
        // be 652.8.
        QCOMPARE(QuestionRules::whoAnsweredWidth(1100), 374.0);
        QCOMPARE(QuestionRules::whoAnsweredWidth(1920), 520.0);
    }

    // Pictures keep their proportions and are never enlarged in these rows. A 1040 by 200 picture
    // is halved to meet the width limit of 520, and a 300 by 840 one is halved to meet a box of
    // 420.
    void picture_data()
    {
        QTest::addColumn<double>("givenHeight");
        QTest::addColumn<QSizeF>("natural");
        QTest::addColumn<QSizeF>("shown");
        QTest::newRow("small stays small") << 900.0 << QSizeF(200, 100) << QSizeF(200, 100);
        QTest::newRow("wide scaled to 520") << 900.0 << QSizeF(1040, 200) << QSizeF(520, 100);
        QTest::newRow("tall scaled to the box") << 1000.0 << QSizeF(300, 840) << QSizeF(150, 420);
        QTest::newRow("low view keeps 120") << 100.0 << QSizeF(240, 240) << QSizeF(120, 120);
        // A picture without a size yields a default QSizeF, which is invalid (-1 by -1) and so
        // differs from the 0 by 0 input.
        QTest::newRow("not loaded") << 900.0 << QSizeF(0, 0) << QSizeF();
    }
    void picture()
    {
        QFETCH(double, givenHeight);
        QFETCH(QSizeF, natural);
        const double box = QuestionRules::pictureMaxHeight(givenHeight);
        QTEST(QuestionRules::pictureSize(natural.width(), natural.height(), box), "shown");
    }

    // The passage and the picture take their shares of the view's height while the body has
    // the room; in a low window they shrink to it, and go only where too little would show.
    void passageAndPictureShareTheBody_data()
    {
        // The picture wants 0.3 of the view, held between 120 and 420, then cut to the room. At
        // 640 it wants 192, so a room of 110 gives 110. The passage wants its own height, at most
        // 0.22 of the view.
        QTest::addColumn<double>("wanted");
        QTest::addColumn<double>("viewHeight");
        QTest::addColumn<double>("room");
        QTest::addColumn<double>("passage");
        QTest::addColumn<double>("picture");
        QTest::newRow("short passage, tall view") << 90.0 << 900.0 << 600.0 << 90.0 << 270.0;
        QTest::newRow("long passage stops at 0.22 of the view") << 500.0 << 1000.0 << 700.0 << 220.0 << 300.0;
        QTest::newRow("picture at least 120 while there is room") << 90.0 << 300.0 << 400.0 << 66.0 << 120.0;
        QTest::newRow("picture at most 420") << 90.0 << 2000.0 << 900.0 << 90.0 << 420.0;
        QTest::newRow("a low window shrinks both") << 160.0 << 640.0 << 110.0 << 110.0 << 110.0;
        // The picture disappears below 96, so 95 gives 0.0 and the next row's 96 is still shown.
        // The passage has a lower floor and keeps the 95.
        QTest::newRow("floors") << 160.0 << 640.0 << 95.0 << 95.0 << 0.0;
        QTest::newRow("just above the floors") << 160.0 << 640.0 << 96.0 << 96.0 << 96.0;
        QTest::newRow("no room") << 160.0 << 640.0 << -10.0 << 0.0 << 0.0;
        // A passage shorter than the floor of 60 is shown when it fits whole, as 50 does here; in
        // the next row only 40 is free, so it goes.
        QTest::newRow("one line, under the floor but whole") << 50.0 << 1080.0 << 500.0 << 50.0 << 324.0;
        QTest::newRow("one line, cut") << 50.0 << 1080.0 << 40.0 << 0.0 << 0.0;
    }
    void passageAndPictureShareTheBody()
    {
        QFETCH(double, wanted);
        QFETCH(double, viewHeight);
        QFETCH(double, room);
        // The last argument is the passage's floor: a passage that would be cut to less than this
        // is dropped.
        QTEST(QuestionRules::passageHeight(wanted, viewHeight, room, 60), "passage");
        QTEST(QuestionRules::pictureHeight(viewHeight, room), "picture");
    }

    // A long text takes a smaller size instead of being cut; a short one keeps the largest.
    void textFitsItsBox()
    {
        const QFont font = Typography::style(Typography::Role::HeadlineMedium, 1).font;
        const QString shortText = QStringLiteral("Gravity");
        const QString longText = QString(QStringLiteral("The Moon keeps falling towards the Earth ")).repeated(4);
        QCOMPARE(TextFit::largestSize({shortText}, font, 400, 80, 30, 18), 30);
        // One size must serve both texts, so the long one decides and the short one shrinks with
        // it.
        const int fitted = TextFit::largestSize({shortText, longText}, font, 400, 150, 30, 18);
        QVERIFY(fitted < 30 && fitted > 18);
        QVERIFY(TextFit::wrappedHeight(longText, font, fitted, 400) <= 150);
        // Together with the line above, this proves the size is the largest that fits: one step
        // more overflows the 150. It needs a result strictly between the limits, which is checked
        // first.
        QVERIFY(TextFit::wrappedHeight(longText, font, fitted + 1, 400) > 150);
        // Nothing fits: the floor, and the view's check reports what is cut.
        QCOMPARE(TextFit::largestSize({longText}, font, 100, 20, 30, 18), 18);
        // A width of 0, as before a layout has happened, gives the floor size even for a short
        // text.
        QCOMPARE(TextFit::largestSize({shortText}, font, 0, 80, 30, 18), 18);
    }

    // Only questions whose way of answering is not plain from the options get a hint; single
    // choice and true or false share NoHint.
    void hints()
    {
        QCOMPARE(QuestionRules::hintOf(QuestionType::Multi), QuestionRules::MultiHint);
        QCOMPARE(QuestionRules::hintOf(QuestionType::Numeric), QuestionRules::NumericHint);
        QCOMPARE(QuestionRules::hintOf(QuestionType::Single), QuestionRules::NoHint);
        QCOMPARE(QuestionRules::hintOf(QuestionType::TrueFalse), QuestionRules::NoHint);
    }
};

// Measuring text with QFont needs a GUI application object. The .moc include has to follow the
// class, because a Q_OBJECT class declared in a .cpp file gets its meta-object code that way.
QB_TEST_MAIN(TestQuestionRules)
#include "test_question_rules.moc"
