/*
 * Runs RunController against a fake hub whose snapshot, failures and replies the tests set.
 * Commands sent by the controller are recorded in hub->calls, and events reach it through
 * hub->channel. Both work asynchronously, so results are awaited with QTRY checks, and a short
 * wait comes before a check that nothing more happened. Most tests begin with joinedController,
 * which waits for the lobby and clears the recorded calls, and set up the hub before the action
 * that uses it. Toasts adds a RunScreenModel to see what the teacher would be told.
 */
#include "fake_host_hub.h"
#include "features/stage/run_screen_model.h"
#include "live/run_controller.h"
#include "test_main.h"

#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
// Has the wrapping that a hub puts around a refusal, plus trailing spaces. Only the text after
// "HubException: " should reach the teacher, trimmed.
const QString hubRefusal = QStringLiteral(
    "An unexpected error occurred invoking 'ShowQuestion' on the server. HubException: That question is not in this run.  ");

// A base class so that the screen exists before QSignalSpy is built on it. Bases are built in the
// order they are listed, while a plain member of Toasts would be built only after the spy.
struct ScreenOfTheRun {
    RunScreenModel screen;
};

// The run's messages as its screen tells them to the teacher.
struct Toasts : private ScreenOfTheRun, public QSignalSpy {
    explicit Toasts(RunController *run)
        : QSignalSpy(&screen, &RunScreenModel::toast)
    {
        // The run is attached after the spy is listening, so a message told while attaching would
        // be counted too.
        screen.setRun(run);
    }
};
} // namespace

class TestRunController : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeHostHub> hub;
    int invitesSent = 0;

    std::unique_ptr<RunController> makeController()
    {
        auto factory = [this] { return std::static_pointer_cast<LiveTestHostHub>(hub); };
        auto invite = [this](QString) -> QCoro::Task<qint64> {
            ++invitesSent;
            co_return 4;
        };
        return std::make_unique<RunController>(
            RunArgs{.sessionId = QStringLiteral("s1"), .title = QStringLiteral("Quiz"), .questionCount = 5, .invited = 9},
                    factory, invite);
    }

    // A controller that has joined its run in the lobby.
    std::unique_ptr<RunController> joinedController()
    {
        // Must be set before the controller is made, because the constructor already starts the
        // join.
        hub->snapshot.status = SessionStatus::Lobby;
        auto controller = makeController();
        // The QVERIFY macros return without a value, which does not compile in a function that
        // returns a pointer, so a failed join ends the program with qFatal.
        if (!QTest::qWaitFor([&] { return controller->state().phase == RunPhase::Lobby; }))
            qFatal("the controller did not join");
        // Drops the "Host s1" of the join, so tests compare only the calls that they cause
        // themselves.
        hub->calls.clear();
        return controller;
    }

