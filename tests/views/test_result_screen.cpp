/*
 * Drives the result page of a finished live test against a fake backend and checks what it draws
 * at several window sizes and with thin or missing data. The free functions build the JSON answer
 * piece by piece, and Page puts it into the backend, opens the window and routes to session s-1. A
 * test then finds items by key and compares texts, colours, positions and sizes. Each test builds
 * its own Page, so no backend state passes from one to another. The backend has to hold its answer
 * before the route is pushed, except where the failing load is the point.
 */
#include "navigation/routes.h"
#include "screen_harness.h"
#include "test_main.h"

#include <QQuickItem>

using J = nlohmann::ordered_json;

namespace {

// Builds `count` entries already in rank order, each 70 points below the one before: 980, 910,
// 840. Names and badges repeat from the sixth entry, and `correct` reaches 0 at the tenth, so keep
// the counts small.
J leaderboardOf(int count)
{
    static const char *const names[] = {"Asha Verma", "Ben Thomas", "Chitra Rao", "Dev Malhotra", "Esha Gupta"};
    static const char *const badges[] = {"GOLD", "SILVER", "BRONZE", "NONE", "NONE"};
    // Starting from an explicit array makes a count of 0 come out as an empty list, not as JSON
    // null.
    J board = J::array();
    for (int i = 0; i < count; ++i)
        board.push_back({{"rank", i + 1},
                         {"studentId", "s" + std::to_string(i + 1)},
                         {"name", names[i % 5]},
                         {"points", 980 - 70 * i},
                         {"correct", 9 - i},
                         {"answered", 10},
                         {"totalMs", 41000 + 1700 * i},
                         {"badge", badges[i % 5]}});
    return board;
}

// Makes one question per percentage, with the list position as its index, so a test can address a
// bar by the place of its number in the list.
J questionsOf(const QList<double> &percents)
{
    static const char *const texts[]
        = {"Which force keeps the Moon in orbit?", "A car speeds up from 0 to 20 m/s in 4 s. What is its acceleration?",
           "Which quantity is a vector?", "What is the unit of momentum?",
           "A ball is thrown straight up. At the top of its flight its velocity is"};
    J questions = J::array();
    for (int i = 0; i < percents.size(); ++i)
        questions.push_back({{"index", i}, {"text", texts[i % 5]}, {"correctPercent", percents[i]}, {"answered", 11}});
    return questions;
}

// Wraps the three varying parts in one fixed session. Its questionCount stays 10 however many
// questions are passed, so the two figures can differ within one result.
J resultWith(J leaderboard, J questions, J awards)
{
    return {{"session",
             {{"id", "s-1"},
              {"testId", "t-1"},
              {"title", "Kinematics, week 3"},
              {"status", "FINISHED"},
              {"startedAt", "2026-03-05T09:30:00Z"},
              {"finishedAt", "2026-03-05T09:52:00Z"},
              {"batchNames", J::array({"Class 9 A", "Class 9 B"})},
              {"invited", 30},
              {"joined", 12},
              {"averagePercent", 64.5},
              {"questionCount", 10},
              {"secondsPerQuestion", 30},
              {"runNumber", 2}}},
            {"leaderboard", std::move(leaderboard)},
            {"questions", std::move(questions)},
            {"awards", std::move(awards)}};
}

const J bothAwards = {{"fastest", {{"name", "Ben Thomas"}, {"value", 2400}}}, {"streak", {{"name", "Asha Verma"}, {"value", 7}}}};

// One result page over its own backend. The comma expression in the constructor runs setUp()
// before the harness is built, so the answers are in place by then.
struct Page {
    explicit Page(const J &result, QSize size = {1440, 900}, double textScale = 1.0)
        : harness((setUp(result), backend), teacherSession(), size,
                  AppSettings{.muted = true, .textScale = textScale, .signOutAfterTest = false})
    {
    }
    void setUp(const J &result)
    {
        backend.setList(QStringLiteral("TeacherLiveTests"), "QuillBay_tutorLiveTests", J::array());
        backend.setList(QStringLiteral("TeacherLiveTestSessions"), "QuillBay_tutorLiveTestSessions", J::array());
        // A null result registers no answer for the query, which is how errorOffersRetry brings up
        // the error view.
        if (!result.is_null())
            backend.setData(QStringLiteral("TeacherLiveTestResult"), J{{"QuillBay_tutorLiveTestResult", result}});
    }
    // Returns true for the body and for the error view alike, since both end the loading. A caller
    // that needs one of them has to check which it got.
    bool open()
    {
        if (!harness.show())
            return false;
        harness.providers.routerProvider()->push(Routes::result(QStringLiteral("s-1")));
        return QTest::qWaitFor([this] { return find("result.body") || find("result.error"); });
    }
    QQuickItem *find(const QString &key) const { return harness.find(key); }
    QString text(const QString &key) const { return ScreenHarness::textOf(find(key)); }

