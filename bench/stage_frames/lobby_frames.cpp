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

#include <functional>

using namespace StageBench;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const int students = argument(argc, argv, 1, 1000);
    const int perSecond = std::max(1, argument(argc, argv, 2, 200));

    Bench bench(lobbySnapshot({}, studentNames(students)));

    const StageCost empty = bench.emptyStage(std::max(2000, students * 1000 / perSecond));
    if (!bench.openRun(students))
        return 1;

    // The lobby while the class joins, one name after another: `pace` connects what makes the
    // next names join, under a context that goes when all have.
    using Join = std::function<void(int)>;
    const auto flood = [&](FramePhases &clock, const char *what, const std::function<void(QObject &, Join)> &pace) {
        QStringList waiting = studentNames(students);
        QStringList joined;
        bench.push(LobbyEvent{LobbyInfo{.invited = students, .joined = 0, .joinedNames = {}, .notJoinedNames = waiting}});
        QTest::qWait(800);
        clock.start();
        QObject pacing;
        pace(pacing, [&](int count) {
            for (int i = 0; i < count && !waiting.isEmpty(); ++i)
                joined << waiting.takeFirst();
            bench.push(LobbyEvent{
                LobbyInfo{.invited = students, .joined = int(joined.size()), .joinedNames = joined, .notJoinedNames = waiting}});
        });
        while (!waiting.isEmpty())
            QTest::qWait(100);
        QTest::qWait(500);
        clock.stop();
        clock.print(what);
    };

    // By the clock: on a slow renderer each frame takes in every join since the last one.
    FramePhases clock(*bench.window);
    flood(clock, "lobby", [perSecond](QObject &context, Join join) {
        auto *joiner = new QTimer(&context);
        QObject::connect(joiner, &QTimer::timeout, [join] { join(1); });
        joiner->start(std::max(1, 1000 / perSecond));
    });

    // As a graphics card shows them: a frame every 1/60 s, and so the joins of 1/60 s in each
    // frame, however long the software rasteriser here takes to fill it.
    FramePhases paced(*bench.window);
    flood(paced, "lobby, 60 Hz", [&bench, perSecond](QObject &context, Join join) {
        QQuickWindow *window = bench.window.get();
        QObject::connect(window, &QQuickWindow::afterAnimating, &context, [window, perSecond, join, due = 0.0]() mutable {
            due += perSecond / 60.0;
            const int now = int(due);
            due -= now;
            if (now > 0)
                join(now);
            window->update(); // as a display would, whether or not this frame had news
        });
        window->update();
    });

    // The same lobby standing still with every name in it: what drawing the lobby costs at all.
    const auto dot = bench.moverOn(bench.window->contentItem());
    FramePhases still(*bench.window);
    still.start();
    QTest::qWait(2000);
    still.stop();
    still.print("lobby still");
    bench.shoot(QStringLiteral("lobby"));

    report(QStringLiteral("lobby, %1 joining at %2/s").arg(students).arg(perSecond), clock, empty, *bench.window);
    report(QStringLiteral("lobby, %1 joining at %2/s, 60 Hz frames").arg(students).arg(perSecond), paced, empty, *bench.window);
    return 0;
}
