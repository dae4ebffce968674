/*
 * Runs the teacher's live test screen through its phases, from joining and lobby to question, end
 * and cancellation, with the test playing the server. StageRun prepares a snapshot in the fake
 * hub, opens the run, pushes hub events and reads back both the items on screen and the commands
 * the hub recorded. The snapshot has to be set before the run is opened, as it is the state the
 * screen joins with; later changes go through events. Tests that compare the recorded commands
 * exactly mostly clear them after opening, because joining itself records one.
 */
#include "core/server_clock.h"
#include "fake_host_hub.h"
#include "features/stage/presenter_remote.h"
#include "features/stage/run_screen_model.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "navigation/routes.h"
#include "screen_harness.h"
#include "test_main.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSignalSpy>

#include <functional>

using J = nlohmann::ordered_json;

namespace {

// The joined count comes from the list, so it cannot disagree with the names, but it may exceed
// `invited`, as with late joiners.
LobbyInfo lobbyOf(int invited, const QStringList &joined, const QStringList &missing = {})
{
    return LobbyInfo{.invited = invited, .joined = int(joined.size()), .joinedNames = joined, .notJoinedNames = missing};
}

// Names depend only on their index, so namesFrom(0, 4) is namesFrom(0, 3) plus one. That lets a
// test add a single student to a lobby.
QStringList namesFrom(int first, int count)
{
    static const QStringList pool{
        QStringLiteral("Asha"),   QStringLiteral("Ben"),    QStringLiteral("Chitra"), QStringLiteral("Dev"),
                                                                                                     QStringLiteral("Esha"),   QStringLiteral("Farhan"), QStringLiteral("Gita"),   QStringLiteral("Hari"),
                                                                                                                                                                                                  QStringLiteral("Ishaan"), QStringLiteral("Jaya")};
    QStringList names;
    // Past the pool of ten a number keeps the names distinct: index 10 gives "Asha 1" and index 23
    // gives "Dev 2". The chips are looked up by name, so duplicates would be ambiguous.
    for (int i = first; i < first + count; ++i)
        names << pool[i % pool.size()] + (i >= pool.size() ? QStringLiteral(" ") + QString::number(i / pool.size()) : QString());
    return names;
}

// The index counts from 0, so questionNumbered(0) is what the screen calls question 1.
LiveQuestion questionNumbered(int index)
{
    LiveQuestion question;
    question.id = QStringLiteral("q%1").arg(index);
    question.index = index;
    question.text = QStringLiteral("Which force keeps the Moon in orbit?");
    return question;
}

// The run screen of one run over a fake hub; the test plays the hub's part.
struct StageRun {
    explicit StageRun(QSize size = {1440, 900}, AppSettings settings = {})
        : harness((setUp(), backend), teacherSession(), size, settings)
    {
        // Hands the run the same hub the test holds. It has to be in place before a run route is
        // pushed, since that is when a hub is needed. The captured `this` means a StageRun must
        // not be moved.
        harness.providers.overrideHostHubFactory([this] { return std::static_pointer_cast<LiveTestHostHub>(hub); });
    }
    void setUp()
    {
        backend.setList(QStringLiteral("TeacherLiveTests"), "QuillBay_tutorLiveTests", J::array());
        backend.setList(QStringLiteral("TeacherLiveTestSessions"), "QuillBay_tutorLiveTestSessions", J::array());
        hub->snapshot.status = SessionStatus::Lobby;
        hub->snapshot.lobby = lobbyOf(30, {});
    }
    // Opens the run from home, as the batch picker does; true once the view of `phase` shows.
    bool open(int total = 12)
    {
        // Two waits follow the push: the phase leaves Connecting first, but the joining view takes
        // a moment more to fade, and a click or key sent meanwhile could meet a view on its way
        // out.
        if (!harness.show())
            return false;
        harness.providers.routerProvider()->push(
            Routes::run(QStringLiteral("run-1")),
                        QVariant::fromValue(RunArgs{QStringLiteral("run-1"), QStringLiteral("Kinematics, week 3"), total, 30}));
        // Joined, and the joining view has faded out.
        return QTest::qWaitFor([this] { return controller() && controller()->phase() != RunPhase::Connecting; })
            && QTest::qWaitFor([this] { return !find(QStringLiteral("run.connecting")); });
    }
    // Null when the provider holds no such run. The leaving tests use that to see that the run was
    // let go.
    RunController *controller() { return harness.providers.runProvider()->find(QStringLiteral("run-1")); }
    // Needs the run page on screen, as the looked-up item is used without a check; call it after
    // open().
    RunScreenModel *screen() const { return find(QStringLiteral("run.page"))->findChild<RunScreenModel *>(); }
    void push(HostEvent event) { hub->channel.add(std::move(event)); }
    QQuickItem *find(const QString &key) const { return harness.find(key); }
    void click(const QString &key) { harness.click(find(key)); }
    QString text(const QString &key) const { return ScreenHarness::textOf(find(key)); }
    // Goes to the window and not to one item, as a presenter remote's key would, so focus and
    // shortcuts decide who gets it.
    void key(int key) { QTest::keyClick(harness.window.get(), Qt::Key(key)); }
    // The toasts shown, in order.
    QStringList toasts;
    // Records from this call on, so it belongs after open() and before the action under test. The
    // model is also the connection's context, so the connection ends when the model does.
    void listenToToasts()
    {
        QObject::connect(screen(), &RunScreenModel::toast, screen(), [this](const QString &message, bool) { toasts << message; });
    }

