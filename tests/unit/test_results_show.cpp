/*
 * Plays the results show against a clock that the tests move by hand, and compares what happened,
 * and at which instant, with timelines written out as text. Recorder takes the place of the sound
 * board and also listens to the controller's stateChanged, so sounds and visible steps land in one
 * log keyed by clock time. The sequence, skip, replay and leave tests drive a ShowController
 * through Show, while the last two drive a ResultsShowModel with leaderboards from boardOf.
 * Reading the log empties it, so a test reads it once before the action under test to drop what
 * came earlier.
 */
#include "features/show/results_show_model.h"
#include "features/show/show_controller.h"
#include "sound/sound_board.h"
#include "test_main.h"
#include "test_show_clock.h"

#include <QMap>
#include <QTest>

namespace {

// What a show did and when: "900 whoosh r1 p0 | …", one entry per instant.
class Recorder final : public SoundBoard
{
public:
    explicit Recorder(const TestShowClock &clock)
        : m_clock(clock)
    {
    }
    void play(Sfx::Effect effect) override
    {
        // The effect's numeric value is the index here, so the names must keep the order of
        // Sfx::Effect and cover the effects a show plays.
        static const char *const names[] = {"ding", "lock", "tick", "whoosh", "drumroll", "fanfare", "applause"};
        note(QString::fromLatin1(names[effect]));
    }
    void stopAll() override { note(QStringLiteral("silence")); }
    // Must be called before play, or the first steps go unlogged. The state is read when the
    // signal arrives, so an entry shows the counts after the change. The recorder is the
    // connection's context object, so the connection ends with it.
    void watch(ShowController &show)
    {
        connect(&show, &ShowController::stateChanged, this, [this, &show] {
            note(QStringLiteral("r%1 p%2").arg(show.restShown()).arg(show.podiumShown())
                                + (show.confetti() ? QStringLiteral(" confetti") : QString())
                                   + (show.done() ? QStringLiteral(" done") : QString()));
        });
    }
    QString take()
    {
        QStringList lines;
        // QMap iterates in key order, so entries come out by time. Notes of one instant keep the
        // order they were made in: "900 whoosh r1 p0" means that the sound was asked for before
        // the state was published.
        for (auto it = m_log.cbegin(); it != m_log.cend(); ++it)
            lines << QString::number(it.key()) + QLatin1Char(' ') + it.value().join(QLatin1Char(' '));
        m_log.clear();
        return lines.join(QStringLiteral(" | "));
    }

private:
    // The first note of an instant creates its list, and later notes at the same time are appended
    // to it.
    void note(const QString &what) { m_log[m_clock.now()] << what; }
    const TestShowClock &m_clock;
    QMap<qint64, QStringList> m_log;
};

struct Show {
    explicit Show(int entries)
    {
        controller.setClock(&clock);
        controller.setSounds(&sounds);
        controller.setEntries(entries);
        // Watching starts after the setup, so whatever the setters publish stays out of the log.
        sounds.watch(controller);
    }
    // The member order matters: the recorder keeps a reference to the clock, so the clock is built
    // first. The controller comes last and is destroyed first, while the clock and the sounds it
    // was given still exist.
    TestShowClock clock;
    Recorder sounds{clock};
    ShowController controller;
};

// Seven rest rows appear 650 ms apart (900 + 6 * 650 = 4800), and the drum starts at 5450 and
// lasts 2800 ms. Places then follow at 1200 ms steps from 8250, the winner at 10650, the applause
// 700 ms after that and the end 2100 ms after the winner. The opening "0 r0 p0" is the reset,
// which is logged only when an earlier show left something to clear.
const QString tenOrMore
    = QStringLiteral(
    "0 r0 p0 | 900 whoosh r1 p0 | 1550 whoosh r2 p0 | 2200 whoosh r3 p0 | 2850 whoosh r4 p0 | 3500 whoosh r5 p0"
    " | 4150 whoosh r6 p0 | 4800 whoosh r7 p0 | 5450 drumroll | 8250 whoosh r7 p1 | 9450 whoosh r7 p2"
    " | 10650 fanfare r7 p3 confetti | 11350 applause | 12750 r7 p3 confetti done");

// The full sequence as it runs from a play at `start`.
QStringList shifted(int start)
{
    QStringList entries;
    for (const QString &entry : tenOrMore.split(QStringLiteral(" | "))) {
        // Only the number before the first space moves; mid keeps the space and the rest. With a
        // start of 20000, "900 whoosh r1 p0" becomes "20900 whoosh r1 p0".
        const qsizetype space = entry.indexOf(QLatin1Char(' '));
        entries << QString::number(entry.left(space).toInt() + start) + entry.mid(space);
    }
    return entries;
}

// Ranks run from 1 without ties and points fall by 10, so entry 0 has 1000 points and entry 2 has
// 980. The content depends on the count alone: two boards of one size are equal, and a larger
// board begins with the entries of a smaller one.
FinishedInfo boardOf(int entries)
{
    FinishedInfo results;
    for (int i = 0; i < entries; ++i) {
        LeaderboardEntry entry;
        entry.studentId = QStringLiteral("st%1").arg(i);
        entry.rank = i + 1;
        entry.points = 1000 - 10 * i;
        results.leaderboard << entry;
    }
    return results;
}

} // namespace