private Q_SLOTS:
    void init()
    {
        // Runs before each test function and each data row, so no snapshot setting, held command
        // or recorded call carries over.
        hub = std::make_shared<FakeHostHub>();
        invitesSent = 0;
    }

    void startsConnectingThenJoinsFromTheSnapshot()
    {
        auto controller = makeController();
        // Checked before the event loop runs, so these values can only come from the run arguments
        // and not from the snapshot.
        QCOMPARE(controller->state().phase, RunPhase::Connecting);
        QCOMPARE(controller->state().lobby.invited, 9);
        QCOMPARE(controller->state().total, 5);
        QTRY_COMPARE(controller->state().phase, RunPhase::Lobby);
        QCOMPARE(hub->calls, QStringList{QStringLiteral("Host s1")});
    }

    void nextTwiceQuicklySendsOnce()
    {
        auto controller = joinedController();
        // Holding the reply keeps the first command unfinished, so the second press meets a busy
        // controller and is dropped, not queued. No question has been shown yet, so the one call
        // asks for index 0.
        hub->holdCommands = true;
        controller->next();
        controller->next();
        QVERIFY(controller->state().busy);
        hub->release();
        QTRY_VERIFY(!controller->state().busy);
        QCOMPARE(hub->calls, QStringList{QStringLiteral("ShowQuestion s1 0")});
    }

    void nextAsksForTheFollowingQuestion()
    {
        auto controller = joinedController();
        LiveQuestion fifth;
        // Indexes count from 0, so the fifth question has index 4 and next asks for 4 + 1 = 5.
        fifth.index = 4;
        hub->channel.add(QuestionEvent{fifth});
        QTRY_COMPARE(controller->state().phase, RunPhase::Question);
        controller->next();
        QTRY_COMPARE(hub->calls, QStringList{QStringLiteral("ShowQuestion s1 5")});
    }

    void refusalIsToastedOnceWithTheTrimmedReasonAndKeepsThePhase()
    {
        auto controller = joinedController();
        Toasts toasts(controller.get());
        QSignalSpy errors(controller.get(), &RunController::errorChanged);
        hub->failNextWith = hubRefusal;
        controller->next();
        QTRY_COMPARE(toasts.size(), 1);
        // The second value marks the toast as an error; the invite message further down carries
        // false.
        QCOMPARE(toasts.at(0), (QVariantList{QStringLiteral("That question is not in this run."), true}));
        // Shown once, then cleared, so that the same failure again is shown again.
        QVERIFY(!controller->hasError());
        // One change sets the error and one clears it.
        QCOMPARE(errors.size(), 2);
        QVERIFY(!controller->busy());
        QCOMPARE(controller->phase(), RunPhase::Lobby);
    }

    void failedJoinStaysConnectingUntilARetrySucceeds()
    {
        hub->failNextWith = QStringLiteral("WebSocket closed before the handshake");
        auto controller = makeController();
        Toasts toasts(controller.get());
        QTRY_VERIFY(controller->state().error.has_value());
        // The technical reason is replaced by a sentence the teacher can act on, unlike a refusal
        // by the hub, whose own words are shown.
        QCOMPARE(*controller->state().error,
                 QStringLiteral("No connection to the live test server. Check the internet and try again."));
        QCOMPARE(toasts.size(), 0); // the error pane shows it while connecting
        QCOMPARE(controller->state().phase, RunPhase::Connecting);
        QVERIFY(!controller->state().online);

        // The failure was used up by the first join, so this one succeeds. A session that is
        // running but was given no question here lands in the lobby phase.
        hub->snapshot.status = SessionStatus::Running;
        controller->connect();
        QTRY_COMPARE(controller->state().phase, RunPhase::Lobby);
        QVERIFY(!controller->state().error);
        QVERIFY(controller->state().online);
    }

    void reconnectRejoinsEvenAfterTheRunFinished()
    {
        auto controller = joinedController();
        hub->channel.add(FinishedEvent{});
        QTRY_COMPARE(controller->state().phase, RunPhase::Finished);
        hub->snapshot.status = SessionStatus::Finished;
        // A total different from the earlier one shows that the new snapshot was really taken
        // over, and not merely asked for.
        hub->snapshot.total = 12;
        hub->channel.add(ConnectionEvent{true});
        QTRY_COMPARE(hub->calls, QStringList{QStringLiteral("Host s1")});
        QTRY_COMPARE(controller->state().total, 12);
    }

    void aConnectionClosedForGoodIsJoinedAgainUntilTheHubTakesIt()
    {
        auto controller = joinedController();
        hub->snapshot.status = SessionStatus::Running;
        // Set before the close event, so the controller's first attempt to rejoin is the one that
        // fails.
        hub->failNextWith = QStringLiteral("Failed to complete negotiation with the server");
        // The closed flag tells that the connection will not come back by itself, so the
        // controller has to join again without anyone pressing a button.
        hub->channel.add(ConnectionEvent{.online = false, .closed = true});
        QTRY_VERIFY(!controller->state().online);
        // The first try fails; the next one takes the run back.
        QTRY_COMPARE_WITH_TIMEOUT(hub->calls, (QStringList{QStringLiteral("Host s1"), QStringLiteral("Host s1")}), 10000);
        QTRY_VERIFY(controller->state().online);
        QCOMPARE(controller->state().phase, RunPhase::Lobby);
        // Waits longer than one more rejoin delay, to show that the attempts stop after the
        // successful one.
        QTest::qWait(int(RunController::rejoinDelay.count()) + 500);
        QCOMPARE(hub->calls.size(), 2);
    }

    void aSnapshotOverTakenByTheRunIsAskedForAgain_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("answers only") << false;
        QTest::newRow("a question opened") << true;
    }

    // The reply to a join is held while the run moves on. A question opened meanwhile makes that
    // snapshot out of date, so the controller must ask a second time. An answer count alone does
    // not, and one call is enough.
    void aSnapshotOverTakenByTheRunIsAskedForAgain()
    {
        QFETCH(bool, moved);
        auto controller = joinedController();
        hub->holdCommands = true;
        hub->channel.add(ConnectionEvent{true});
        QTRY_COMPARE(hub->calls, QStringList{QStringLiteral("Host s1")});
        LiveQuestion first;
        first.id = QStringLiteral("q1");
        if (moved)
            hub->channel.add(QuestionEvent{first});
        hub->channel.add(AnsweredEvent{AnsweredCount{.count = 1, .of = 3, .questionId = {}}});
        // Gives the controller time to handle the events while the reply is still held.
        QTest::qWait(50);
        // Cleared before the release so that a second join is answered at once and not held as
        // well.
        hub->holdCommands = false;
        hub->release();
        QTRY_VERIFY(!controller->state().busy && controller->state().online);
        QTest::qWait(50);
        QCOMPARE(hub->calls.size(), moved ? 2 : 1);
    }

    // A press while the connection is away goes nowhere: the connection is left to come back
    // and join again, and the panel hears the hub from then on.
    void commandsWaitWhileOfflineAndTheRunIsHeardAgainAfter()
    {
        auto controller = joinedController();
        Toasts toasts(controller.get());
        hub->loseConnection();
        QTRY_VERIFY(!controller->online());
        QVERIFY(!controller->canAct());
        controller->next();
        controller->cancel();
        controller->sendAgain();
        // A command sent by mistake, or put off for a moment, would show up in the calls during
        // this wait.
        QTest::qWait(20);
        QVERIFY(hub->calls.isEmpty());
        QCOMPARE(invitesSent, 0);

        hub->channel.add(ConnectionEvent{true});
        QTRY_COMPARE(hub->calls, QStringList{QStringLiteral("Host s1")});
        QTRY_VERIFY(controller->canAct());
        LiveQuestion first;
        first.id = QStringLiteral("q1");
        hub->channel.add(QuestionEvent{first});
        QTRY_COMPARE(controller->phase(), RunPhase::Question);
        // A real command after the rejoin shows that the controller is usable again, and the
        // question event before it shows that it hears the hub.
        controller->reveal();
        QTRY_COMPARE(hub->calls.constLast(), QStringLiteral("Reveal s1"));
        QCOMPARE(toasts.size(), 0);
    }

    // The hub sends a command's event before its completion: the command stays busy until its
    // own completion, so a second press cannot act on the phase the first one opened.
    void anEventAheadOfItsCompletionKeepsTheCommandBusy()
    {
        auto controller = joinedController();
        hub->holdCommands = true;
        controller->next();
        LiveQuestion first;
        first.id = QStringLiteral("q1");
        hub->channel.add(QuestionEvent{first});
        QTRY_COMPARE(controller->phase(), RunPhase::Question);
        QVERIFY(controller->busy());
        // Reveal and lock fit the question phase that is now showing, so it is the unfinished
        // first command that keeps them from being sent.
        controller->reveal();
        controller->lock();
        hub->release();
        QTRY_VERIFY(!controller->busy());
        QCOMPARE(hub->calls, QStringList{QStringLiteral("ShowQuestion s1 0")});
        QVERIFY(controller->canAct());
    }

    // Rejoining fails every few seconds while the hub is away; the teacher hears of it once.
    void anOutageIsToastedOnce()
    {
        auto controller = joinedController();
        Toasts toasts(controller.get());
        const auto failingJoin = [&] {
            // The hub uses a failure up with one call, so it is set again before each join.
            hub->failNextWith = QStringLiteral("Failed to complete negotiation with the server");
            controller->connect();
            QTRY_VERIFY(!controller->joining());
        };
        // Three failed joins in an outage add one toast, so the count equals the number of the
        // outage. The successful join at the end of each round is what lets the next outage be
        // reported again.
        for (int outage = 1; outage <= 2; ++outage) {
            hub->loseConnection(/*closed=*/true);
            QTRY_VERIFY(!controller->online());
            for (int i = 0; i < 3; ++i)
                failingJoin();
            QCOMPARE(toasts.size(), outage);
            controller->connect();
            QTRY_VERIFY(controller->online());
        }
        QCOMPARE(toasts.at(0).at(0).toString(),
                 QStringLiteral("No connection to the live test server. Check the internet and try again."));
    }

    // "Try again" shows the join under way, and a second press joins nothing more.
    void tryAgainShowsTheJoinAndIgnoresPressesUntilItEnds()
    {
        hub->failNextWith = QStringLiteral("WebSocket closed before the handshake");
        auto controller = makeController();
        QTRY_VERIFY(controller->hasError());
        hub->calls.clear();
        hub->holdCommands = true;
        hub->snapshot.status = SessionStatus::Lobby;
        controller->retry();
        // The error goes away as soon as retry is called, before the hub has answered, so the
        // press has a visible effect.
        QVERIFY(!controller->hasError());
        QVERIFY(controller->joining());
        controller->retry();
        hub->holdCommands = false;
        hub->release();
        QTRY_COMPARE(controller->phase(), RunPhase::Lobby);
        // Leaves time for a second join to appear, if the ignored press had started one.
        QTest::qWait(20);
        QCOMPARE(hub->calls, QStringList{QStringLiteral("Host s1")});
    }

    void inviteAgainPublishesTheCount()
    {
        auto controller = joinedController();
        Toasts toasts(controller.get());
        controller->sendAgain();
        // The count is the 4 that the invite function returns, not the 9 invited at first.
        QTRY_COMPARE(controller->state().invitedAgain, std::optional(4));
        QCOMPARE(invitesSent, 1);
        QVERIFY(!controller->state().busy);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0), (QVariantList{QStringLiteral("Invite sent again to 4 students"), false}));

        // The same number again says nothing new.
        controller->sendAgain();
        // Waits for the second call and then for its end, so a repeated toast would already be
        // there to count.
        QTRY_COMPARE(invitesSent, 2);
        QTRY_VERIFY(!controller->busy());
        QCOMPARE(toasts.size(), 1);
    }

    void eachPartIsNotifiedOnlyWhenItChanged_data()
    {
        QTest::addColumn<QList<HostEvent>>("events");
        QTest::addColumn<QStringList>("notified");

        LobbyInfo lobby{.invited = 9, .joined = 1, .joinedNames = {QStringLiteral("Asha")}, .notJoinedNames = {}};
        LiveQuestion first;
        first.id = QStringLiteral("q1");
        first.timeLimitMs = 20'000;

        QTest::newRow("answered push") << QList<HostEvent>{QuestionEvent{first},
                                                           AnsweredEvent{{.count = 3, .of = 9, .questionId = {}}}}
                                       << QStringList{QStringLiteral("answered")};
        // The count is already 3 of 9 when the last event repeats it, so nothing may be notified.
        QTest::newRow("same answered count again")
            << QList<HostEvent>{QuestionEvent{first}, AnsweredEvent{{.count = 3, .of = 9, .questionId = {}}},
                                AnsweredEvent{{.count = 3, .of = 9, .questionId = {}}}}
            << QStringList{};
        QTest::newRow("a student joins") << QList<HostEvent>{LobbyEvent{lobby}}
                                         << QStringList{QStringLiteral("invited"), QStringLiteral("joined")};
        QTest::newRow("the question repeated") << QList<HostEvent>{QuestionEvent{first}, QuestionEvent{first}} << QStringList{};
        // Locking changes the phase but must not touch the question itself, or views would build
        // it anew.
        QTest::newRow("locked") << QList<HostEvent>{QuestionEvent{first}, LockedEvent{QStringLiteral("q1")}}
                                                    << QStringList{QStringLiteral("phase")};
        // Back online once joined again: the connection's own word is not enough.
        QTest::newRow("back online") << QList<HostEvent>{ConnectionEvent{false}, ConnectionEvent{true}}
                                     << QStringList{QStringLiteral("online"),
                                                                   QStringLiteral("canAct"), QStringLiteral("joining")};
    }

    // Views bind to parts of the run; a flood of one kind of push must not re-evaluate the
    // others. All events but the last set the scene.
    void eachPartIsNotifiedOnlyWhenItChanged()
    {
        QFETCH(QList<HostEvent>, events);
        QFETCH(QStringList, notified);
        auto controller = joinedController();
        // Stops one short of the end. With a single event nothing is sent here, and the joined
        // lobby is the scene.
        for (qsizetype i = 0; i + 1 < events.size(); ++i)
            hub->channel.add(events[i]);
        QTest::qWait(0);
        QTRY_VERIFY(controller->state().phase != RunPhase::Connecting);

        // The spies are made after the scene is set, so the changes that led up to it are not
        // counted.
        std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
        const QMetaObject &meta = *controller->metaObject();
        // Starting at the offset skips the properties inherited from QObject. Any property with a
        // notify signal is picked up without being named, so a newly declared one is covered as
        // well.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            if (property.hasNotifySignal())
                spies.emplace_back(QString::fromLatin1(property.name()),
                                   std::make_unique<QSignalSpy>(controller.get(), property.notifySignal()));
        }
        hub->channel.add(events.constLast());
        QTest::qWait(20);

        QStringList seen;
        for (const auto &[name, spy] : spies) {
            if (!spy->isEmpty())
                seen << name;
        }
        QCOMPARE(seen, notified);
    }

    void aJoiningStudentAddsOneRowAtTheFront()
    {
        auto controller = joinedController();
        RunScreenModel screen;
        screen.setRun(controller.get());
        NameListModel *const joined = screen.lobby()->joinedNames();
        // The hub lists names in the order of joining, while the model shows the latest first:
        // Asha, Ben and then Chitra become Chitra, Ben, Asha.
        LobbyInfo lobby{
            .invited = 3, .joined = 2, .joinedNames = {QStringLiteral("Asha"), QStringLiteral("Ben")}, .notJoinedNames = {}};
        hub->channel.add(LobbyEvent{lobby});
        QTRY_COMPARE(joined->rowCount(), 2);

        // These spies start after the first two names are in, so only the change made by the third
        // is counted.
        QSignalSpy inserted(joined, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(joined, &QAbstractItemModel::modelReset);
        QSignalSpy moved(joined, &QAbstractItemModel::rowsMoved);
        lobby.joined = 3;
        lobby.joinedNames << QStringLiteral("Chitra");
        hub->channel.add(LobbyEvent{lobby});
        QTRY_COMPARE(joined->rowCount(), 3);
        QCOMPARE(joined->names(), (QStringList{QStringLiteral("Chitra"), QStringLiteral("Ben"), QStringLiteral("Asha")}));
        QCOMPARE(inserted.size(), 1);
        // The arguments of rowsInserted are the parent, the first row and the last row, so index 1
        // is where the insertion begins.
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        // A reset or a move would make a view rebuild or shift rows that did not change.
        QCOMPARE(reset.size() + moved.size(), 0);
    }

    void leavingDuringACommandPublishesNothingAndDisconnects()
    {
        auto controller = joinedController();
        hub->holdCommands = true;
        // The failure is set before the command but is delivered only at the release, when the
        // controller no longer exists.
        hub->failNextWith = hubRefusal;
        controller->reveal();
        // Destroys the controller while its reveal is still waiting for a reply.
        controller.reset();
        QCOMPARE(hub->disconnects, 1);
        // The command fails and an event arrives after the controller is gone: no use of it.
        // Nothing listens to the hub any more: disconnecting every listener finds none.
        QVERIFY(!QObject::disconnect(&hub->channel, &HostEventChannel::delivered, nullptr, nullptr));
        hub->release();
        hub->channel.add(CancelledEvent{});
        // Runs the event loop so that the late failure and event would reach anything still
        // waiting for them.
        QTest::qWait(20);
        QCOMPARE(hub->calls, QStringList{QStringLiteral("Reveal s1")});
    }
};

QB_TEST_GUILESS_MAIN(TestRunController)
#include "test_run_controller.moc"
