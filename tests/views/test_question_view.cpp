/*
 * Drives the question stage of a run through its real screens: a fake hub feeds in host events,
 * and the checks read the resulting items, texts and geometry by key. Helper functions build a
 * question, the matching reveal and a picture; `QuestionRun` joins them to a fake backend and a
 * screen harness. A test opens a run, waits for the lobby, pushes a question and then pushes
 * answered, locked or revealed events, waiting for the view after them. Timing tests swap the
 * countdown's clock for a local variable and fire it by hand, so seconds pass without waiting.
 */
#include "fake_host_hub.h"
#include "features/question/question_rules.h"
#include "features/stage/run_screen_model.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "navigation/routes.h"
#include "screen_harness.h"
#include "sound/audio_sound_board.h"
#include "test_main.h"
#include "ui/server_countdown.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>

using J = nlohmann::ordered_json;

namespace {

// The time the timing tests start from. Deadlines are written as an offset from it and the local
// `now` begins at it, so the time left is simply that offset.
const qint64 clockStart = 1'800'000'000'000;

// The id comes from the index, so option 1 is always "o1". The reveal and the `who.` keys refer to
// options by these ids, while the `option.` keys use the bare index.
LiveOption optionOf(int index, const QString &text)
{
    return LiveOption{.id = QStringLiteral("o%1").arg(index), .text = text};
}

// Builds question 1 of 5 with a 20 second limit and no deadline set here; tests that need a
// running ring set `deadlineTs` themselves. A count of 0 leaves the options empty, which the
// numeric kind relies on.
LiveQuestion questionOf(int optionCount, QuestionType::Value type = QuestionType::Single)
{
    static const QStringList texts{
        QStringLiteral("Gravity"), QStringLiteral("Friction"),     QStringLiteral("Magnetism"),
                                                                                  QStringLiteral("Inertia"), QStringLiteral("Air pressure"), QStringLiteral("Tides")};
    LiveQuestion question;
    question.id = QStringLiteral("q0");
    question.index = 0;
    question.total = 5;
    question.type = type;
    question.text = QStringLiteral("Which force keeps the Moon in orbit around the Earth?");
    question.timeLimitMs = 20'000;
    // The modulo keeps the lookup in range: a seventh option would repeat "Gravity" under the new
    // id "o6".
    for (int i = 0; i < optionCount; ++i)
        question.options << optionOf(i, texts[i % texts.size()]);
    return question;
}

// The points default to 0, so only right answers need to name them. `numeric` starts empty and is
// filled in later for the numeric kind.
StudentAnswer answerOf(const QString &name, const QStringList &options, bool correct, int points = 0)
{
    return StudentAnswer{.name = name, .optionIds = options, .numeric = {}, .correct = correct, .points = points};
}

// Ben and Chitra picked o1, which is right; Asha picked o0; Dev did not answer.
RevealInfo revealOf(const LiveQuestion &question)
{
    RevealInfo reveal;
    reveal.questionId = question.id;
    reveal.correctOptionIds = {QStringLiteral("o1")};
    reveal.correctCount = 2;
    reveal.wrongCount = 1;
    reveal.noAnswerCount = 1;
    reveal.answers = {answerOf(QStringLiteral("Asha"), {QStringLiteral("o0")}, false),
                               answerOf(QStringLiteral("Ben"), {QStringLiteral("o1")}, true, 850),
                                        answerOf(QStringLiteral("Chitra"), {QStringLiteral("o1")}, true, 600),
                                                 answerOf(QStringLiteral("Dev"), {}, false)};
    return reveal;
}

// Encodes a one-colour picture in memory, so the stub server has real image bytes to serve and no
// file is needed on disk.
QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage of a given size holds uninitialised pixels, so it is filled before it is saved.
    image.fill(QColor(0x1B9BC0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before `save` can put the encoded bytes into `bytes`.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A player that tells each play to `heard`.
class HeardPlayer final : public SoundPlayer
{
public:
    explicit HeardPlayer(std::function<void(const QUrl &)> heard)
        : m_heard(std::move(heard))
    {
    }
    void stop() override { }
    void play(const QUrl &asset) override { m_heard(asset); }

private:
    std::function<void(const QUrl &)> m_heard;
};

// The run screen of one run over a fake hub, opened straight into a question.
struct QuestionRun {
    explicit QuestionRun(QSize size = {1440, 900}, double textScale = 1.0)
        : harness((setUp(), backend), teacherSession(), size,
                  AppSettings{.muted = true, .textScale = textScale, .signOutAfterTest = false})
    {
        // The factory hands out the same hub the test holds, so what a test pushes reaches the run
        // and the calls the run makes can be read back from `hub->calls`.
        harness.providers.overrideHostHubFactory([this] { return std::static_pointer_cast<LiveTestHostHub>(hub); });
    }
    void setUp()
    {
        backend.setList(QStringLiteral("TeacherLiveTests"), "QuillBay_tutorLiveTests", J::array());
        backend.setList(QStringLiteral("TeacherLiveTestSessions"), "QuillBay_tutorLiveTestSessions", J::array());
        backend.files.insert("/pictures/moon.png", StubHttpServer::Answer::text(200, pngOf({800, 500}), "image/png"));
        hub->snapshot.status = SessionStatus::Lobby;
        // The 24 joined are used beyond the lobby: when an answered event gives 0 as its total,
        // the header is expected to show "6 / 24".
        hub->snapshot.lobby = LobbyInfo{.invited = 30, .joined = 24, .joinedNames = {}, .notJoinedNames = {}};
    }
    // Opens the run and shows `question`; true once its view is up.
    bool open(const LiveQuestion &question, int total = 5)
    {
        if (!harness.show())
            return false;
        harness.providers.routerProvider()->push(
            Routes::run(QStringLiteral("run-1")),
                        QVariant::fromValue(RunArgs{QStringLiteral("run-1"), QStringLiteral("Forces, week 3"), total, 30}));
        // The controller is looked up afresh on each try and may still be null just after the
        // route is pushed, hence the null check before its phase is read.
        if (!QTest::qWaitFor([this] { return controller() && controller()->phase() == RunPhase::Lobby; }))
            return false;
        push(QuestionEvent{question});
        // Both conditions are needed: the question's text has to be there and the lobby's start
        // button gone, so later lookups don't meet a screen halfway between the two.
        return QTest::qWaitFor([this] { return find(QStringLiteral("question.text")) && !find(QStringLiteral("lobby.start")); });
    }
    RunController *controller() { return harness.providers.runProvider()->find(QStringLiteral("run-1")); }
    // Only puts the event on the hub's channel. The view follows afterwards, so tests wait with a
    // QTRY macro before checking what the event changed.
    void push(HostEvent event) { hub->channel.add(std::move(event)); }
    QQuickItem *find(const QString &key) const { return harness.find(key); }
    QString text(const QString &key) const { return ScreenHarness::textOf(find(key)); }
    // Needs the question view to be up, because the ring is dereferenced without a check. Call it
    // after `open` has returned true.
    ServerCountdown *countdown() const { return find(QStringLiteral("question.ring"))->findChild<ServerCountdown *>(); }
    // Gives the item's rectangle in scene coordinates, so items with different parents can be
    // compared directly. A missing item gives an empty rectangle instead of a crash, so a test
    // that must tell the two apart checks `isEmpty` or finds the item first.
    QRectF rectOf(const QString &key) const
    {
        const QQuickItem *item = find(key);
        return item ? QRectF(item->mapToScene({0, 0}), item->size()) : QRectF();
    }

    // Declared before the harness on purpose: `setUp()` uses both the hub and the backend while
    // the harness is still being initialised, and members are destroyed in reverse, so the harness
    // goes first.
    std::shared_ptr<FakeHostHub> hub = std::make_shared<FakeHostHub>();
    FakeBackend backend;
    ScreenHarness harness;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in `_data` supplies the rows for the
// slot of the same name. Each test builds its own `QuestionRun`, so no screen, hub or backend
// state passes from one to the next.
class TestQuestionView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gridShapes_data()
    {
        QTest::addColumn<int>("options");
        // Row and column of the last option, counted from 0. With five options in two columns the
        // last has index 4, which is row 2, column 0.
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("lastColumn");
        QTest::newRow("one fills the width") << 1 << 0 << 0;
        QTest::newRow("three leave the bottom right empty") << 3 << 1 << 0;
        QTest::newRow("five make three rows") << 5 << 2 << 0;
    }
    void gridShapes()
    {
        QFETCH(int, options);
        QFETCH(int, lastRow);
        QFETCH(int, lastColumn);
        QuestionRun run;
        QVERIFY(run.open(questionOf(options)));
        const QRectF grid = run.rectOf(QStringLiteral("question.options"));
        // Waits for the last option to exist, then checks that there is none after it, so the grid
        // holds exactly the options asked for.
        QTRY_VERIFY(run.find(QStringLiteral("option.%1").arg(options - 1)));
        QVERIFY(!run.find(QStringLiteral("option.%1").arg(options)));
        const QRectF first = run.rectOf(QStringLiteral("option.0"));
        const QRectF last = run.rectOf(QStringLiteral("option.%1").arg(options - 1));
        // One option takes the whole width; more share two columns with a gap of 18. In a grid
        // 1000 wide, two columns give (1000 - 18) / 2 = 491 each.
        const double columns = options == 1 ? 1 : 2;
        QCOMPARE(qRound(first.width()), qRound((grid.width() - (columns - 1) * 18) / columns));
        // Each row above the last adds one option height and one gap. With options 100 high, the
        // fifth starts 2 * (100 + 18) = 236 below the top of the grid. Both sides are rounded, so
        // fractions of a pixel in the layout don't matter.
        QCOMPARE(qRound(last.top() - grid.top()), qRound(lastRow * (first.height() + 18)));
        QCOMPARE(qRound(last.left() - grid.left()), qRound(lastColumn * (first.width() + 18)));
        QVERIFY(first.height() >= 72 && first.height() <= 150);
    }

    // A low window with a passage and six options: a class cannot scroll, so every option is
    // on the stage whole, its row no lower than 56.
    void everyOptionOnTheStageInALowWindow()
    {
        QuestionRun run({1024, 640});
        LiveQuestion question = questionOf(6);
        question.passage = QStringLiteral("A satellite stays in orbit because it keeps falling towards the planet while moving "
                                          "sideways fast enough to keep missing it. The Moon does the same around the Earth.");
        QVERIFY(run.open(question));
        QTRY_VERIFY(run.find("option.5"));
        // The rectangles below are read once, without a retry, so the layout gets a moment to
        // settle first.
        QTest::qWait(300);
        run.harness.shoot(QStringLiteral("question-six-passage"));
        const QRectF stage(0, 0, 1024, 640);
        const QRectF grid = run.rectOf("question.options");
        for (int i = 0; i < 6; ++i) {
            const QRectF option = run.rectOf(QStringLiteral("option.%1").arg(i));
            // An option must lie wholly inside the window and inside the grid. The grid is widened
            // by 1 on each side to allow for rounding; the window is not.
            QVERIFY2(stage.contains(option) && grid.adjusted(-1, -1, 1, 1).contains(option), qPrintable(QString::number(i)));
            QVERIFY(option.height() >= 56);
        }
        // Fitting is not enough: the grid must also refuse to be dragged, or options could still
        // be moved off the stage.
        QVERIFY(!run.find("question.options")->property("interactive").toBool());
    }

    void ringCountsOnTheServerClock_data()
    {
        // Milliseconds from `clockStart` to the deadline. A negative value stands for a question
        // without one, which the test turns into a `deadlineTs` of 0.
        QTest::addColumn<qint64>("deadlineIn");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<int>>("ticks");
        QTest::newRow("ticks 5…1 once each") << qint64(7'000) << 20'000 << "7" << QList<int>{5, 4, 3, 2, 1};
        // With a limit of 0 there is nothing to divide by, so the ring's fraction is expected to
        // be 0 while the seconds still count down from the deadline.
        QTest::newRow("zero limit still counts") << qint64(3'000) << 0 << "3" << QList<int>{3, 2, 1};
        QTest::newRow("no deadline is locked from the start") << qint64(-1) << 20'000 << "" << QList<int>{};
    }
    void ringCountsOnTheServerClock()
    {
        QFETCH(qint64, deadlineIn);
        QFETCH(int, limit);
        QFETCH(QString, shown);
        QFETCH(QList<int>, ticks);
        qint64 now = clockStart; // outlives the view, which reads it until it goes
        QuestionRun run;
        LiveQuestion question = questionOf(4);
        question.timeLimitMs = limit;
        question.deadlineTs = deadlineIn < 0 ? 0 : clockStart + deadlineIn;
        QVERIFY(run.open(question));
        ServerCountdown *countdown = run.countdown();
        QVERIFY(countdown);
        // The spy is attached before the clock is swapped, so a tick sent by the swap itself would
        // be counted too.
        QSignalSpy ticked(countdown, &ServerCountdown::finalSecond);
        countdown->setClock([&now] { return now; });
        QQuickItem *ring = run.find("question.ring");
        // Without a deadline the lock stands where the number would be, the ring is empty and
        // nothing is timing, so there are no ticks to play through and the row ends here.
        if (shown.isEmpty()) {
            QVERIFY(run.find("question.timer.lock"));
            QVERIFY(!run.find("question.timer"));
            QCOMPARE(ring->property("fraction").toDouble(), 0.0);
            QVERIFY(!countdown->isTiming());
            return;
        }
        // Checked with no wait, so the new clock has to show at once. For the first row that is
        // "7" and a fraction of 7000 / 20000 = 0.35.
        QCOMPARE(run.text("question.timer"), shown);
        QCOMPARE(ring->property("fraction").toDouble(), limit > 0 ? double(deadlineIn) / limit : 0.0);
        // Moves time on in steps of 200 ms, so five firings fall in each second and a tick
        // repeated within a second would show up in the list. For 7 seconds that is 35 firings,
        // the last exactly at the deadline, which must stop the countdown.
        while (now < clockStart + deadlineIn) {
            now += 200;
            countdown->fire();
        }
        QList<int> played;
        for (const auto &arguments : ticked)
            played << arguments.at(0).toInt();
        QCOMPARE(played, ticks);
        QVERIFY(!countdown->isTiming());
        QTRY_VERIFY(run.find("question.timer.lock"));
    }

    // The ring's last seconds tick through the run's sounds, at the seconds the ring shows,
    // and the teacher's mute silences them as it does every other sound of the run.
    void finalSecondsTickThroughTheRunsSounds_data()
    {
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QList<int>>("ticks");
        QTest::newRow("heard") << false << QList<int>{5, 4, 3, 2, 1};
        QTest::newRow("muted") << true << QList<int>{};
    }
    void finalSecondsTickThroughTheRunsSounds()
    {
        QFETCH(bool, muted);
        QFETCH(QList<int>, ticks);
        qint64 now = clockStart;
        QList<int> heard;
        // Stays null until the view is open. The player's callback reads it by reference when a
        // sound plays, so it has to be set before the loop fires the countdown.
        ServerCountdown *countdown = nullptr;
        // Declared before `run`, so the board and the variables its callbacks capture are still
        // alive when the screen that uses them is destroyed. The mute comes from this lambda and
        // not from the app settings, which `QuestionRun` always sets to muted.
        AudioSoundBoard sounds([muted] { return muted; },
                               [&](const QString &) {
                                   return std::make_unique<HeardPlayer>([&](const QUrl &asset) {
                                       // Other sounds are ignored. For a tick, the second showing
                                       // at that moment is noted, so the list proves both the
                                       // number of ticks and that they agree with the ring.
                                       if (asset == Sfx::asset(Sfx::Tick))
                                           heard << countdown->seconds();
                                   });
                               });
        QuestionRun run;
        LiveQuestion question = questionOf(4);
        question.deadlineTs = clockStart + 7'000;
        QVERIFY(run.open(question));
        // The test's board has to be in place before the clock starts moving, or the ticks would
        // go to another one.
        run.find("run.page")->findChild<RunScreenModel *>()->setSounds(&sounds);
        countdown = run.countdown();
        countdown->setClock([&now] { return now; });
        while (now < clockStart + 7'000) {
            now += 200;
            countdown->fire();
        }
        QCOMPARE(heard, ticks);
    }

    void lockAndRevealStopTheRingAtOnce()
    {
        // `now` stays the same throughout, 15 seconds before the deadline, so when the ring stops
        // it is the event that stopped it and not the time running out.
        qint64 now = clockStart;
        QuestionRun run;
        LiveQuestion question = questionOf(4);
        question.deadlineTs = clockStart + 15'000;
        QVERIFY(run.open(question));
        run.countdown()->setClock([&now] { return now; });
        QTRY_COMPARE(run.text("question.timer"), QStringLiteral("15"));
        QVERIFY(run.find("question.lock"));

        // Locking replaces the number with the lock and the lock button with the reveal button.
        // The countdown must stop too, or the ring would go on under a locked question.
        run.push(LockedEvent{question.id});
        QTRY_VERIFY(run.find("question.timer.lock"));
        QVERIFY(!run.countdown()->isTiming());
        QVERIFY(run.find("question.locked"));
        QVERIFY(!run.find("question.lock"));
        QVERIFY(run.find("question.reveal"));
        run.harness.shoot(QStringLiteral("question-locked"));

        // The reveal must not start the ring again: the lock stays and the countdown remains
        // stopped.
        run.push(RevealedEvent{revealOf(question)});
        QTRY_VERIFY(run.find("question.next"));
        QVERIFY(run.find("question.timer.lock"));
        QVERIFY(!run.countdown()->isTiming());
    }

    void textSizeAtTheLongLine_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("size");
        // The two rows sit on either side of the limit: 140 characters still get the large size,
        // and one more drops to the small one.
        QTest::newRow("140") << 140 << 44;
        QTest::newRow("141") << 141 << 34;
    }
    void textSizeAtTheLongLine()
    {
        QFETCH(int, length);
        QFETCH(int, size);
        QuestionRun run;
        LiveQuestion question = questionOf(4);
        question.text = QString(length, u'm');
        QVERIFY(run.open(question));
        QCOMPARE(run.find("question.text")->property("font").value<QFont>().pixelSize(), size);
    }

    // A run of unknown length (neither the run nor its questions say how many) never reads
    // "Reveal results"; the question's own total is what the header shows.
    void unknownTotalFallsBackToTheQuestions()
    {
        QuestionRun run;
        LiveQuestion question = questionOf(4);
        // Index 4 is the same place as in the last-question test below, so the only difference is
        // the missing total. That shows the button's wording depends on a known length.
        question.index = 4;
        question.total = 0;
        QVERIFY(run.open(question, 0));
        QCOMPARE(run.text("question.number"), QStringLiteral("Question 5 of 0"));
        // The event's total of 0 is not shown; the 24 who joined in the lobby snapshot take its
        // place.
        run.push(AnsweredEvent{AnsweredCount{.count = 6, .of = 0, .questionId = {}}});
        QTRY_COMPARE(run.text("question.answered"), QStringLiteral("Answered 6 / 24"));
        run.push(RevealedEvent{revealOf(question)});
        QTRY_VERIFY(run.find("question.next"));
        QCOMPARE(run.text("question.next"), QStringLiteral("Next question"));
    }

    void lastQuestionRevealsResults()
    {
        QuestionRun run;
        LiveQuestion question = questionOf(4);
        question.index = 4;
        QVERIFY(run.open(question, 5));
        run.push(RevealedEvent{revealOf(question)});
        QTRY_VERIFY(run.find("question.next"));
        QCOMPARE(run.text("question.next"), QStringLiteral("Reveal results"));
        // Opening the run and the question may already have left calls in the list. Clearing it
        // lets the comparison demand that the click causes exactly one call, `Finish`.
        run.hub->calls.clear();
        run.harness.click(run.find("question.next"));
        QTRY_COMPARE(run.hub->calls, QStringList{QStringLiteral("Finish run-1")});
        run.harness.shoot(QStringLiteral("question-last-revealed"));
    }

    // Counts appear only with the reveal, 0 included; an option nobody picked still has its group.
    void countsAndGroupsAfterTheReveal()
    {
        QuestionRun run;
        const LiveQuestion question = questionOf(4);
        QVERIFY(run.open(question));
        run.push(AnsweredEvent{AnsweredCount{.count = 3, .of = 30, .questionId = {}}});
        QTRY_COMPARE(run.text("question.answered"), QStringLiteral("Answered 3 / 30"));
        // The live total may be seen before the reveal, but a count per option would give away how
        // the class is voting, so none may exist yet.
        for (int i = 0; i < 4; ++i)
            QVERIFY(!run.find(QStringLiteral("option.%1.count").arg(i)));
        QVERIFY(!run.find("reveal.correct"));
        QVERIFY(!run.find("question.who"));

        run.push(RevealedEvent{revealOf(question)});
        QTRY_VERIFY(run.find("reveal.correct"));
        QCOMPARE(run.text("reveal.correct"), QStringLiteral("Correct 2"));
        QVERIFY(!run.find("question.answered"));
        // Counted from `revealOf`: Asha on o0 gives 1, Ben and Chitra on o1 give 2, and nobody
        // chose o2 or o3. Dev has no option and adds to none of them.
        const QStringList counts{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(run.text(QStringLiteral("option.%1.count").arg(i)), counts[i]);
        QCOMPARE(run.find("option.1")->property("look").toInt(), int(QuestionRules::Correct));
        QCOMPARE(run.find("option.0")->property("look").toInt(), int(QuestionRules::Wrong));
        QTRY_VERIFY(run.find("who.o2.nobody"));
        QCOMPARE(run.text("who.o2.nobody"), QStringLiteral("Nobody"));
        QCOMPARE(run.text("who.o1.count"), QStringLiteral("2"));
        QVERIFY(!run.find("who.o1.nobody"));
        // The wrong group comes after the right one.
        QVERIFY(run.rectOf("who.o0").top() > run.rectOf("who.o1").top());
        run.harness.shoot(QStringLiteral("question-single-revealed"));
    }

    void whoAnsweredNeedsRoom_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shows");
        // The two widths sit on either side of the limit: the list of who answered what needs at
        // least 1100.
        QTest::newRow("1099") << 1099 << false;
        QTest::newRow("1100") << 1100 << true;
    }
    void whoAnsweredNeedsRoom()
    {
        QFETCH(int, width);
        QFETCH(bool, shows);
        QuestionRun run({width, 800});
        const LiveQuestion question = questionOf(4);
        QVERIFY(run.open(question));
        // Makes sure the view is as wide as the window, so the row's number really is the width
        // being tested.
        QCOMPARE(run.find("question.view")->width(), double(width));
        run.push(RevealedEvent{revealOf(question)});
        // Waits for another part of the reveal first. Without it, the narrow row could pass simply
        // because the reveal had not arrived yet.
        QTRY_VERIFY(run.find("reveal.correct"));
        QCOMPARE(run.find("question.who") != nullptr, shows);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("key");
        QTest::newRow("served") << "pictures/moon.png"
                                << "question.image";
        // The backend has no entry for this address, so the load fails and the placeholder with
        // its own key has to appear.
        QTest::newRow("broken") << "/pictures/missing.png"
                                << "question.image.broken";
    }
    void pictures()
    {
        QFETCH(QString, address);
        QFETCH(QString, key);
        QuestionRun run;
        LiveQuestion question = questionOf(4);
        question.mediaUrl = address;
        QVERIFY(run.open(question));
        // Finding the item is not enough: its `broken` flag must match the row, and a served
        // picture must have grown past 300 before its box is measured. The longer timeout leaves
        // time for the picture to be fetched.
        QTRY_VERIFY_WITH_TIMEOUT(run.find(key) && run.find(key)->property("broken").toBool() == key.endsWith("broken")
                                     && (key.endsWith("broken") || run.find(key)->width() > 300),
                                 10'000);
        const QRectF box = run.rectOf(key);
        // The box, its inset included.
        QVERIFY(box.width() <= 520);
        // The text keeps the row's rest, the options their area.
        QVERIFY(run.rectOf("question.text").right() <= box.left());
        QVERIFY(run.find("option.3"));
        run.harness.shoot(QStringLiteral("question-picture-") + QTest::currentDataTag());
    }

    // The passage stands above the question, the picture beside its text, the options below
    // them; once revealed, both stay, on the left of who answered what.
    void passageAbovePictureBesideKeptAfterReveal_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void passageAbovePictureBesideKeptAfterReveal()
    {
        QFETCH(QSize, size);
        QuestionRun run(size);
        LiveQuestion question = questionOf(4);
        question.passage = QStringLiteral("A satellite stays in orbit because it keeps falling towards the planet while moving "
                                          "sideways fast enough to keep missing it. The Moon does the same around the Earth.");
        question.mediaUrl = QStringLiteral("pictures/moon.png");
        QVERIFY(run.open(question));
        const auto pictureShown = [&run] {
            const QQuickItem *image = run.find(QStringLiteral("question.image"));
            return image && image->width() > 200;
        };
        QTRY_VERIFY_WITH_TIMEOUT(pictureShown(), 10'000);
        const double viewHeight = run.find("question.view")->height();
        // Reads the rectangles again on each call, so the same rules are checked before and after
        // the reveal. The passage may take up to 22% of the view's height, 198 for a view 900
        // high, with half a pixel for rounding.
        const auto placed = [&run, viewHeight] {
            const QRectF passage = run.rectOf("question.passage");
            const QRectF text = run.rectOf("question.text");
            const QRectF picture = run.rectOf("question.image");
            const QRectF options = run.rectOf("question.options");
            QVERIFY(!passage.isEmpty());
            QVERIFY(passage.height() <= 0.22 * viewHeight + 0.5);
            QVERIFY(passage.bottom() <= text.top() && passage.bottom() <= picture.top());
            QCOMPARE(text.top(), picture.top());
            QVERIFY(text.right() <= picture.left());
            QVERIFY(passage.right() >= picture.right() - 0.5);
            QVERIFY(std::max(text.bottom(), picture.bottom()) <= options.top());
        };
        placed();
        run.harness.shoot(QStringLiteral("question-passage-picture"));

        run.push(RevealedEvent{revealOf(question)});
        QTRY_VERIFY(run.find("reveal.correct"));
        QTRY_VERIFY(run.find("question.who"));
        // The list of who answered now takes the right-hand side, so the layout has become
        // narrower; the order of passage, text, picture and options must still hold.
        placed();
        const QRectF who = run.rectOf("question.who");
        QVERIFY(run.rectOf("question.passage").right() <= who.left());
        QVERIFY(run.rectOf("question.image").right() <= who.left());
        run.harness.shoot(QStringLiteral("question-passage-picture-revealed"));
    }

    // Each type before and after the reveal, at the panel's common sizes and at a large text scale.
    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::newRow("1440x900") << QSize(1440, 900) << 1.0;
        QTest::newRow("1024x640") << QSize(1024, 640) << 1.0;
        QTest::newRow("scale 1.75") << QSize(1440, 900) << 1.75;
    }
    void screenshots()
    {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        const QString suffix = scale > 1 ? QStringLiteral("-large") : QString();
        struct Kind {
            QString name;
            QuestionType::Value type;
            int options;
        };
        const QList<Kind> kinds{{QStringLiteral("single"), QuestionType::Single, 4},
                                 {QStringLiteral("multi"), QuestionType::Multi, 6},
                                  {QStringLiteral("truefalse"), QuestionType::TrueFalse, 2},
                                   {QStringLiteral("numeric"), QuestionType::Numeric, 0}};
        for (const Kind &kind : kinds) {
            // A new run for each kind, so the lock and reveal state of one doesn't carry over into
            // the next.
            QuestionRun run(size, scale);
            LiveQuestion question = questionOf(kind.options, kind.type);
            // No clock is swapped in here, so the deadline is set from the real time, a minute
            // ahead, to keep the ring running while the picture is taken.
            question.deadlineTs = QDateTime::currentMSecsSinceEpoch() + 60'000;
            if (kind.type == QuestionType::TrueFalse)
                question.options = {optionOf(0, QStringLiteral("True")), optionOf(1, QStringLiteral("False"))};
            if (kind.type == QuestionType::Numeric)
                question.text = QStringLiteral("How many seconds does light take to travel from the Moon to the Earth?");
            if (kind.type == QuestionType::Multi)
                question.passage = QStringLiteral("Newton's first law: a body keeps its state of rest or of uniform motion "
                                                  "unless a force acts on it.");
            QVERIFY(run.open(question));
            run.push(AnsweredEvent{AnsweredCount{.count = 17, .of = 30, .questionId = {}}});
            QTRY_COMPARE(run.text("question.answered"), QStringLiteral("Answered 17 / 30"));
            run.harness.shoot(QStringLiteral("question-%1%2").arg(kind.name, suffix));
            RevealInfo reveal = revealOf(question);
            // A numeric question has no options, so the shared reveal is rewritten with numbers.
            // Whoever had picked an option gets a number: 1.28 for Ben and Chitra, 3.0 for Asha,
            // none for Dev. The ids are cleared last in the loop because they tell who had
            // answered.
            if (kind.type == QuestionType::Numeric) {
                reveal.correctOptionIds.clear();
                reveal.correctNumeric = 1.28;
                for (StudentAnswer &answer : reveal.answers) {
                    if (!answer.optionIds.isEmpty())
                        answer.numeric = answer.correct ? 1.28 : 3.0;
                    answer.optionIds.clear();
                }
            }
            run.push(RevealedEvent{reveal});
            QTRY_VERIFY(run.find("reveal.correct"));
            run.harness.shoot(QStringLiteral("question-%1-revealed%2").arg(kind.name, suffix));
        }
    }
};

// The class with Q_OBJECT lives in this .cpp, so its moc output has to be included here, after the
// class definition.
QB_TEST_MAIN(TestQuestionView)
#include "test_question_view.moc"
