#pragma once

#include "memory_key_value_store.h"
#include "shell/services.h"
#include "simulator_process.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The program's container and root view against the simulator, in a real window at
// 1440 × 900, as the end-to-end tests drive it.
struct ShellWindow {
    std::unique_ptr<Services> providers;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    // Empty when the window is shown, else what went wrong.
    // Values are kept in memory unless a `store` is given; `session` is the one restored.
    QString open(const SimulatorProcess &sim, AppSettings settings = {}, std::shared_ptr<KeyValueStore> store = {},
                 std::optional<AuthSession> session = std::nullopt)
    {
        return open(sim.origin(), settings, std::move(store), std::move(session));
    }

    // The same against a simulator at `origin` ("http://127.0.0.1:PORT") started elsewhere.
    QString open(const QString &origin, AppSettings settings = {}, std::shared_ptr<KeyValueStore> store = {},
                 std::optional<AuthSession> session = std::nullopt)
    {
        if (!store)
            store = std::make_shared<MemoryKeyValueStore>();
        const AppConfig config{.backendBaseUrl = origin, .authBaseUrl = origin, .authApiKey = SimulatorProcess::defaultAuthKey()};
        providers = std::make_unique<Services>(
            config, StartValues{.store = std::move(store), .settings = settings, .session = std::move(session)});
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        providers->attachTo(*engine);
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/QuillBay/Teacher/Shell/TeacherApp.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            return component.errorString();
        window->resize(1440, 900);
        window->show();
        return QTest::qWaitForWindowExposed(window.get()) ? QString() : QStringLiteral("window not exposed");
    }

    void close()
    {
        window.reset();
        engine.reset();
        providers.reset();
    }
};
