// Frame times of the results show under its confetti, next to the same show without it.
//
//   show_frames [entries]      (default 12)
//
// The show plays to its end; six seconds of the finished show are timed with one small thing
// moving. Then "Play again" runs it anew and the six seconds of confetti over the winner are
// timed. Goals as in StageBench::report, against the bare stage; printed beside them, the
// confetti's mean frame time against the show's without it.
#include "stage_bench.h"
#include "view_actions.h"

#include <QGuiApplication>
#include <QQuickStyle>

#include <numeric>

using namespace StageBench;
using namespace ViewActions;

namespace {

FinishedInfo boardOf(int entries)
{
    FinishedInfo info;
    for (int i = 0; i < entries; ++i) {
        LeaderboardEntry entry;
        entry.rank = i + 1;
        entry.studentId = QStringLiteral("s%1").arg(i + 1);
        entry.name = QStringLiteral("Student %1").arg(i + 1);
        entry.points = 9800 - 700 * i;
        entry.correct = 10 - i % 10;
        entry.answered = 10;
        entry.totalMs = 41'000 + 1'700 * i;
        info.leaderboard.append(entry);
    }
    Award fastest;
    fastest.name = QStringLiteral("Student 2");
    fastest.value = 2'400;
    info.awards.fastest = fastest;
    info.averagePercent = 72.5;
    return info;
}

double meanInterval(const FramePhases &phases)
{
    const QList<FramePhases::Frame> frames = phases.frames();
    double sum = 0;
    for (const FramePhases::Frame &frame : frames)
        sum += frame.intervalMs;
    return frames.isEmpty() ? 0 : sum / double(frames.size());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const int entries = std::max(1, argument(argc, argv, 1, 12));

    HostSnapshot snapshot;
    snapshot.status = SessionStatus::Lobby;
    snapshot.lobby = LobbyInfo{.invited = entries, .joined = entries, .joinedNames = {}, .notJoinedNames = {}};
    Bench bench(snapshot);
    const StageCost empty = bench.emptyStage(3000);
    if (!bench.openRun(entries))
        return 1;
    QQuickItem *root = bench.window->contentItem();
    const auto shown = [root](const char *key) { return findShown(root, QLatin1String(key)) != nullptr; };
    const auto falling = [root] {
        const QQuickItem *confetti = findShown(root, QStringLiteral("show.confetti"));
        return confetti && confetti->property("progress").toReal() < 1;
    };

    bench.push(FinishedEvent{boardOf(entries)});
    // The whole sequence and the confetti's six seconds.
    if (!QTest::qWaitFor([&] { return shown("show.playAgain") && !falling(); }, 40'000)) {
        std::fprintf(stderr, "the show did not end\n");
        return 1;
    }
    bench.shoot(QStringLiteral("show-finished"));
    const auto dot = bench.moverOn(root);
    FramePhases plain(*bench.window);
    plain.start();
    QTest::qWait(6000);
    plain.stop();

    click(bench.window.get(), findShown(root, QStringLiteral("show.playAgain")));
    if (!QTest::qWaitFor(falling, 20'000)) {
        std::fprintf(stderr, "no confetti\n");
        return 1;
    }
    FramePhases confetti(*bench.window);
    confetti.start();
    QTest::qWait(2000);
    confetti.stop();
    bench.shoot(QStringLiteral("show-confetti"));
    confetti.resume();
    QTest::qWait(4000);
    confetti.stop();

    plain.print("show");
    confetti.print("with confetti");
    const double ratio = meanInterval(plain) > 0 ? meanInterval(confetti) / meanInterval(plain) : 0;
    std::printf("confetti over %d entries: mean frame %.2f ms, %.2f times the show's without it\n", entries,
                meanInterval(confetti), ratio);
    report(QStringLiteral("results show with confetti"), confetti, empty, *bench.window);
    return 0;
}
