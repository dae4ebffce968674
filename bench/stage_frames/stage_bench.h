#pragma once

// What the stage frame benchmarks share: the program's providers over a fake hub, the real
// root window with the run screen open, and an empty stage to compare with.
#include "app/providers.h"
#include "app/routes.h"
#include "fake_host_hub.h"
#include "frame_clock.h"
#include "live/run_args.h"
#include "memory_key_value_store.h"
#include "test_tokens.h"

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
    snapshot.lobby = LobbyInfo{.invited = invited, .joined = int(joined.size()), .joinedNames = std::move(joined), .notJoinedNames = std::move(waiting)};
    return snapshot;
}

class Bench
{
public:
    explicit Bench(HostSnapshot snapshot)
        : providers(AppConfig{}, StartValues{.store = std::make_shared<MemoryKeyValueStore>(),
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
        return std::unique_ptr<QObject>(component.createWithInitialProperties({{QStringLiteral("parent"), QVariant::fromValue(parent)}}));
    }

    // The 95th percentile frame time of the bare stage at 1440 × 900 over `ms`.
    double emptyStageP95(int ms)
    {
        QQuickView view(&engine, nullptr);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        QQmlComponent component(&engine);
        component.setData("import QuillBay.Teacher\nStage { width: 1440; height: 900 }", QUrl());
        view.setContent(QUrl(), &component, component.create());
        const auto dot = moverOn(view.rootObject());
        view.resize(1440, 900);
        view.show();
        QTest::qWait(800);
        FrameClock clock(view);
        clock.start();
        QTest::qWait(ms);
        clock.stop();
        clock.print("empty stage");
        return clock.percentile(0.95);
    }

    // The program's root window at 1440 × 900 with the run screen of a run of `invited`.
    bool openRun(int invited)
    {
        QQmlComponent shell(&engine, QUrl(QStringLiteral("qrc:/qt/qml/QuillBay/Teacher/app/TeacherApp.qml")));
        window.reset(qobject_cast<QQuickWindow *>(shell.create()));
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(shell.errorString()));
            return false;
        }
        window->resize(1440, 900);
        window->show();
        providers.routerProvider()->push(Routes::run(QStringLiteral("bench")),
                                         QVariant::fromValue(RunArgs{QStringLiteral("bench"), QStringLiteral("Stage bench"), 12, invited}));
        QTest::qWait(1500);
        return true;
    }

    void push(HostEvent event) { hub->channel.add(std::move(event)); }

    std::shared_ptr<FakeHostHub> hub = std::make_shared<FakeHostHub>();
    Providers providers;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

// Prints one line against the goals: p95 within `ratioGoal` of the empty stage's, no frame
// over 50 ms. Returns whether they were met.
inline bool report(const char *what, const FrameClock &clock, double emptyP95, double ratioGoal = 1.5)
{
    const double ratio = emptyP95 > 0 ? clock.percentile(0.95) / emptyP95 : 0;
    const bool met = ratio <= ratioGoal && clock.longest() <= 50;
    std::printf("%s: p95 ratio %.2f (goal %.2f), longest %.1f ms (goal 50): %s\n", what, ratio, ratioGoal, clock.longest(),
                met ? "met" : "NOT met");
    return met;
}

} // namespace StageBench
