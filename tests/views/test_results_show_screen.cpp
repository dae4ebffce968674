/*
 * Plays the closing show of a live test and checks what stands on the stage at chosen moments.
 * ShowRun opens the run screen over a fake hub, sends the finished event with a made-up
 * leaderboard, then hands the show a clock that the test moves by hand. From there a test calls
 * at() with rising times and looks items up by key. finish() has to succeed before at() or any
 * look at the show, because the show exists only after the event.
 */
#include "fake_host_hub.h"
#include "features/show/confetti.h"
#include "features/show/show_controller.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "navigation/routes.h"
#include "screen_harness.h"
#include "test_main.h"
#include "test_show_clock.h"

#include <QQuickItem>

using J = nlohmann::ordered_json;

namespace {

// Twelve distinct names, enough for the largest board used here; finishedWith() starts over from
// the first beyond that.
const QStringList names{QStringLiteral("Asha Verma"),   QStringLiteral("Ben Thomas"),  QStringLiteral("Chitra Rao"),
                                                                                                      QStringLiteral("Dev Malhotra"), QStringLiteral("Esha Gupta"),  QStringLiteral("Farhan Ali"),
                                                                                                                                                                                    QStringLiteral("Gita Menon"),   QStringLiteral("Hari Prasad"), QStringLiteral("Ishaan Roy"),
                                                                                                                                                                                                                                                                  QStringLiteral("Jaya Iyer"),    QStringLiteral("Kabir Shah"),  QStringLiteral("Lata Joshi")};

Award awardOf(const QString &name, qint64 value)
{
    Award award;
    award.name = name;
    award.value = value;
    return award;
}

// A board of `count`, ranked 1…count unless `ranks` says otherwise.
FinishedInfo finishedWith(int count, QList<int> ranks = {})
{
    FinishedInfo info;
    for (int i = 0; i < count; ++i) {
        LeaderboardEntry entry;
        // A `ranks` list shorter than the board covers only its first entries; the rest fall back
        // to their position. With {1, 1} and two entries both get rank 1, while their ids stay s1
        // and s2.
        entry.rank = i < ranks.size() ? ranks[i] : i + 1;
        entry.studentId = QStringLiteral("s%1").arg(i + 1);
        entry.name = names[i % names.size()];
        entry.points = 980 - 70 * i;
        entry.correct = 10 - i % 10;
        entry.answered = 10;
        entry.totalMs = 41'000 + 1'700 * i;
        // Counts up from Gold, so it relies on the three medal values following each other in the
        // enum. From the fourth entry on there is no badge.
        entry.badge = i < 3 ? LiveBadge::Value(LiveBadge::Gold + i) : LiveBadge::None;
        info.leaderboard.append(entry);
    }
    // An empty board keeps the default awards and average, which is what emptyBoard() needs to
    // find neither on the stage. The award names are fixed, so a board of one still names Ben
    // Thomas as fastest.
    if (count > 0) {
        info.awards.fastest = awardOf(names[1], 2'400);
        info.awards.streak = awardOf(names[0], 7);
        info.averagePercent = 72.5;
    }
    return info;
}

// The run screen of one run over a fake hub that ends with `finished`; the show then runs
// on the test's clock.
struct ShowRun {
    explicit ShowRun(QSize size = {1440, 900}, double textScale = 1.0)
        : harness((setUp(), backend), teacherSession(), size,
                  AppSettings{.muted = true, .textScale = textScale, .signOutAfterTest = false})
    {
        // Gives the run the test's own hub, so events added to it reach the screen. The lambda
        // captures `this`, so a ShowRun has to stay where it was built.
        harness.providers.overrideHostHubFactory([this] { return std::static_pointer_cast<LiveTestHostHub>(hub); });
    }
    void setUp()
    {
        backend.setList(QStringLiteral("TeacherLiveTests"), "QuillBay_tutorLiveTests", J::array());
        backend.setList(QStringLiteral("TeacherLiveTestSessions"), "QuillBay_tutorLiveTestSessions", J::array());
        hub->snapshot.status = SessionStatus::Lobby;
        hub->snapshot.lobby = LobbyInfo{.invited = 30, .joined = 0, .joinedNames = {}, .notJoinedNames = {}};
    }
    // Opens the run and ends it with `finished`; true once the show runs on the test clock.
    bool finish(const FinishedInfo &finished)
    {
        if (!harness.show())
            return false;
        harness.providers.routerProvider()->push(
            Routes::run(QStringLiteral("run-1")),
                        QVariant::fromValue(RunArgs{QStringLiteral("run-1"), QStringLiteral("Kinematics, week 3"), 12, 30}));
        // The finished event goes out only once the lobby is on screen, so the run has joined and
        // ends from a settled state.
        if (!QTest::qWaitFor([this] { return find(QStringLiteral("lobby.start")); }))
            return false;
        hub->channel.add(FinishedEvent{finished});
        if (!QTest::qWaitFor([this] { return controller(); }))
            return false;
        // The show has already appeared by now, so the clock is swapped first and play() then
        // starts it again on that clock. The other way round it would begin on the clock it came
        // with.
        controller()->setClock(&clock);
        controller()->play();
        return true;
    }
    ShowController *controller() const
    {
        // Null while no show is on screen. finish() uses this as its wait condition.
        QQuickItem *show = find(QStringLiteral("show"));
        return show ? show->property("controller").value<ShowController *>() : nullptr;
    }
    // Moves the show to `ms` after its start and lets the animations settle.
    void at(int ms)
    {
        // `ms` is an absolute time, not a step, so successive calls in a test pass growing values.
        // The wait is in real time: the clock only decides what is due, and the item animations
        // still need to run.
        clock.advanceTo(ms);
        QTest::qWait(1'000);
    }
    QQuickItem *find(const QString &key) const { return harness.find(key); }
    // What a screen reader says for a podium place.
    QString label(const QString &key) const
    {
        // A missing item gives an empty string, which podiumPlaces() uses to check that a place is
        // vacant.
        QQuickItem *item = find(key);
        return item ? item->property("label").toString() : QString();
    }

    // Declared first so that it is destroyed last: the show inside `harness` holds a pointer to
    // it. `hub` and `backend` also have to precede `harness`, whose initializer runs setUp() on
    // both.
    TestShowClock clock;
    std::shared_ptr<FakeHostHub> hub = std::make_shared<FakeHostHub>();
    FakeBackend backend;
    ScreenHarness harness;
};

} // namespace

class TestResultsShowScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Places 4 to 10 fill the rest column, tenth first; a narrow window has no rest column.
    void restRows_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("textScale");
        QTest::addColumn<bool>("rest");

        QTest::newRow("wide") << QSize(1440, 900) << 1.0 << true;
        // The smallest window's edges give way so that the ranks still fit beside the podium.
        QTest::newRow("smallest window") << QSize(1024, 640) << 1.0 << true;
        // Only 24 px narrower than the row above, so the two rows hold the limit of the rest
        // column from both sides.
        QTest::newRow("narrow") << QSize(1000, 700) << 1.0 << false;
        QTest::newRow("large text") << QSize(1440, 900) << 1.75 << true;
    }
    void restRows()
    {
        QFETCH(QSize, size);
        QFETCH(double, textScale);
        QFETCH(bool, rest);
        ShowRun run(size, textScale);
        // Eleven entries are one more than the rest column takes, so the loop below can see that
        // rank 11 is left out.
        QVERIFY(run.finish(finishedWith(11)));
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));

        run.at(1'600); // two rows in: the tenth and the ninth place
        if (rest) {
            QVERIFY(run.find("show.rank.10.s10"));
            // The rows exist from the start and are revealed through the opacity of their parent
            // item. That is why rank 8 can be found here although it is still invisible.
            QCOMPARE(run.find("show.rank.10.s10")->parentItem()->opacity(), 1.0);
            QCOMPARE(run.find("show.rank.8.s8")->parentItem()->opacity(), 0.0);
        }
        run.harness.shoot(QStringLiteral("show-rest-") + tag);
        run.at(10'700); // the winner just raised
        run.harness.shoot(QStringLiteral("show-podium-confetti-") + tag);
        QVERIFY(run.find("show.confetti"));
        run.at(20'000);
        run.harness.shoot(QStringLiteral("show-done-") + tag);

        for (int rank = 4; rank <= 11; ++rank) {
            // arg() replaces both %1 with the same number, giving show.rank.4.s4. That fits
            // because this board has rank and student number equal.
            QQuickItem *row = run.find(QStringLiteral("show.rank.%1.s%1").arg(rank));
            QCOMPARE(bool(row), rest && rank <= 10);
        }
        QVERIFY(run.find("show.awards"));
        QVERIFY(run.find("show.playAgain"));
        QCOMPARE(run.label("show.podium.1"), QStringLiteral("1st, Asha Verma, 980 points"));
        // Raised blocks never sink below 44, and a number shows only above 70.
        for (int place = 1; place <= 3; ++place) {
            QQuickItem *block = run.find(QStringLiteral("show.podium.%1.block").arg(place));
            QVERIFY(block->height() >= 44);
            QCOMPARE(bool(run.find(QStringLiteral("show.podium.%1.number").arg(place))), block->height() > 70);
        }
    }

    // The podium stands by list position: one entry is the crowned winner alone; equal
    // ranks still take places 1 and 2.
    void podiumPlaces_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QList<int>>("ranks");
        QTest::addColumn<QStringList>("places");

        QTest::newRow("one") << 1 << QList<int>{} << QStringList{QStringLiteral("1st, Asha Verma, 980 points")};
        // Both entries carry rank 1, yet the second label has to say 2nd.
        QTest::newRow("two equal ranks") << 2 << QList<int>{1, 1}
                                         << QStringList{QStringLiteral("1st, Asha Verma, 980 points"),
                                                                       QStringLiteral("2nd, Ben Thomas, 910 points")};
    }
    void podiumPlaces()
    {
        QFETCH(int, entries);
        QFETCH(QList<int>, ranks);
        QFETCH(QStringList, places);
        ShowRun run;
        QVERIFY(run.finish(finishedWith(entries, ranks)));
        run.at(10'000);
        // value() gives an empty string past the end of the list, matching the empty label of a
        // missing place. A board of one thus checks that places 2 and 3 are absent.
        for (int place = 1; place <= 3; ++place)
            QCOMPARE(run.label(QStringLiteral("show.podium.%1").arg(place)), places.value(place - 1));
        QVERIFY(run.find("show.podium.1.crown"));
        QVERIFY(!run.find("show.podium.2.crown"));
        QVERIFY(!run.find("show.rest"));
        run.harness.shoot(QStringLiteral("show-podium-") + QString::number(entries));
    }

    void emptyBoard()
    {
        ShowRun run;
        QVERIFY(run.finish(finishedWith(0)));
        run.at(1'000);
        QVERIFY(run.find("show.nobody"));
        QVERIFY(!run.find("show.podium"));
        QVERIFY(!run.find("show.awards"));
        QVERIFY(!run.find("show.average"));
        QVERIFY(run.find("show.playAgain"));
        run.harness.shoot(QStringLiteral("show-empty"));
    }

    // The confetti lets clicks through to the show; Play again removes it until the winner.
    void confettiLetsClicksThrough()
    {
        ShowRun run;
        QVERIFY(run.finish(finishedWith(3)));
        // A board of three has no rest rows to go through, so its confetti is already up at 6 s.
        run.at(6'000);
        QQuickItem *confetti = run.find("show.confetti");
        QVERIFY(confetti);
        // Accepting no button lets a press fall through to the items below; the click on skip then
        // goes through the confetti.
        QCOMPARE(confetti->acceptedMouseButtons(), Qt::NoButton);

        run.harness.click(run.find("show.skip"));
        QTRY_VERIFY(run.find("show.playAgain"));
        QVERIFY(run.find("show.confetti"));
        run.harness.click(run.find("show.playAgain"));
        QTRY_VERIFY(!run.find("show.confetti"));
        QVERIFY(run.find("show.skip"));

        // Still an absolute time on the same clock, so it has to lie beyond the 6'000 already
        // reached before the replay.
        run.at(5'700 + 6'000);
        QVERIFY(run.find("show.confetti"));
        run.harness.click(run.find("show.close"));
        QTRY_VERIFY(!run.find("show"));
    }

    // For a look at the whole sequence: a picture every half second of a show of twelve.
    void reviewStrip()
    {
        // Takes no part in a normal run, because it checks little and spends at least half a
        // second on each of its 29 pictures.
        if (!qEnvironmentVariableIsSet("QB_SHOW_STRIP"))
            QSKIP("a strip for review; set QB_SHOW_STRIP=1 to take it");
        ShowRun run;
        QVERIFY(run.finish(finishedWith(12)));
        for (int ms = 0; ms <= 14'000; ms += 500) {
            run.clock.advanceTo(ms);
            QTest::qWait(500);
            // Padding the time to five digits, as in 00500 and 14000, keeps the pictures in order
            // when sorted by name.
            run.harness.shoot(QStringLiteral("strip-show-%1").arg(ms, 5, 10, QLatin1Char('0')));
        }
    }
};

// As the class lives in a .cpp file, its moc output is included below it.
QB_TEST_MAIN(TestResultsShowScreen)
#include "test_results_show_screen.moc"
