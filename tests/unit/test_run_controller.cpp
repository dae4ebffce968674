#include "fake_host_hub.h"
#include "live/run_controller.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString hubRefusal = QStringLiteral(
    "An unexpected error occurred invoking 'ShowQuestion' on the server. HubException: That question is not in this run.  ");
}

class TestRunController : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeHostHub> hub;
    int invitesSent = 0;

    std::unique_ptr<RunController> makeController()
    {
        auto factory = [this] { return std::static_pointer_cast<LiveTestHostHub>(hub); };
        auto invite = [this](QString) -> QCoro::Task<int> { co_return ++invitesSent > 0 ? 4 : 0; };
        return std::make_unique<RunController>(RunArgs{.sessionId = QStringLiteral("s1"), .title = QStringLiteral("Quiz"),
                                                       .questionCount = 5, .invited = 9},
                                               factory, invite);
    }

    // A controller that has joined its run in the lobby.
    std::unique_ptr<RunController> joinedController()
    {
        hub->snapshot.status = SessionStatus::Lobby;
        auto controller = makeController();
        if (!QTest::qWaitFor([&] { return controller->state().phase == RunPhase::Lobby; }))
            qFatal("the controller did not join");
        hub->calls.clear();
        return controller;
    }

private Q_SLOTS:
    void init()
    {
        hub = std::make_shared<FakeHostHub>();
        invitesSent = 0;
    }

    void startsConnectingThenJoinsFromTheSnapshot()
    {
        auto controller = makeController();
        QCOMPARE(controller->state().phase, RunPhase::Connecting);
        QCOMPARE(controller->state().lobby.invited, 9);
        QCOMPARE(controller->state().total, 5);
        QTRY_COMPARE(controller->state().phase, RunPhase::Lobby);
        QCOMPARE(hub->calls, QStringList{QStringLiteral("Host s1")});
    }

    void nextTwiceQuicklySendsOnce()
    {
        auto controller = joinedController();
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
        fifth.index = 4;
        hub->channel.add(QuestionEvent{fifth});
        QTRY_COMPARE(controller->state().phase, RunPhase::Question);
        controller->next();
        QTRY_COMPARE(hub->calls, QStringList{QStringLiteral("ShowQuestion s1 5")});
    }

    void refusalShowsTheTrimmedReasonAndKeepsThePhase()
    {
        auto controller = joinedController();
        hub->failNextWith = hubRefusal;
        controller->next();
        QTRY_VERIFY(controller->state().error.has_value());
        QCOMPARE(*controller->state().error, QStringLiteral("That question is not in this run."));
        QVERIFY(!controller->state().busy);
        QCOMPARE(controller->state().phase, RunPhase::Lobby);

        controller->lock(); // the next command clears the old message
        QTRY_VERIFY(!controller->state().error.has_value());
    }

    void failedJoinStaysConnectingUntilARetrySucceeds()
    {
        hub->failNextWith = QStringLiteral("WebSocket closed before the handshake");
        auto controller = makeController();
        QTRY_VERIFY(controller->state().error.has_value());
        QCOMPARE(*controller->state().error, QStringLiteral("No connection to the live test server. Check the internet and try again."));
        QCOMPARE(controller->state().phase, RunPhase::Connecting);
        QVERIFY(!controller->state().online);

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
        hub->snapshot.total = 12;
        hub->channel.add(ConnectionEvent{true});
        QTRY_COMPARE(hub->calls, QStringList{QStringLiteral("Host s1")});
        QTRY_COMPARE(controller->state().total, 12);
    }

    void inviteAgainPublishesTheCount()
    {
        auto controller = joinedController();
        controller->sendAgain();
        QTRY_COMPARE(controller->state().invitedAgain, std::optional(4));
        QVERIFY(!controller->state().busy);
    }

    void leavingDuringACommandPublishesNothingAndDisconnects()
    {
        auto controller = joinedController();
        hub->holdCommands = true;
        hub->failNextWith = hubRefusal;
        controller->reveal();
        controller.reset();
        QCOMPARE(hub->disconnects, 1);
        // The command fails and an event arrives after the controller is gone: no use of it.
        hub->release();
        hub->channel.add(CancelledEvent{});
        QTest::qWait(20);
    }
};

QTEST_GUILESS_MAIN(TestRunController)
#include "test_run_controller.moc"
