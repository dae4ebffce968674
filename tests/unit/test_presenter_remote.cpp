#include "fake_host_hub.h"
#include "features/stage/presenter_remote.h"
#include "test_main.h"

#include <QTest>

// A presenter remote in a clumsy hand: pressed twice, held down, pressed after the show.
class TestPresenterRemote : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeHostHub> hub;
    std::unique_ptr<RunController> run;
    PresenterRemote remote;
    qint64 now = 0;

    // Joined on a revealed first question of five.
    void joinRevealed()
    {
        hub = std::make_shared<FakeHostHub>();
        hub->snapshot.status = SessionStatus::Running;
        hub->snapshot.question = LiveQuestion();
        hub->snapshot.question->id = QStringLiteral("q1");
        hub->snapshot.locked = true;
        hub->snapshot.revealed = RevealInfo();
        hub->snapshot.total = 5;
        auto factory = [this] { return std::static_pointer_cast<LiveTestHostHub>(hub); };
        run = std::make_unique<RunController>(
            RunArgs{.sessionId = QStringLiteral("s1"), .title = {}, .questionCount = 5, .invited = 0},
                    factory,
                    [](QString) -> QCoro::Task<qint64> { co_return 0; });
        remote.setRun(run.get());
        QTRY_COMPARE(run->phase(), RunPhase::Revealed);
        now += 5'000;
    }

    // What the key does at `at` ms from now, and does it.
    RunScreenRules::MainAction pressAt(qint64 at)
    {
        now += at;
        const auto action = remote.forward(false);
        if (action == RunScreenRules::NextAction)
            run->next();
        if (action == RunScreenRules::RevealAction)
            run->reveal();
        return action;
    }

    void openSecondQuestion()
    {
        LiveQuestion second;
        second.id = QStringLiteral("q2");
        second.index = 1;
        hub->channel.add(QuestionEvent{second});
        QTRY_COMPARE(run->phase(), RunPhase::Question);
    }

private Q_SLOTS:
    void init()
    {
        now = 0;
        remote.setClock([this] { return now; });
        joinRevealed();
    }
    void cleanup()
    {
        remote.setRun(nullptr);
        run.reset();
    }

    // The question just opened is never revealed by the same clumsy hand: not while Next is in
    // flight, and not within a moment of the question opening.
    void aDoublePressLeavesTheQuestionJustOpened_data()
    {
        QTest::addColumn<bool>("completedFirst");
        QTest::newRow("second press while next is in flight") << false;
        QTest::newRow("second press after next completed") << true;
    }
    void aDoublePressLeavesTheQuestionJustOpened()
    {
        QFETCH(bool, completedFirst);
        hub->holdCommands = !completedFirst;
        QCOMPARE(pressAt(0), RunScreenRules::NextAction);
        openSecondQuestion();
        QCOMPARE(pressAt(80), RunScreenRules::NoAction);
        hub->holdCommands = false;
        hub->release();
        QTRY_VERIFY(!run->busy());
        QCOMPARE(pressAt(300), RunScreenRules::NoAction);
        QCOMPARE(hub->calls.filter(QStringLiteral("Reveal")).size(), 0);
        // A deliberate press, later, acts.
        QCOMPARE(pressAt(400), RunScreenRules::RevealAction);
    }

    void waitsWhileOffline()
    {
        hub->loseConnection();
        QTRY_VERIFY(!run->online());
        now += 5'000;
        QCOMPARE(remote.forward(false), RunScreenRules::NoAction);
    }

    void afterTheShowDoesNothing()
    {
        hub->channel.add(FinishedEvent{});
        QTRY_COMPARE(run->phase(), RunPhase::Finished);
        now += 5'000;
        QCOMPARE(remote.forward(false), RunScreenRules::SkipAction);
        QCOMPARE(remote.forward(true), RunScreenRules::NoAction);
    }
};

QB_TEST_GUILESS_MAIN(TestPresenterRemote)
#include "test_presenter_remote.moc"
