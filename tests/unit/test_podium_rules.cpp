/*
 * Pins the arithmetic behind the results show: the podium's columns, block heights and shrinking,
 * the list of lower places, the confetti, and the leaderboard, bar and award rules. The functions
 * under test are called directly with plain numbers, without any window, and most tests take their
 * cases from a data table. The cases sit on or next to the limits where a rule changes, so moving
 * a limit even slightly makes a named row fail.
 */
#include "features/resultkit/result_rules.h"
#include "features/show/confetti.h"
#include "features/show/podium_rules.h"
#include "test_main.h"

#include <QTest>

namespace {

// Sets the two fields the award texts are tested with and leaves the rest of Award at its
// defaults.
Award awardOf(const QString &name, qint64 value)
{
    Award award;
    award.name = name;
    award.value = value;
    return award;
}

} // namespace

class TestPodiumRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Left to right, by list position; the lowest place rises first.
    void columns_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QList<int>>("places");
        QTest::addColumn<QList<int>>("raisedAt"); // podium shown at which each column stands

        QTest::newRow("one: the winner alone") << 1 << QList<int>{1} << QList<int>{1};
        QTest::newRow("two: no bronze") << 2 << QList<int>{2, 1} << QList<int>{1, 2};
        // Bronze stands from step 1, silver from step 2 and the winner from step 3, so the list
        // reads {2, 3, 1} in column order. With only two entries silver starts at step 1 and the
        // winner follows at step 2.
        QTest::newRow("three") << 3 << QList<int>{2, 1, 3} << QList<int>{2, 3, 1};
        QTest::newRow("more stand on three") << 7 << QList<int>{2, 1, 3} << QList<int>{2, 3, 1};
    }
    void columns()
    {
        QFETCH(int, entries);
        QFETCH(QList<int>, places);
        QFETCH(QList<int>, raisedAt);

        const QVariantList columns = PodiumRules::columns(entries);
        QCOMPARE(columns.size(), places.size());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const int place = columns[i].toMap().value(QStringLiteral("place")).toInt();
            QCOMPARE(place, places[i]);
            // Looks at both sides of the limit: one step earlier the column must still be down,
            // and at its own step it must be up.
            QVERIFY(!PodiumRules::raised(place, entries, raisedAt[i] - 1));
            QVERIFY(PodiumRules::raised(place, entries, raisedAt[i]));
        }
    }

    void blocks_data()
    {
        QTest::addColumn<qreal>("share");
        QTest::addColumn<qreal>("available");
        QTest::addColumn<bool>("raised");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<bool>("number");

        // A sunk block has height 0 whatever its share; raised, the same input gives 0.48 × 500 =
        // 240.
        QTest::newRow("sunk") << 0.48 << 500.0 << false << 0.0 << false;
        QTest::newRow("gold") << 0.48 << 500.0 << true << 240.0 << true;
        // The share alone would give 0.24 × 100 = 24, so the minimum of 44 takes over, and a block
        // that low carries no number.
        QTest::newRow("low area keeps 44") << 0.24 << 100.0 << true << 44.0 << false;
        // The limit of 70 is exclusive: 0.5 × 140 = 70 hides the number, and 0.5 × 141 = 70.5 in
        // the next row shows it.
        QTest::newRow("70 shows no number") << 0.5 << 140.0 << true << 70.0 << false;
        QTest::newRow("just above 70") << 0.5 << 141.0 << true << 70.5 << true;
    }
    void blocks()
    {
        QFETCH(qreal, share);
        QFETCH(qreal, available);
        QFETCH(bool, raised);
        QFETCH(qreal, height);
        QFETCH(bool, number);

        const qreal block = PodiumRules::blockHeight(share, available, raised);
        QCOMPARE(block, height);
        // Passes on the height just computed, not the expected one, so the two functions are
        // tested as a chain.
        QCOMPARE(PodiumRules::showsNumber(raised, block), number);
    }

    void blockArea_data()
    {
        QTest::addColumn<qreal>("podium");
        QTest::addColumn<qreal>("figure");
        QTest::addColumn<qreal>("area");
        QTest::addColumn<qreal>("scale");
        // 0.48 × 600 + 12 + 220 = 520 is below 600, so the blocks may use the whole height and the
        // figure keeps its full size.
        QTest::newRow("room to spare") << 600.0 << 220.0 << 600.0 << 1.0;
        // 0.48 × 150 + 12 + 216 = 300: the winner's figure just fits.
        QTest::newRow("lowered to fit") << 300.0 << 216.0 << 150.0 << 1.0;
        // Flat blocks of 44 leave 230 − 44 − 12 = 174 of 218 for the figures.
        QTest::newRow("blocks at their floor") << 230.0 << 218.0 << 0.0 << 174.0 / 218.0;
        // A figure height of 0 must leave the whole 280 to the blocks and give a scale of 1,
        // though the scale is otherwise a division by that height.
        QTest::newRow("no figure yet") << 280.0 << 0.0 << 280.0 << 1.0;
    }
    void blockArea()
    {
        QFETCH(qreal, podium);
        QFETCH(qreal, figure);
        QFETCH(qreal, area);
        QFETCH(qreal, scale);
        QCOMPARE(PodiumRules::blockArea(podium, figure), area);
        QCOMPARE(PodiumRules::figureScale(podium, figure), scale);
    }

    // Crown and avatar shrink first, so that names keep their size and the winner's block
    // its number; they never vanish.
    void decorationShrinksFirst_data()
    {
        QTest::addColumn<qreal>("podium");
        QTest::addColumn<qreal>("text");
        QTest::addColumn<qreal>("scale");
        // With text of 70 the fixed parts take 192, so 408 remain for a decoration of 144, and the
        // scale is capped at 1.
        QTest::newRow("tall panel") << 600.0 << 70.0 << 1.0;
        // 12 + 110 + 70 + 144 × 0.5 = 264.
        QTest::newRow("half size") << 264.0 << 70.0 << 0.5;
        // Only 200 − 192 = 8 of 144 would be left, a scale of about 0.06, so the minimum applies
        // instead.
        QTest::newRow("floor") << 200.0 << 70.0 << PodiumRules::MinDecorationScale;
    }
    void decorationShrinksFirst()
    {
        QFETCH(qreal, podium);
        QFETCH(qreal, text);
        // QTEST fetches the "scale" column itself and compares with it, which is why that column
        // has no QFETCH above.
        QTEST(PodiumRules::decorationScale(podium, text), "scale");
    }

    // Positions 4 to 10 fill the rest column bottom up, and only when it is wide enough.
    void rest()
    {
        QVariantList board;
        for (int rank = 1; rank <= 11; ++rank)
            board << rank;
        // Eleven entries go in and position 11 is dropped; a board of only three, in the next
        // line, leaves an empty list.
        QCOMPARE(PodiumRules::restOf(board), (QVariantList{4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(PodiumRules::restOf(board.mid(0, 3)), QVariantList());
        QCOMPARE(PodiumRules::podiumOf(board), (QVariantList{1, 2, 3}));

        // The expected values fit the rule row >= count − shown. With 1 of 7 shown, row 6 at the
        // bottom is visible and row 5 is not; with all 7 shown, row 0 is visible too.
        QVERIFY(PodiumRules::restRowShown(6, 1, 7));
        QVERIFY(!PodiumRules::restRowShown(5, 1, 7));
        QVERIFY(PodiumRules::restRowShown(0, 7, 7));
        QVERIFY(PodiumRules::restRowShown(0, 1, 1));

        // Both conditions have to hold: a width of at least 1000, which 999.5 just misses, and at
        // least one entry to show.
        QVERIFY(PodiumRules::showsRest(1000, 1));
        QVERIFY(!PodiumRules::showsRest(999.5, 7));
        QVERIFY(!PodiumRules::showsRest(1400, 0));
    }

    void placeNames()
    {
        QCOMPARE(PodiumRules::placeName(1, QStringLiteral("Asha Verma"), 980), QStringLiteral("1st, Asha Verma, 980 points"));
        QCOMPARE(PodiumRules::placeName(3, QStringLiteral("Ben"), 1), QStringLiteral("3rd, Ben, 1 point"));
    }

    // The pattern is the same each time, inside its ranges; nothing shows before a piece
    // starts, and at the end every piece is gone or fully transparent.
    void confetti()
    {
        const QSizeF area(1440, 900);
        for (int i = 0; i < Confetti::PieceCount; ++i) {
            const Confetti::Piece piece = Confetti::pieceAt(i);
            // A second call for the same index must give the same piece, so the pattern cannot
            // come from a random source that moves on between calls.
            QCOMPARE(Confetti::pieceAt(i).xShare, piece.xShare);
            QVERIFY(piece.delay >= 0 && piece.delay < 0.35);
            QVERIFY(piece.speed >= 0.45 && piece.speed < 0.95);
            QVERIFY(piece.size >= 8 && piece.size < 18);
            QVERIFY(std::abs(piece.spin) <= 9);
            QVERIFY(!Confetti::frameOf(piece, 0, area).drawn);
            // The start is exclusive: at exactly its delay a piece is still not drawn.
            QVERIFY(!Confetti::frameOf(piece, piece.delay, area).drawn);
            const Confetti::Frame end = Confetti::frameOf(piece, 1, area);
            QVERIFY(!end.drawn || end.opacity == 0);
        }
        // Guards against a constant pattern, which would pass the checks on repetition and range
        // in the loop.
        QVERIFY(Confetti::pieceAt(0).xShare != Confetti::pieceAt(1).xShare);

        // Full while falling, fading over the last fifth of the fall.
        Confetti::Piece piece;
        piece.speed = 0.5;
        QCOMPARE(Confetti::frameOf(piece, 0.5, area).opacity, 1.0);
        // The fade covers progress 0.8 to 1, so at 0.9 half of it is left: (1 − 0.9) / 0.2 = 0.5.
        QCOMPARE(Confetti::frameOf(piece, 0.9, area).opacity, 0.5);
        // Works out to 392 − 40 = 352, well inside the height of 900.
        QCOMPARE(Confetti::frameOf(piece, 0.5, area).centre.y(), 0.5 * 980 * 0.5 * 1.6 - 40);
        // By the same formula the faster piece is at 0.9 × 980 × 0.95 × 1.6 − 40, about 1301,
        // below the area's 900, so it is no longer drawn although its fade has not ended.
        piece.speed = 0.95;
        QVERIFY(!Confetti::frameOf(piece, 0.9, area).drawn); // fallen out below
    }

    void leaderboardColumns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("extras");
        QTest::newRow("wide card") << 830.0 << 1.0 << 3;
        // Larger text costs columns much as a narrower card does: 830 at scale 1.75 keeps one
        // extra, fewer than the two that 590 keeps at scale 1.
        QTest::newRow("large text keeps correct") << 830.0 << 1.75 << 1;
        QTest::newRow("badge goes first") << 590.0 << 1.0 << 2;
        QTest::newRow("only rank, name, points") << 590.0 << 1.75 << 0;
    }
    void leaderboardColumns()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, scale);
        QFETCH(int, extras);
        QCOMPARE(ResultRules::leaderboardExtras(width, scale), extras);
    }

    void questionBars_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<qreal>("fill");
        QTest::addColumn<ResultRules::Tone>("tone");

        QTest::newRow("70 is green") << 70.0 << 0.7 << ResultRules::Good;
        QTest::newRow("40 is amber") << 40.0 << 0.4 << ResultRules::Fair;
        // The limits belong to the better tone: 70 is still Good and 40 still Fair, while 39.9
        // already falls to Poor.
        QTest::newRow("39.9 is red") << 39.9 << 0.399 << ResultRules::Poor;
        QTest::newRow("over 100 is full") << 130.0 << 1.0 << ResultRules::Good;
        QTest::newRow("below 0 is empty") << -5.0 << 0.0 << ResultRules::Poor;
    }
    void questionBars()
    {
        QFETCH(double, percent);
        QFETCH(qreal, fill);
        QFETCH(ResultRules::Tone, tone);

        QCOMPARE(ResultRules::barFill(percent), fill);
        // The tone is taken from the fill between 0 and 1, not from the percentage, so values such
        // as 130 or −5 are clamped before a tone is chosen.
        QCOMPARE(ResultRules::barTone(ResultRules::barFill(percent)), tone);
    }

    void awardLines()
    {
        // A value of 0 gives an empty text for both awards, not a line that says zero.
        QCOMPARE(ResultRules::fastestText(awardOf(QStringLiteral("Asha"), 0)), QString());
        QCOMPARE(ResultRules::streakText(awardOf(QStringLiteral("Asha"), 0)), QString());
        QCOMPARE(ResultRules::streakText(awardOf(QStringLiteral("Asha"), 4)), QStringLiteral("4 correct in a row"));
        // Only the ending is compared, so this test leaves open how the number in front of it is
        // written.
        QVERIFY(
            ResultRules::fastestText(awardOf(QStringLiteral("Asha"), 2500)).endsWith(QStringLiteral(" s per correct answer")));
    }
};

QB_TEST_GUILESS_MAIN(TestPodiumRules)
#include "test_podium_rules.moc"
