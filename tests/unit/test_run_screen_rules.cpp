/*
 * Checks the decisions the run screen takes from plain values: which view, action, strip and
 * countdown text belong to a run phase. A `_data` slot fills a table, and the slot it is named
 * after runs once per row and fetches the columns by name, so a renamed column must change in
 * both. The rules are static calls without shared state, so rows can be added or reordered freely.
 */
#include "features/stage/run_screen_rules.h"
#include "test_main.h"

#include <QTest>

namespace {

// An empty `next` means no step is planned, an empty `nextAt` that its time is unknown. The two
// are set separately because autoLine_data needs each gap on its own.
AutoInfo autoInfo(bool paused, std::optional<AutoStep::Value> next, std::optional<qint64> nextAt)
{
    AutoInfo info;
    info.paused = paused;
    info.next = next;
    info.nextAt = nextAt;
    return info;
}

} // namespace

class TestRunScreenRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Closing a live run cancels it only where the hub can hear the cancel; otherwise the
    // teacher leaves it as it is.
    void closeCancelsOnlyWhenTheHubCanHearIt_data()
    {
        QTest::addColumn<RunPhase::Value>("phase");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("cancels");
        QTest::newRow("lobby") << RunPhase::Lobby << true << true;
        // A phase that could be cancelled is not enough: offline, the expected answer is false.
        QTest::newRow("question, reconnecting") << RunPhase::Question << false << false;
        QTest::newRow("first join failed") << RunPhase::Connecting << false << false;
        // Being online is not enough either. Until the join completes, closing does not cancel.
        QTest::newRow("joining") << RunPhase::Connecting << true << false;
        QTest::newRow("finished") << RunPhase::Finished << true << false;
    }
    void closeCancelsOnlyWhenTheHubCanHearIt()
    {
        QFETCH(RunPhase::Value, phase);
        QFETCH(bool, online);
        QFETCH(bool, cancels);
        QCOMPARE(RunScreenRules::closeCancels(phase, online), cancels);
    }

    void byPhase_data()
    {
        QTest::addColumn<RunPhase::Value>("phase");
        QTest::addColumn<bool>("hasError");
        QTest::addColumn<RunScreenRules::View>("view");
        QTest::addColumn<bool>("endsEarly");
        QTest::addColumn<bool>("live");

        using R = RunScreenRules;
        QTest::newRow("joining") << RunPhase::Connecting << false << R::ShowsConnecting << false << true;
        // The error flag decides the view only while connecting. The lobby row with the same flag
        // still shows the lobby, so a failed command cannot replace the screen of a joined run. A
        // failed join also still counts as live.
        QTest::newRow("join failed") << RunPhase::Connecting << true << R::ShowsError << false << true;
        QTest::newRow("lobby") << RunPhase::Lobby << false << R::ShowsLobby << false << true;
        QTest::newRow("lobby with an error toast") << RunPhase::Lobby << true << R::ShowsLobby << false << true;
        QTest::newRow("question") << RunPhase::Question << false << R::ShowsQuestion << true << true;
        // Locked and Revealed share the question view, so a lock or a reveal must not switch the
        // screen away.
        QTest::newRow("locked") << RunPhase::Locked << false << R::ShowsQuestion << true << true;
        QTest::newRow("revealed") << RunPhase::Revealed << false << R::ShowsQuestion << true << true;
        QTest::newRow("finished") << RunPhase::Finished << false << R::ShowsResults << false << false;
        QTest::newRow("cancelled") << RunPhase::Cancelled << false << R::ShowsCancelled << false << false;
    }

    void byPhase()
    {
        QFETCH(RunPhase::Value, phase);
        QFETCH(bool, hasError);
        QFETCH(RunScreenRules::View, view);
        QFETCH(bool, endsEarly);
        QFETCH(bool, live);
        QCOMPARE(RunScreenRules::viewOf(phase, hasError), view);
        QCOMPARE(RunScreenRules::canEndEarly(phase), endsEarly);
        QCOMPARE(RunScreenRules::isLive(phase), live);
        // The auto strip follows the run while it is live and joined.
        QCOMPARE(RunScreenRules::showsAutoStatus(phase, true), live && phase != RunPhase::Connecting);
        // The second argument can only hide the strip: false wins in every phase of the table.
        QVERIFY(!RunScreenRules::showsAutoStatus(phase, false));
        // The reconnecting pill never shows during the first join.
        QCOMPARE(RunScreenRules::showsReconnecting(phase, false), phase != RunPhase::Connecting);
        // Offline, the ended phases expect the pill too, since only Connecting is left out above.
        // Online hides it in each row.
        QVERIFY(!RunScreenRules::showsReconnecting(phase, true));
    }

    void presenterForwardKey_data()
    {
        QTest::addColumn<RunPhase::Value>("phase");
        QTest::addColumn<bool>("last");
        QTest::addColumn<RunScreenRules::MainAction>("action");
        using R = RunScreenRules;
        QTest::newRow("joining") << RunPhase::Connecting << false << R::NoAction;
        QTest::newRow("lobby starts") << RunPhase::Lobby << false << R::StartAction;
        QTest::newRow("question reveals") << RunPhase::Question << false << R::RevealAction;
        QTest::newRow("locked reveals") << RunPhase::Locked << false << R::RevealAction;
        QTest::newRow("revealed goes on") << RunPhase::Revealed << false << R::NextAction;
        // `last` turns the step after a reveal from NextAction into FinishAction. The Finished row
        // also carries true and still gives SkipAction, so the phase is looked at first.
        QTest::newRow("last revealed shows the results") << RunPhase::Revealed << true << R::FinishAction;
        QTest::newRow("results skip the show") << RunPhase::Finished << true << R::SkipAction;
        QTest::newRow("cancelled does nothing") << RunPhase::Cancelled << false << R::NoAction;
    }

    void presenterForwardKey()
    {
        QFETCH(RunPhase::Value, phase);
        QFETCH(bool, last);
        QFETCH(RunScreenRules::MainAction, action);
        QCOMPARE(RunScreenRules::mainAction(phase, last), action);
    }

    void autoTime_data()
    {
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing left") << qint64(0) << QStringLiteral("0 s");
        QTest::newRow("a millisecond") << qint64(1) << QStringLiteral("1 s");
        // Rounding up comes before the choice of format: 59'001 ms becomes 60 s, which is then
        // written as 1:00 and not as "60 s". In the same way 1 ms already shows 1 s, so 0 s
        // appears only when nothing is left.
        QTest::newRow("just under a minute, rounded up") << qint64(59'001) << QStringLiteral("1:00");
        QTest::newRow("a minute and a second") << qint64(61'000) << QStringLiteral("1:01");
        QTest::newRow("ten minutes") << qint64(600'000) << QStringLiteral("10:00");
        // A deadline already passed gives a negative remainder, which is held at zero.
        QTest::newRow("negative") << qint64(-5) << QStringLiteral("0 s");
    }

    void autoTime()
    {
        QFETCH(qint64, remaining);
        QFETCH(QString, text);
        QCOMPARE(RunScreenRules::autoTime(remaining), text);
    }

    void autoLine_data()
    {
        QTest::addColumn<AutoInfo>("info");
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint64>("deadline");

        // Paused wins over a planned step with a known time, and the deadline becomes 0, meaning
        // there is nothing to count down to.
        QTest::newRow("paused, with a time") << autoInfo(true, AutoStep::Reveal, 5000) << qint64(3000)
                                             << QStringLiteral("Auto paused: you are in control") << qint64(0);
        QTest::newRow("nothing next") << autoInfo(false, std::nullopt, 5000) << qint64(3000)
                                      << QStringLiteral("Running by itself") << qint64(0);
        QTest::newRow("no time") << autoInfo(false, AutoStep::Next, std::nullopt) << qint64(0)
                                 << QStringLiteral("Running by itself") << qint64(0);
        // The text comes from `remaining` alone and the deadline from `nextAt` alone: 42'000 ms
        // reads as 42 s while 90'000 is passed through unchanged.
        QTest::newRow("start counting") << autoInfo(false, AutoStep::Start, 90'000) << qint64(42'000)
                                        << QStringLiteral("Question 1 in 42 s") << qint64(90'000);
        // Start is the one step whose text changes at zero, because it then waits for a student.
        // Its deadline stays 90'000; it is not reset to 0.
        QTest::newRow("start reached") << autoInfo(false, AutoStep::Start, 90'000) << qint64(0)
                                       << QStringLiteral("Starting when a student joins") << qint64(90'000);
        QTest::newRow("reveal reached keeps its line")
            << autoInfo(false, AutoStep::Reveal, 9) << qint64(0) << QStringLiteral("Answer in 0 s") << qint64(9);
        QTest::newRow("next") << autoInfo(false, AutoStep::Next, 9) << qint64(61'000)
                              << QStringLiteral("Next question in 1:01") << qint64(9);
        QTest::newRow("finish") << autoInfo(false, AutoStep::Finish, 9) << qint64(1)
                                << QStringLiteral("Results in 1 s") << qint64(9);
    }

    void autoLine()
    {
        QFETCH(AutoInfo, info);
        QFETCH(qint64, remaining);
        QFETCH(QString, line);
        QFETCH(qint64, deadline);
        // Both functions get the same info, so a row also pins that the line and the deadline
        // agree on whether a countdown is running.
        QCOMPARE(RunScreenRules::autoLine(info, remaining), line);
        QCOMPARE(RunScreenRules::autoDeadline(info), deadline);
    }
};

QB_TEST_GUILESS_MAIN(TestRunScreenRules)
#include "test_run_screen_rules.moc"