    // `hub` and `backend` have to stay above `harness`: its initializer calls setUp(), which
    // writes to both.
    std::shared_ptr<FakeHostHub> hub = std::make_shared<FakeHostHub>();
    FakeBackend backend;
    ScreenHarness harness;
};

} // namespace

class TestRunScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void joiningShowsConnectingThenTheLobby()
    {
        StageRun run;
        // Holds the Host command open, so the connecting view stays up long enough to be seen.
        run.hub->holdCommands = true;
        QVERIFY(run.harness.show());
        run.harness.providers.routerProvider()->push(Routes::run(QStringLiteral("run-1")));
        QTRY_VERIFY(run.find("run.connecting"));
        QVERIFY(!run.find("stage.reconnecting"));
        // release() completes a command that is waiting, so the test first makes sure that Host
        // has reached the hub.
        QTRY_VERIFY(run.hub->calls.contains(QStringLiteral("Host run-1")));
        run.hub->release();
        QTRY_VERIFY(run.find("lobby.start"));
    }

    void failedJoinShowsTheErrorWithRetry()
    {
        StageRun run;
        run.hub->failNextWith = QStringLiteral("Failed to connect to the hub");
        QVERIFY(run.harness.show());
        run.harness.providers.routerProvider()->push(Routes::run(QStringLiteral("run-1")));
        QTRY_VERIFY(run.find("run.error"));
        // The raw hub text is not shown; the page turns it into a sentence the teacher can act on.
        QCOMPARE(run.find("run.error")->property("message").toString(),
                 QStringLiteral("No connection to the live test server. Check the internet and try again."));
        // Calls the controller directly in place of the retry button. The hub was told to fail
        // only its next command, so this second join goes through.
        run.controller()->connect();
        QTRY_VERIFY(run.find("lobby.start"));
    }

    void lobbyCounts_data()
    {
        QTest::addColumn<int>("invited");
        QTest::addColumn<int>("joined");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("filled");
        QTest::newRow("nobody invited") << 0 << 0 << QStringLiteral("0 of 0 joined") << 0.0;
        QTest::newRow("some joined") << 30 << 12 << QStringLiteral("12 of 30 joined") << 0.4;
        // 31 of 30 would be more than the full width, so the bar stops at 1.0 while the text keeps
        // the real numbers. With nobody invited the share has to be 0 and not a division by zero.
        QTest::newRow("late joiners") << 30 << 31 << QStringLiteral("31 of 30 joined") << 1.0;
    }

    void lobbyCounts()
    {
        QFETCH(int, invited);
        QFETCH(int, joined);
        QFETCH(QString, message);
        QFETCH(double, filled);
        StageRun run;
        // The missing names start where the joined ones stop: 12 of 30 leaves indexes 12 to 29, so
        // no student is in both lists. max() keeps the count at 0 when more joined than were
        // invited.
        run.hub->snapshot.lobby = lobbyOf(invited, namesFrom(0, joined), namesFrom(joined, std::max(0, invited - joined)));
        QVERIFY(run.open(0));
        QTRY_COMPARE(run.text("lobby.joinedOf"), message);
        QQuickItem *bar = run.find("lobby.bar");
        // Both widths are rounded to whole pixels, and the comparison is repeated until the bar
        // has reached its length.
        QTRY_COMPARE(qRound(run.find("lobby.bar.fill")->width()), qRound(bar->width() * filled));
        QVERIFY(!run.find("lobby.questions")); // a test of unknown length has no questions pill
        // The names panel's count is the small pill: the big count is the room's.
        QCOMPARE(run.text("lobby.joinedPill"), QString::number(joined));
        QVERIFY(!run.find("lobby.joinedPill")->property("big").toBool());
    }

    // Only the student who just joined animates in; the chips already there stay still.
    void onlyTheNewChipGrowsIn()
    {
        StageRun run;
        run.hub->snapshot.lobby = lobbyOf(30, namesFrom(0, 3));
        QVERIFY(run.open());
        QTRY_VERIFY(run.find("j-Chitra"));
        // Asha's chip has to be fully grown before the next student arrives; otherwise its own
        // entrance could be mistaken for a second one.
        QTRY_COMPARE(run.find("j-Asha")->property("appear").toReal(), 1.0);
        QQuickItem *asha = run.find("j-Asha");

        run.push(LobbyEvent{lobbyOf(30, namesFrom(0, 4))});
        QTRY_VERIFY(run.find("j-Dev"));
        // Read right after the chip is found, while it is still growing. A wait in between would
        // let the animation finish and the check fail.
        QVERIFY(run.find("j-Dev")->property("appear").toReal() < 1.0);
        // The same pointer proves that the chip was kept. A rebuilt list would make new items for
        // everybody and animate them all.
        QCOMPARE(run.find("j-Asha"), asha);
        QCOMPARE(asha->property("appear").toReal(), 1.0);
        // Newest first.
        QTRY_VERIFY(run.find("j-Dev")->mapToScene({0, 0}).x() < run.find("j-Chitra")->mapToScene({0, 0}).x());
    }

    void startAsksWhenNobodyJoined()
    {
        StageRun run;
        QVERIFY(run.open());
        QTRY_VERIFY(run.find("lobby.start"));
        // Joining has already recorded "Host run-1"; clearing it lets the checks below compare the
        // whole list.
        run.hub->calls.clear();
        run.click("lobby.start");
        QTRY_VERIFY(run.find("confirm.no"));
        run.click("confirm.no");
        QTRY_VERIFY(!run.find("confirm.no"));
        // Proving that nothing was sent needs some time: an immediate comparison would pass before
        // a stray command could arrive.
        QTest::qWait(100);
        QCOMPARE(run.hub->calls, QStringList{});

        run.push(LobbyEvent{lobbyOf(30, namesFrom(0, 2))});
        // The click has to come after the controller knows of the two students, or the dialog
        // would open again.
        QTRY_COMPARE(run.controller()->joined(), 2);
        run.click("lobby.start");
        QTRY_COMPARE(run.hub->calls, QStringList{QStringLiteral("ShowQuestion run-1 0")});
        QVERIFY(!run.find("confirm.no"));
    }

    // "Start anyway?" still open when auto mode opens question 1: the dialog closes with its
    // phase, and a yes pressed on its way out starts nothing (question 1 is not skipped).
    void startAnywayClosesWhenAutoModeStarts()
    {
        StageRun run;
        QVERIFY(run.open());
        run.hub->calls.clear();
        run.click("lobby.start");
        QTRY_VERIFY(run.find("confirm.yes"));
        // The button is kept by pointer so that it can still be pressed after the phase has
        // changed and the dialog is closing.
        QQuickItem *yes = run.find("confirm.yes");
        run.push(QuestionEvent{questionNumbered(0)});
        QTRY_COMPARE(run.controller()->phase(), RunPhase::Question);
        // No wait comes before this click, since the press has to land while the dialog is on its
        // way out.
        run.harness.click(yes);
        QTRY_VERIFY(!run.find("confirm.yes"));
        QTest::qWait(100);
        QCOMPARE(run.hub->calls, QStringList{});
    }

    // The question view fading out after the run ended takes no press.
    void theFadingQuestionViewTakesNoPress()
    {
        StageRun run;
        QVERIFY(run.open());
        run.push(QuestionEvent{questionNumbered(0)});
        QTRY_VERIFY(run.find("question.reveal"));
        QTRY_VERIFY(run.find("question.reveal")->isEnabled());
        QQuickItem *reveal = run.find("question.reveal");
        run.hub->calls.clear();
        run.push(FinishedEvent{FinishedInfo()});
        QTRY_COMPARE(run.controller()->phase(), RunPhase::Finished);
        // Makes sure the view is still visible. Had it already gone, the click and the key below
        // would prove nothing.
        QVERIFY(ScreenHarness::isShown(reveal));
        run.harness.click(reveal);
        run.key(Qt::Key_Space);
        QTest::qWait(100);
        QCOMPARE(run.hub->calls, QStringList{});
    }

    void busyDisablesAndSpins()
    {
        StageRun run;
        run.hub->snapshot.lobby = lobbyOf(30, namesFrom(0, 2));
        QVERIFY(run.open());
        // Set only after open(), so that joining completes and just the start command is left
        // hanging. While it hangs, the pressed button shows the spinner and the other action is
        // disabled as well.
        run.hub->holdCommands = true;
        run.click("lobby.start");
        QTRY_VERIFY(run.controller()->busy());
        QVERIFY(!run.find("lobby.start")->isEnabled());
        QVERIFY(run.find("lobby.start")->property("busy").toBool());
        QVERIFY(!run.find("lobby.sendAgain")->isEnabled());
        run.hub->release();
        QTRY_VERIFY(run.find("lobby.start")->isEnabled());
    }

    void menuByPhase()
    {
        StageRun run;
        QVERIFY(run.open());
        run.click("stage.menu");
        QTRY_VERIFY(run.find("stage.cancel"));
        QVERIFY(!run.find("stage.endNow"));
        QVERIFY(run.find("stage.keys"));
        // Closes the menu, so the later click on stage.menu opens it afresh for the question
        // phase.
        QTest::keyClick(run.harness.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!run.find("stage.cancel"));

        run.push(QuestionEvent{questionNumbered(0)});
        QTRY_COMPARE(run.controller()->phase(), RunPhase::Question);
        run.click("stage.menu");
        QTRY_VERIFY(run.find("stage.endNow"));
        QVERIFY(run.find("stage.cancel"));
        run.click("stage.endNow");
        QTRY_VERIFY(run.find("confirm.yes"));
        run.click("confirm.yes");
        // Confirming only sends the command. The phase changes when the hub reports an end, here
        // the cancelled event pushed next.
        QTRY_VERIFY(run.hub->calls.contains(QStringLiteral("Finish run-1")));

        run.push(CancelledEvent{});
        QTRY_VERIFY(run.find("cancelled.back"));
        QVERIFY(!run.find("stage.menu"));
    }

    // Cancelling asks; the run ends on the panel only when the hub says so.
    void cancelWaitsForTheHubThenEnterLeaves()
    {
        StageRun run;
        QVERIFY(run.open());
        run.click("stage.close");
        QTRY_VERIFY(run.find("confirm.yes"));
        run.click("confirm.yes");
        QTRY_VERIFY(run.hub->calls.contains(QStringLiteral("Cancel run-1")));
        // Leaves time for a wrong early exit; the lobby still has to stand, since the hub has
        // recorded the command but announced nothing.
        QTest::qWait(100);
        QVERIFY(run.find("lobby.start"));

        run.push(CancelledEvent{});
        QTRY_VERIFY(run.find("cancelled.back"));
        // Enter can leave only if the button has taken the focus by itself, so this is waited for
        // before the key is sent.
        QTRY_VERIFY(run.find("cancelled.back")->hasActiveFocus());
        run.key(Qt::Key_Return);
        QTRY_COMPARE(run.harness.providers.routerProvider()->current().name, QStringLiteral("HomeScreen"));
        QTRY_VERIFY(!run.harness.providers.runProvider()->find(QStringLiteral("run-1")));
        // Leaving disposes of the run and disconnects exactly once; a second disconnect on the way
        // out would show up here.
        QCOMPARE(run.hub->disconnects, 1);
    }

    void backIsRefusedWhileLive()
    {
        StageRun run;
        QVERIFY(run.open());
        run.harness.providers.routerProvider()->back();
        QTRY_VERIFY(run.find("confirm.no"));
        // The dialog is up but the route has not changed, so the run stays on screen while the
        // question is open.
        QCOMPARE(run.harness.providers.routerProvider()->current().name, QStringLiteral("RunScreen"));
        run.click("confirm.no");
        QTRY_VERIFY(!run.find("confirm.no"));
        QVERIFY(!run.hub->calls.contains(QStringLiteral("Cancel run-1")));
    }

    void signOutAfterTheTestEndsOnLogin()
    {
        StageRun run({1440, 900}, AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = true});
        QVERIFY(run.open());
        // The finished event opens the show on this same page, and closing the show is what leads
        // on to the sign-out.
        run.push(FinishedEvent{});
        QTRY_VERIFY(run.find("show.close"));
        run.click("show.close");
        QTRY_VERIFY(run.find("login.email"));
        QTRY_VERIFY(!run.harness.providers.runProvider()->find(QStringLiteral("run-1")));
    }

    void errorsAreToastedOnceOutsideConnecting()
    {
        StageRun run;
        run.hub->snapshot.lobby = lobbyOf(30, namesFrom(0, 2));
        QVERIFY(run.open());
        run.listenToToasts();
        // The part before the colon is the hub's own prefix and has to be gone from the toast. The
        // recorded list holds what the model sent, toast.text what is drawn.
        run.hub->failNextWith = QStringLiteral("HubException: The run has ended.");
        run.click("lobby.start");
        QTRY_COMPARE(run.toasts, QStringList{QStringLiteral("The run has ended.")});
        QTRY_COMPARE(run.text("toast.text"), QStringLiteral("The run has ended."));
        // A failed command leaves the controller without an error, so the stage stays; the full
        // error page belongs to a failed join.
        QVERIFY(!run.controller()->hasError());
    }

    // Under the pill the main actions wait, visibly; joined again, they come back.
    void reconnectingPillAndWaitingButtons()
    {
        StageRun run;
        run.hub->snapshot.lobby = lobbyOf(30, namesFrom(0, 2));
        QVERIFY(run.open());
        QVERIFY(!run.find("stage.reconnecting"));
        QTRY_VERIFY(run.find("lobby.start")->isEnabled());
        // Drops the first Host call, so the one found after reconnecting has to be a new one.
        run.hub->calls.clear();
        run.hub->loseConnection();
        QTRY_VERIFY(run.find("stage.reconnecting"));
        QVERIFY(!run.find("lobby.start")->isEnabled());
        QVERIFY(!run.find("lobby.sendAgain")->isEnabled());
        // Tries both ways to the main action, the key and the button, because a disabled button
        // alone would not show that the shortcut waits too.
        run.key(Qt::Key_PageDown);
        run.click("lobby.start");
        QTest::qWait(100);
        QCOMPARE(run.hub->calls, QStringList{});

        run.push(ConnectionEvent{true});
        QTRY_VERIFY(!run.find("stage.reconnecting"));
        QCOMPARE(run.hub->calls, QStringList{QStringLiteral("Host run-1")}); // joined again
        QTRY_VERIFY(run.find("lobby.start")->isEnabled());
    }

    // Closing while the hub cannot be reached asks to leave the run as it is, and leaves as
    // closing an ended run does: both lists read again, signed out when the setting asks.
    void closingWhileOfflineLeavesTheRunAsItIs_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("home") << false;
        QTest::newRow("sign out after each test") << true;
    }
    void closingWhileOfflineLeavesTheRunAsItIs()
    {
        QFETCH(bool, signOut);
        StageRun run({1440, 900}, AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = signOut});
        QVERIFY(run.open());
        // Sums the requests for both lists, so the number can be compared before and after
        // leaving.
        const auto listsRead = [&run] {
            return run.backend.requestsOf(QStringLiteral("TeacherLiveTests")).size()
                                          + run.backend.requestsOf(QStringLiteral("TeacherLiveTestSessions")).size();
        };
        // The home page has to have read its lists before the count is noted; otherwise that first
        // load could pass for the later one.
        QTRY_VERIFY(listsRead() > 0);
        const auto readBefore = listsRead();
        run.hub->loseConnection(/*closed=*/true);
        QTRY_VERIFY(run.find("stage.reconnecting"));
        run.click("stage.close");
        QTRY_VERIFY(run.find("confirm.yes"));
        QVERIFY(run.text("confirm.body").startsWith(QStringLiteral("The panel cannot reach the live test server")));
        run.click("confirm.yes");
        // Signing out ends on the login page, so the renewed reading of the lists is checked only
        // on the way home.
        if (signOut) {
            QTRY_VERIFY(run.find("login.email"));
        } else {
            QTRY_COMPARE(run.harness.providers.routerProvider()->current().name, QStringLiteral("HomeScreen"));
            QTRY_VERIFY(listsRead() > readBefore);
        }
        QVERIFY(!run.hub->calls.contains(QStringLiteral("Cancel run-1")));
    }

    // "End test now" confirmed after the connection dropped is not sent, and the teacher is
    // told so on the stage.
    void aCommandConfirmedOfflineIsToastedAsNotSent()
    {
        StageRun run;
        // Putting a running question in the snapshot makes open() land straight in the question
        // phase, with no event needed.
        run.hub->snapshot.status = SessionStatus::Running;
        run.hub->snapshot.question = questionNumbered(0);
        QVERIFY(run.open());
        run.click("stage.menu");
        QTRY_VERIFY(run.find("stage.endNow"));
        run.click("stage.endNow");
        QTRY_VERIFY(run.find("confirm.yes"));
        // The connection drops between opening the dialog and confirming it. That is the case at
        // hand: the menu item was available when pressed, but the command no longer has a way out.
        run.hub->loseConnection(/*closed=*/true);
        QTRY_VERIFY(run.find("stage.reconnecting"));
        run.click("confirm.yes");
        QTRY_COMPARE(run.text("toast.text"),
                     QStringLiteral("No connection to the live test server. Check the internet and try again."));
        QVERIFY(!run.hub->calls.contains(QStringLiteral("Finish run-1")));
    }

    // A presenter key held down for two seconds, or a clicker pressed twice, moves the run one
    // step: the question it opens is not revealed by the same hand.
    void aHeldKeyOrADoublePressMovesOneStep_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("held for 2 s") << true;
        QTest::newRow("pressed twice 80 ms apart") << false;
    }
    void aHeldKeyOrADoublePressMovesOneStep()
    {
        QFETCH(bool, held);
        StageRun run;
        run.hub->snapshot.status = SessionStatus::Running;
        run.hub->snapshot.question = questionNumbered(0);
        run.hub->snapshot.locked = true;
        run.hub->snapshot.revealed = RevealInfo();
        // The reveal carries the id of the question in the snapshot, so the run opens in the
        // Revealed phase, from where the next step is question 2.
        run.hub->snapshot.revealed->questionId = QStringLiteral("q0");
        QVERIFY(run.open());
        QTRY_COMPARE(run.controller()->phase(), RunPhase::Revealed);
        // Presses shortly after a phase change are ignored, so the test waits that time out;
        // otherwise its first press would already be swallowed.
        QTest::qWait(int(PresenterRemote::settleTime.count()));
        run.hub->calls.clear();
        run.hub->holdCommands = true;
        // The hub opens the next question as soon as it is asked, and completes the command after.
        const auto hubOpensTheNextQuestion = [&run] {
            QTRY_VERIFY(run.hub->calls.contains(QStringLiteral("ShowQuestion run-1 1")));
            run.push(QuestionEvent{questionNumbered(1)});
            QTRY_COMPARE(run.controller()->phase(), RunPhase::Question);
            run.hub->holdCommands = false;
            run.hub->release();
        };

        QWindow *window = run.harness.window.get();
        if (held) {
            // Qt drops the repeats it sees flagged; the rest it takes for fresh presses.
            auto *forwardKey = run.find("run.page")->findChild<QObject *>(QStringLiteral("run.forwardKey"));
            QVERIFY(forwardKey);
            // The shortcut is found by name as a plain QObject, so the spy needs the string form
            // of the signal.
            QSignalSpy activations(forwardKey, SIGNAL(activated()));
            // A press without its release, unlike keyClick(); the key counts as held until the
            // release after the loop.
            QTest::simulateEvent(window, true, Qt::Key_PageDown, Qt::NoModifier, QString(), false);
            hubOpensTheNextQuestion();
            // Held 2 s, repeating every 33 ms: flagged at first, then as plain presses.
            for (int i = 0; i < 60; ++i) {
                QTest::qWait(33);
                QTest::simulateEvent(window, true, Qt::Key_PageDown, Qt::NoModifier, QString(), i < 30);
            }
            // 1 first press + 30 unflagged repeats = 31; the 30 flagged ones never activate the
            // shortcut. This proves that the plain repeats did reach the page and were turned down
            // there.
            QCOMPARE(activations.count(), 31);
            QTest::simulateEvent(window, false, Qt::Key_PageDown, Qt::NoModifier, QString(), false);
        } else {
            run.key(Qt::Key_PageDown);
            hubOpensTheNextQuestion();
            QTest::qWait(80);
            run.key(Qt::Key_PageDown);
        }
        QTRY_COMPARE(run.controller()->phase(), RunPhase::Question);
        // Gives a second step time to show up before the commands are compared as a whole; a
        // reveal would stand in the list after ShowQuestion.
        QTest::qWait(200);
        QCOMPARE(run.hub->calls, QStringList{QStringLiteral("ShowQuestion run-1 1")});
        QCOMPARE(run.controller()->question().index, 1);
    }

    void presenterKeysPressTheMainButton()
    {
        StageRun run;
        run.hub->snapshot.lobby = lobbyOf(30, namesFrom(0, 2));
        QVERIFY(run.open());
        run.hub->calls.clear();
        // The backward keys of a remote have no action in the lobby, so they must send nothing.
        run.key(Qt::Key_PageUp);
        run.key(Qt::Key_Left);
        QTest::qWait(100);
        QCOMPARE(run.hub->calls, QStringList{});
        // A press right as the stage moves is taken for a slip of the hand.
        QTest::qWait(int(PresenterRemote::settleTime.count()));
        run.key(Qt::Key_PageDown);
        QTRY_COMPARE(run.hub->calls, QStringList{QStringLiteral("ShowQuestion run-1 0")});

        run.push(QuestionEvent{questionNumbered(0)});
        QTRY_COMPARE(run.controller()->phase(), RunPhase::Question);
        // Opening the question starts a new settling time, so it has to be waited out again before
        // the next key counts.
        QTest::qWait(int(PresenterRemote::settleTime.count()));
        run.key(Qt::Key_Space);
        QTRY_VERIFY(run.hub->calls.contains(QStringLiteral("Reveal run-1")));
    }

    void autoStatusCountsAndPauses()
    {
        StageRun run;
        AutoInfo info;
        info.next = AutoStep::Start;
        // Uses the server clock, as the countdown does. 50 s ahead, the text begins with "in 4"
        // from 49 s down to 40 s, so opening the page may take several seconds without upsetting
        // the check.
        info.nextAt = ServerClock::nowMs() + 50'000;
        run.hub->snapshot.autoInfo = info;
        QVERIFY(run.open());
        QTRY_VERIFY(run.find("auto.status"));
        // Counting on the server's clock: a few seconds pass while the run opens.
        QTRY_VERIFY(run.text("auto.text").startsWith(QStringLiteral("Auto · Question 1 in 4")));
        QVERIFY(run.text("auto.text").endsWith(QStringLiteral(" s")));
        run.harness.shoot(QStringLiteral("run-auto"));
        run.click("auto.pause");
        QTRY_VERIFY(run.hub->calls.contains(QStringLiteral("PauseAuto run-1")));
        // The hub's own event has to confirm the pause: resume appears after it is pushed, not on
        // the click alone.
        info.paused = true;
        run.push(AutoEvent{info});
        QTRY_VERIFY(run.find("auto.resume"));
        QCOMPARE(run.text("auto.text"), QStringLiteral("Auto · Auto paused: you are in control"));
    }

    // Read from the back of the room and by a screen reader: no stage text under 18 px at the
    // smallest window, and every control and live figure has a name in words.
    void readableAndNamedFromTheBackRow()
    {
        // No screen reader runs during a test, so accessibility is switched on by hand, before the
        // page is built.
        QAccessible::setActive(true);
        StageRun run({1024, 640});
        run.hub->snapshot.lobby = lobbyOf(30, namesFrom(0, 12), namesFrom(12, 3));
        AutoInfo info;
        info.next = AutoStep::Start;
        info.nextAt = ServerClock::nowMs() + 90'000;
        run.hub->snapshot.autoInfo = info;
        QVERIFY(run.open());
        QTRY_VERIFY(run.find("j-Asha"));
        QTRY_VERIFY(run.find("auto.status"));

        QQuickItem *page = run.find("run.page");
        QVERIFY(page);
        QStringList small;
        ViewActions::forEachShown(page, [&](QQuickItem *item) {
            // Looks at Qt Quick text items, including types derived from them, and passes over
            // empty ones since they show nothing to read.
            if (!item->inherits("QQuickText") || item->property("text").toString().isEmpty())
                return;
            const QFont font = item->property("font").value<QFont>();
            // A font set in points reports a pixel size of -1, so it is converted at 96 dpi: 12 pt
            // become 16 px and fail, 13.5 pt become 18 px and pass.
            const qreal px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
            if (px < 18)
                small << item->property("text").toString() + QStringLiteral(" (%1 px)").arg(px);
        });
        QVERIFY2(small.isEmpty(), qPrintable(small.join(QStringLiteral(", "))));

        QStringList unnamed;
        QStringList named;
        // A lambda declared with auto could not call itself by name here, hence std::function.
        std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
            // Stops at a hidden or offscreen node together with everything below it, so views not
            // on display are not held to the rule.
            if (!node || node->state().invisible || node->state().offscreen)
                return;
            const QAccessible::Role role = node->role();
            // Static text counts as well, because the live figures are exposed under that role and
            // need a name just like the buttons.
            const bool control = role == QAccessible::Button || role == QAccessible::PushButton || role == QAccessible::CheckBox
                || role == QAccessible::StaticText;
            if (control && !node->text(QAccessible::Name).trimmed().isEmpty())
                named << node->text(QAccessible::Name);
            if (control && node->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QString::fromLatin1(node->object() ? node->object()->metaObject()->className() : "?") + u' '
                        + (node->object() ? node->object()->objectName() : QString());
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(run.harness.window.get()));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        // Also guards the check above: a walk that met no nodes would find nothing unnamed, but
        // these names would then be missing.
        for (const QString &name :
             {QStringLiteral("12 of 30 joined"),
                             QStringLiteral("Start · question 1"),
                                            QStringLiteral("Send again"), QStringLiteral("Asha"), QStringLiteral("Close")})
            QVERIFY2(named.contains(name), qPrintable(name + QStringLiteral(" in ") + named.join(u'|')));
    }

    void screenshotsAtEverySize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("textScale");
        QTest::newRow("panel") << QSize(1440, 900) << 1.0;
        QTest::newRow("small") << QSize(1024, 640) << 1.0;
        QTest::newRow("large text") << QSize(1440, 900) << 1.75;
    }

    // Every state the class can see, at each size, for a look from the back of the room.
    void screenshotsAtEverySize()
    {
        QFETCH(QSize, size);
        QFETCH(double, textScale);
        const AppSettings settings{.muted = true, .textScale = textScale, .signOutAfterTest = false};
        // Only the enlarged text marks its pictures with a suffix; both rows at scale 1.0 pass
        // plain names.
        const QString suffix = textScale > 1 ? QStringLiteral("-x1.75") : QString();
        const auto shoot = [&](StageRun &screen, const char *name) { screen.harness.shoot(QLatin1String(name) + suffix); };
        // Opens a confirm dialog with `key`, takes its picture, and keeps going.
        const auto shootConfirm = [&](StageRun &screen, const char *key, const char *name) {
            // Answers no after the picture, so no command is confirmed and the same run can go on
            // to its next state.
            screen.click(QLatin1String(key));
            QTRY_VERIFY(screen.find(QStringLiteral("confirm.no")));
            shoot(screen, name);
            screen.click(QStringLiteral("confirm.no"));
            QTRY_VERIFY(!screen.find(QStringLiteral("confirm.no")));
        };
        {
            // Lives in its own block, so its window and hub are gone before the main run is
            // opened.
            StageRun failing(size, settings);
            failing.hub->failNextWith = QStringLiteral("Failed to connect to the hub");
            QVERIFY(failing.harness.show());
            failing.harness.providers.routerProvider()->push(Routes::run(QStringLiteral("run-1")));
            QTRY_VERIFY(failing.find("run.error"));
            shoot(failing, "run-error");
        }
        StageRun run(size, settings);
        run.hub->holdCommands = true;
        run.hub->snapshot.lobby = lobbyOf(40, {}, namesFrom(0, 40));
        QVERIFY(run.harness.show());
        run.harness.providers.routerProvider()->push(
            Routes::run(QStringLiteral("run-1")),
                        QVariant::fromValue(RunArgs{QStringLiteral("run-1"), QStringLiteral("Kinematics, week 3"), 12, 40}));
        QTRY_VERIFY(run.find("run.connecting"));
        shoot(run, "run-connecting");
        QTRY_VERIFY(run.hub->calls.contains(QStringLiteral("Host run-1")));
        // Holding is switched off before the release, so later commands, such as the second join
        // after reconnecting, complete by themselves.
        run.hub->holdCommands = false;
        run.hub->release();
        QTRY_VERIFY(run.find("lobby.waiting"));
        QTRY_VERIFY(!run.find("run.connecting"));
        shoot(run, "run-lobby-empty");
        shootConfirm(run, "lobby.start", "run-confirm-start");

        // All forty in, and two who were not invited; the hub has them too when the panel reconnects.
        run.hub->snapshot.lobby
            = lobbyOf(40, namesFrom(0, 40) << QStringLiteral("Late Larkin") << QStringLiteral("Maximiliana Okonkwo-Delacroix"));
        // Sends the very lobby just put in the snapshot, 40 + 2 = 42 names. If only the event had
        // them, joining again after the reconnect would bring back the empty lobby.
        run.push(LobbyEvent{*run.hub->snapshot.lobby});
        QTRY_VERIFY(run.find("j-Late Larkin"));
        shoot(run, "run-lobby-40");
        run.push(ConnectionEvent{false});
        QTRY_VERIFY(run.find("stage.reconnecting"));
        shoot(run, "run-reconnecting");
        run.push(ConnectionEvent{true});
        QTRY_VERIFY(!run.find("stage.reconnecting"));
        shootConfirm(run, "stage.close", "run-confirm-cancel");

        run.push(QuestionEvent{questionNumbered(0)});
        QTRY_COMPARE(run.controller()->phase(), RunPhase::Question);
        // "End test now" sits inside the menu, so the menu has to be open before shootConfirm()
        // can click it.
        run.click("stage.menu");
        QTRY_VERIFY(run.find("stage.endNow"));
        shoot(run, "run-menu");
        shootConfirm(run, "stage.endNow", "run-confirm-end");

        // Comes last, because a cancelled run has no way back to the earlier states.
        run.push(CancelledEvent{});
        QTRY_VERIFY(run.find("cancelled.back"));
        shoot(run, "run-cancelled");
    }
};

// The class is declared in this .cpp file, so its moc output is included after it.
QB_TEST_MAIN(TestRunScreen)
#include "test_run_screen.moc"