    // Has to stay above `harness`: members are built in declaration order, and the harness
    // initializer already writes into the backend.
    FakeBackend backend;
    ScreenHarness harness;
};

} // namespace

class TestResultScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loaded_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("textScale");
        QTest::newRow("wide") << QSize(1440, 900) << 1.0;
        QTest::newRow("narrow") << QSize(1024, 640) << 1.0;
        QTest::newRow("large text") << QSize(1440, 900) << 1.75;
    }
    void loaded()
    {
        QFETCH(QSize, size);
        QFETCH(double, textScale);
        // The percentages cover both colour limits, a value just under one, one above 100 and
        // zero, so the picture shows them all together.
        Page page(resultWith(leaderboardOf(5), questionsOf({70, 40, 39.9, 130, 0}), bothAwards), size, textScale);
        QVERIFY(page.open());
        QCOMPARE(page.text("result.title"), QStringLiteral("Kinematics, week 3"));
        QVERIFY(page.find("result.download"));
        QVERIFY(page.find("result.playShow"));
        QVERIFY(page.find("leaderboard.s5"));
        QCOMPARE(page.text("result.audience"), QStringLiteral("Class 9 A, Class 9 B"));
        QVERIFY(page.find("result.awards.fastest"));
        // Side by side from 1100, else stacked.
        const QQuickItem *board = page.find("result.leaderboard");
        const QQuickItem *questions = page.find("result.questions");
        // 1440 - 64 = 1376 reaches 1100 and expects two columns; 1024 - 64 = 960 does not and
        // expects one.
        const bool wide = size.width() - 64 >= 1100;
        // Compares two booleans, so the stacked case is checked as strictly as the wide one. Scene
        // coordinates are needed because the two cards may have different parents, and the 10 px
        // margin keeps a small offset from counting as a second column.
        QCOMPARE(questions->mapToScene({0, 0}).x() > board->mapToScene({0, 0}).x() + 10, wide);
        page.harness.shoot(
            QStringLiteral("result-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    }

    // Green from 70, amber from 40, red below; above 100 fills the bar.
    void questionBars_data()
    {
        // `index` is the position in the percentage list that questionBars() passes, so the rows
        // and that list have to change together.
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("text");
        QTest::newRow("70") << 0 << QColor(0xFF17795C) << 0.7 << QStringLiteral("70% correct");
        QTest::newRow("40") << 1 << QColor(0xFFB7791F) << 0.4 << QStringLiteral("40% correct");
        // Shown rounded like every percentage above 10, coloured by the exact value.
        QTest::newRow("39.9") << 2 << QColor(0xFFC4342A) << 0.399 << QStringLiteral("40% correct");
        QTest::newRow("130") << 3 << QColor(0xFF17795C) << 1.0 << QStringLiteral("130% correct");
    }
    void questionBars()
    {
        QFETCH(int, index);
        QFETCH(QColor, colour);
        QFETCH(double, fill);
        QFETCH(QString, text);
        Page page(resultWith(leaderboardOf(2), questionsOf({70, 40, 39.9, 130}), bothAwards));
        QVERIFY(page.open());
        const QString key = QStringLiteral("result.question.%1").arg(index);
        // open() returns as soon as the body exists, so the bar gets time to appear before it is
        // read.
        QTRY_VERIFY(page.find(key + ".fill"));
        QCOMPARE(page.find(key + ".fill")->property("color").value<QColor>(), colour);
        QCOMPARE(page.text(key + ".percent"), text);
        // Allows less than one pixel for rounding. On a bar narrower than 1000 px, 39.9 and 40
        // percent both fall within it; the colour is what tells those two apart.
        QVERIFY(qAbs(page.find(key + ".fill")->width() - page.find(key + ".bar")->width() * fill) < 1);
    }

    // No leaderboard, no awards, an award without a figure.
    void sparseResults_data()
    {
        // `awards` works as a switch: an empty string gives an empty awards object, anything else
        // gives a fastest award whose value is 0.
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("awards");
        QTest::addColumn<bool>("awardsCard");
        QTest::addColumn<bool>("fastestLine");
        QTest::newRow("empty leaderboard") << 0 << QString() << false << false;
        QTest::newRow("no awards") << 3 << QString() << false << false;
        QTest::newRow("value 0") << 3 << QStringLiteral("zero") << true << false;
    }
    void sparseResults()
    {
        QFETCH(int, entries);
        QFETCH(QString, awards);
        QFETCH(bool, awardsCard);
        QFETCH(bool, fastestLine);
        const J awardJson = awards.isEmpty() ? J::object() : J{{"fastest", {{"name", "Ben Thomas"}, {"value", 0}}}};
        Page page(resultWith(leaderboardOf(entries), questionsOf({80, 55}), awardJson));
        QVERIFY(page.open());
        QCOMPARE(bool(page.find("result.nobody")), entries == 0);
        QCOMPARE(bool(page.find("result.awards")), awardsCard);
        if (awardsCard) {
            QVERIFY(page.find("result.awards.fastest"));
            // With a value of 0 the card and the winner's name stay, and only the figure is left
            // out.
            QCOMPARE(bool(page.find("result.awards.fastest.value")), fastestLine);
        } else {
            // The questions card takes the whole side column.
            QTRY_VERIFY(page.find("result.questions")->height() > 600);
        }
        page.harness.shoot(
            QStringLiteral("result-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    }

    void errorOffersRetry()
    {
        // J{} is JSON null, so Page registers no result and the load fails.
        Page page(J{});
        QVERIFY(page.open());
        QVERIFY(page.find("result.error"));
        QVERIFY(!page.find("result.download"));
        QVERIFY(!page.find("result.playShow"));
        page.harness.shoot(QStringLiteral("result-error"));
        // The answer is supplied only after the error view has shown, so the body that appears
        // below comes from pressing retry.
        page.backend.setData(
            QStringLiteral("TeacherLiveTestResult"),
                           J{{"QuillBay_tutorLiveTestResult", resultWith(leaderboardOf(3), questionsOf({80}), bothAwards)}});
        page.harness.click(page.find("error.retry"));
        QTRY_VERIFY(page.find("result.body"));
    }

    // The result replays its show; closing it comes back to the result.
    void playsTheShowAndComesBack()
    {
        Page page(resultWith(leaderboardOf(5), questionsOf({80, 50}), bothAwards));
        QVERIFY(page.open());
        page.harness.click(page.find("result.playShow"));
        QTRY_VERIFY(page.find("show.skip"));
        // The number follows the two questions in the list, not the session's questionCount of 10.
        QCOMPARE(page.text("show.questions"), QStringLiteral("2 questions"));
        // Skipping takes the show to its end state, so the test need not wait for it to play
        // through.
        page.harness.click(page.find("show.skip"));
        QTRY_VERIFY(page.find("show.playAgain"));
        page.harness.shoot(QStringLiteral("past-show-done"));
        page.harness.click(page.find("show.close"));
        QTRY_VERIFY(page.find("result.body"));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
QB_TEST_MAIN(TestResultScreen)
#include "test_result_screen.moc"
