#pragma once

// What the stage frame benchmarks share: the program's providers over a fake hub, the real
// root window with the run screen open, and an empty stage to compare with. The window is
// 1440 × 900, or QB_STAGE_SIZE (e.g. 1920x1080); the renderer is Qt's choice, so
// QT_QUICK_BACKEND=software or QSG_RHI_BACKEND=opengl pick one.
#include "bench_figure.h"
#include "drawn_in_software.h"
#include "fake_host_hub.h"
#include "frame_phases.h"
#include "live/run_args.h"
#include "memory_key_value_store.h"
#include "navigation/routes.h"
#include "shell/services.h"
#include "test_tokens.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdio>
#include <memory>

namespace StageBench {

inline int argument(int argc, char **argv, int at, int fallback)
{
    return argc > at ? QString::fromLocal8Bit(argv[at]).toInt() : fallback;
}

inline QSize stageSize()
{
    const QStringList parts = qEnvironmentVariable("QB_STAGE_SIZE").split(QLatin1Char('x'));
    const QSize size = parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
    return size.isValid() && !size.isEmpty() ? size : QSize(1440, 900);
}

// The renderer and the size, as the figures name them: "opengl 1440x900".
inline QString setupName(const QQuickWindow &window)
{
    return QStringLiteral("%1 %2x%3") .arg(
        drawsInSoftware(window) ? QStringLiteral("software") : QStringLiteral("opengl")).arg(window.width()).arg(window.height());
}

// What the bare stage costs on this display and renderer.
struct StageCost {
    double beforeSwapP95 = 0;
    double frameP95 = 0;
};

// "Student 1" … "Student <count>".
inline QStringList studentNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("Student %1").arg(i);
    return names;
}

// A run in its lobby with these names joined and waiting.
inline HostSnapshot lobbySnapshot(QStringList joined, QStringList waiting)
{
    HostSnapshot snapshot;
    snapshot.status = SessionStatus::Lobby;
    const int invited = int(joined.size() + waiting.size());
    snapshot.lobby = LobbyInfo{
        .invited = invited, .joined = int(joined.size()), .joinedNames = std::move(joined), .notJoinedNames = std::move(waiting)};
    return snapshot;
}

class Bench
{
public:
    explicit Bench(HostSnapshot snapshot)
        : providers(AppConfig{},
                    StartValues{.store = std::make_shared<MemoryKeyValueStore>(),
                                .settings = AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = false},
                                .session = AuthSession::fromTokens(
                                    TestTokens::forCompany(QStringLiteral("c1"), std::chrono::hours(1)), QStringLiteral("r1"))})
    {
        hub->snapshot = std::move(snapshot);
        providers.overrideHostHubFactory([this] { return std::static_pointer_cast<LiveTestHostHub>(hub); });
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        providers.attachTo(engine);
    }

    // Something small that moves, so that a still scene keeps drawing frames.
    std::unique_ptr<QObject> moverOn(QQuickItem *parent)
    {
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
Rectangle { width: 4; height: 4; color: "#80ede8"
    NumberAnimation on x { from: 0; to: 400; duration: 2000; loops: Animation.Infinite } }
)",
                          QUrl());
        return std::unique_ptr<QObject>(
            component.createWithInitialProperties({{QStringLiteral("parent"), QVariant::fromValue(parent)}}));
    }

    // The bare stage with one small thing moving, over `ms`.
    StageCost emptyStage(int ms)
    {
        QQuickView view(&engine, nullptr);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        QQmlComponent component(&engine);
        component.setData("import QuillBay.Teacher.StageKit\nStage {}", QUrl());
        view.setContent(QUrl(), &component, component.create());
        const auto dot = moverOn(view.rootObject());
        view.resize(stageSize());
        view.show();
        QTest::qWait(800);
        FramePhases phases(view);
        phases.start();
        QTest::qWait(ms);
        phases.stop();
        phases.print("empty stage");
        return {phases.p95BeforeSwap(), phases.p95Interval()};
    }

    // The program's root window with the run screen of a run of `invited`.
    bool openRun(int invited)
    {
        QQmlComponent shell(&engine, QUrl(QStringLiteral("qrc:/qt/qml/QuillBay/Teacher/Shell/TeacherApp.qml")));
        window.reset(qobject_cast<QQuickWindow *>(shell.create()));
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(shell.errorString()));
            return false;
        }
        window->resize(stageSize());
        window->show();
        providers.routerProvider()->push(
            Routes::run(QStringLiteral("bench")),
                        QVariant::fromValue(RunArgs{QStringLiteral("bench"), QStringLiteral("Stage bench"), 12, invited}));
        QTest::qWait(1500);
        return true;
    }

    void push(HostEvent event) { hub->channel.add(std::move(event)); }

    // With QB_STAGE_SHOTS set to a folder, the window as it is now, to look at:
    // <folder>/<renderer>-<size>-<name>.png. Between measures, since grabbing draws a frame.
    void shoot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("QB_STAGE_SHOTS");
        if (folder.isEmpty() || !window)
            return;
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(
            QStringLiteral("%1-%2.png").arg(setupName(*window).replace(QLatin1Char(' '), QLatin1Char('-')), name));
        if (!window->grabWindow().save(file))
            std::fprintf(stderr, "could not save %s\n", qPrintable(file));
    }

    std::shared_ptr<FakeHostHub> hub = std::make_shared<FakeHostHub>();
    Services providers;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

// The figures of one scene against the bare stage of the same run. With a graphics API the
// work before the swap is what a graphics card leaves to the processor: its 95th percentile
// within 1.5 times the bare stage's and under 4 ms. Drawn in software, or on a software
// rasteriser, the 95th percentile frame within 33 ms at 1440 × 900. Returns whether the
// goals that apply were met.
inline bool report(const QString &scene, const FramePhases &phases, const StageCost &empty, const QQuickWindow &window)
{
    const QString setup = setupName(window);
    bool met = true;
    if (!drawsInSoftware(window)) {
        const double p95 = phases.p95BeforeSwap();
        const double ratio = empty.beforeSwapP95 > 0 ? p95 / empty.beforeSwapP95 : 0;
        const bool ok = ratio <= 1.5 && p95 < 4;
        benchFigure(QStringLiteral("%1, %2: work before the swap p95").arg(setup, scene),
            QStringLiteral("%1 (bare stage %2, x%3)").arg(milliseconds(p95), milliseconds(empty.beforeSwapP95)).arg(ratio, 0, 'f', 2),
                QStringLiteral("<= 1.5x bare stage, < 4 ms"), ok);
        met = ok;
    }
    const double frameP95 = phases.p95Interval();
    const bool goalSize = window.size() == QSize(1440, 900);
    const bool ok = frameP95 <= 33;
    benchFigure(QStringLiteral("%1, %2: frame p95").arg(setup, scene),
                               QStringLiteral("%1 (bare stage %2)").arg(milliseconds(frameP95), milliseconds(empty.frameP95)),
                                              goalSize ? QStringLiteral("<= 33 ms") : QString(),
                                                                        goalSize ? std::optional<bool>(ok) : std::nullopt);
    return met && (!goalSize || ok);
}

} // namespace StageBench
