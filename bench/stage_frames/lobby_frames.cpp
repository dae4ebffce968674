// Frame times of the lobby while a class joins, next to an empty stage in the same run.
//
//   lobby_frames [students] [per-second]      (defaults 1000 and 200)
//
// Both are measured under the same display: first the bare stage with one small thing
// moving (so that frames keep coming), then the run screen's lobby while the students join
// one by one at the given rate, each name moving from the not-joined group to the joined.
// Goals as in StageBench::report.
#include "stage_bench.h"

#include <QGuiApplication>
#include <QQuickStyle>

using namespace StageBench;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const int students = argument(argc, argv, 1, 1000);
    const int perSecond = std::max(1, argument(argc, argv, 2, 200));

    QStringList waiting = studentNames(students);
    Bench bench(lobbySnapshot({}, waiting));

    const StageCost empty = bench.emptyStage(std::max(2000, students * 1000 / perSecond));
    if (!bench.openRun(students))
        return 1;

    // The lobby while the class joins.
    FramePhases clock(*bench.window);
    QStringList joined;
    QTimer joiner;
    joiner.setInterval(std::max(1, 1000 / perSecond));
    QObject::connect(&joiner, &QTimer::timeout, [&] {
        if (joined.size() >= students) {
            joiner.stop();
            return;
        }
        joined << waiting.takeFirst();
        bench.push(LobbyEvent{
            LobbyInfo{.invited = students, .joined = int(joined.size()), .joinedNames = joined, .notJoinedNames = waiting}});
    });
    clock.start();
    joiner.start();
    while (joiner.isActive())
        QTest::qWait(100);
    QTest::qWait(500);
    clock.stop();
    clock.print("lobby");

    // The same lobby standing still with every name in it: what drawing the lobby costs at all.
    const auto dot = bench.moverOn(bench.window->contentItem());
    FramePhases still(*bench.window);
    still.start();
    QTest::qWait(2000);
    still.stop();
    still.print("lobby still");
    bench.shoot(QStringLiteral("lobby"));

    report(QStringLiteral("lobby, %1 joining at %2/s").arg(students).arg(perSecond), clock, empty, *bench.window);
    return 0;
}