class TestResultsShow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sequence_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("log");
        QTest::addColumn<int>("lengthMs");

        // The reset publishes nothing new from the start state, so the log opens at 900.
        QTest::newRow("empty") << 0 << QStringLiteral("900 r0 p0 done") << 900;
        // With one to three entries there are no rest rows and the drum lasts 2400 ms, from 900 to
        // 3300. A single entry is the winner, so the fanfare follows the drum directly.
        QTest::newRow("one") << 1
                             << QStringLiteral("900 drumroll | 3300 fanfare r0 p1 confetti | 4000 applause"
                                               " | 5400 r0 p1 confetti done")
                                               << 5400;
        QTest::newRow("two") << 2
                             << QStringLiteral("900 drumroll | 3300 whoosh r0 p1 | 4500 fanfare r0 p2 confetti"
                                               " | 5200 applause | 6600 r0 p2 confetti done")
                                               << 6600;
        QTest::newRow("three") << 3
                               << QStringLiteral("900 drumroll | 3300 whoosh r0 p1 | 4500 whoosh r0 p2"
                                                 " | 5700 fanfare r0 p3 confetti | 6400 applause"
                                                 " | 7800 r0 p3 confetti done")
                                                 << 7800;
        // The one rest row moves the drum to 1550, and it now lasts 2800 ms, so third place
        // appears at 4350.
        QTest::newRow("four: one rest row, the long drum")
            << 4
            << QStringLiteral("900 whoosh r1 p0 | 1550 drumroll | 4350 whoosh r1 p1 | 5550 whoosh r1 p2"
                              " | 6750 fanfare r1 p3 confetti | 7450 applause | 8850 r1 p3 confetti done")
                              << 8850;
        // The leading reset entry is cut off because a first play has nothing to reset.
        QTest::newRow("ten") << 10 << tenOrMore.mid(QStringLiteral("0 r0 p0 | ").size()) << 12750;
        QTest::newRow("eleven: places 4 to 10 only") << 11 << tenOrMore.mid(QStringLiteral("0 r0 p0 | ").size()) << 12750;
    }
    void sequence()
    {
        QFETCH(int, entries);
        QFETCH(QString, log);
        QFETCH(int, lengthMs);

        Show show(entries);
        show.controller.play();
        // One millisecond before the expected end the show must still be running. The jump to 60 s
        // then shows that nothing follows the last entry.
        show.clock.advanceTo(lengthMs - 1);
        QVERIFY(!show.controller.done());
        show.clock.advanceTo(60'000);
        QCOMPARE(show.sounds.take(), log);
        // The length worked out from the entry count alone must agree with the timeline as played.
        QCOMPARE(ShowSequence::lengthMs(entries), lengthMs);
    }

    // Skip stops the sequence and the sounds and shows everything; the confetti stays as it was.
    void skip_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("log");

        // With three entries the drum runs from 900 to 3300, so no place is visible at 1000 and
        // the skip has to bring up all three.
        QTest::newRow("during the drum") << 1000 << QStringLiteral("1000 silence r0 p3 done");
        // 6000 lies between the fanfare at 5700 and the applause at 6400. The applause missing
        // from the log shows that the sequence really stopped.
        QTest::newRow("after the winner") << 6000 << QStringLiteral("6000 silence r0 p3 confetti done");
    }
    void skip()
    {
        QFETCH(int, at);
        QFETCH(QString, log);

        Show show(3);
        show.controller.play();
        show.clock.advanceTo(at);
        show.sounds.take();
        show.controller.skip();
        show.clock.advanceTo(60'000);
        QCOMPARE(show.sounds.take(), log);
    }

    // A second play (as "Play again") resets at once and replays from its own start; the older
    // sequence makes no further change.
    void playAgain()
    {
        Show show(11);
        show.controller.play();
        // The show ends at 12750, so the replay starts from a finished state with everything
        // visible.
        show.clock.advanceTo(20'000);
        show.sounds.take();

        show.controller.play();
        show.clock.advanceTo(22'000);
        show.controller.play();
        show.clock.advanceTo(40'000);
        // The first replay shows two rest rows before the second one restarts it.
        const QStringList first = shifted(20'000).mid(0, 3);
        // The first replay logs its reset at 20000 and rows at 20900 and 21550. Its next row would
        // come at 22200, after the restart at 22000, so exactly three of its entries remain.
        QCOMPARE(show.sounds.take(), (first + shifted(22'000)).join(QStringLiteral(" | ")));
    }

    // Leaving stops the sequence at its next wait without silencing what plays.
    void leaving()
    {
        Show show(11);
        show.controller.play();
        // At 5500 the drum has just begun and the next step is due at 8250, so leaving falls
        // inside a wait.
        show.clock.advanceTo(5'500);
        show.sounds.take();
        show.controller.leave();
        show.clock.advanceTo(60'000);
        QCOMPARE(show.sounds.take(), QString());
        QCOMPARE(show.controller.podiumShown(), 0);
        QVERIFY(!show.controller.done());
    }

    // The show plays the results it started with; results that arrive or change while it plays
    // start it again from the top with them. Before the start and after leaving they only wait.
    void resultsThatChangeStartTheShowAgain_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("started empty, then the board") << 0 << 3 << true;
        // The larger board begins with the same eleven entries, so the last entry alone makes the
        // difference.
        QTest::newRow("a reconnect's board differs") << 11 << 12 << true;
        QTest::newRow("the same board again") << 5 << 5 << false;
    }
    void resultsThatChangeStartTheShowAgain()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(bool, restarts);
        TestShowClock clock;
        ResultsShowModel show;
        show.controller()->setClock(&clock);
        show.setResults(boardOf(before));
        show.play();
        // At 2000 the empty show is already done, since it ends at 900, while the shows of 5 and
        // 11 entries are still running. The restart is therefore tried from both states.
        clock.advanceTo(2'000);
        // The generation changes when a show starts, so comparing it before and after tells a
        // restart from a show that simply went on.
        const int generation = show.controller()->generation();

        show.setResults(boardOf(after));
        QCOMPARE(show.controller()->generation() != generation, restarts);
        QCOMPARE(show.tookPart(), restarts ? after : before);
        QCOMPARE(show.board().size(), show.tookPart());
        if (restarts)
            QCOMPARE(show.controller()->restShown(), 0);
        clock.advanceTo(60'000);
        QVERIFY(show.controller()->done());
        // The podium holds at most three places, and fewer when fewer took part.
        QCOMPARE(show.controller()->podiumShown(), std::min(3, show.tookPart()));
    }

    void resultsWaitWhileTheShowIsOffScreen()
    {
        TestShowClock clock;
        ResultsShowModel show;
        show.controller()->setClock(&clock);
        show.setResults(boardOf(4));
        // Results set before play are only kept; play is what takes them into the show, which is
        // why the count is 0 here and 4 after it.
        QCOMPARE(show.tookPart(), 0);
        show.play();
        QCOMPARE(show.tookPart(), 4);
        show.leave();
        const int generation = show.controller()->generation();
        show.setResults(boardOf(6));
        QCOMPARE(show.controller()->generation(), generation);
        QCOMPARE(show.tookPart(), 4);
    }
};

QB_TEST_GUILESS_MAIN(TestResultsShow)
#include "test_results_show.moc"
