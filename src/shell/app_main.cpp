#include "app_main.h"

#include "core/app_config.h"
#include "shell/app_identity.h"
#include "shell/quit_on_close.h"
#include "shell/renderer_choice.h"
#include "shell/services.h"
#include "shell/startup.h"
#include "shell/store_at_quit.h"
#include "shell/window_options.h"
#include "store/secure_key_value_store.h"
#include "ui/fonts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>

#include <QCoroTask>

#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(lcStartup, "qb.startup", QtInfoMsg)

namespace {

void reportFirstFrame(QQuickWindow &window, const QElapsedTimer &sinceStart)
{
    // frameSwapped may be queued from the render thread more than once before we see it.
    auto reported = std::make_shared<bool>(false);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [reported, sinceStart] {
        if (std::exchange(*reported, true))
            return;
        qCDebug(lcStartup).noquote() << "First frame shown after" << sinceStart.elapsed() << "ms";
    });
}

} // namespace

int runTeacherApp(int argc, char **argv, const HostHooks &hooks)
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    AppIdentity::apply();
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    Fonts::preload();

    // The adapter's name is asked on a thread of its own while the rest starts: only an
    // automatic choice needs it, and the stored setting is not read yet.
    const bool mayChoose = !qtEnvironmentChoosesRenderer()
        && hooks.renderer.value_or(RendererPreference::Automatic) == RendererPreference::Automatic;
    std::function<QString()> adapterName;
    if (mayChoose)
        adapterName = hooks.adapterName ? askAhead(hooks.adapterName) : askOpenGlAhead();

    // The keychain answers on its own thread while the root view compiles; nothing is created
    // from the view before the stored values are in the container.
    auto store = std::make_shared<SecureKeyValueStore>();
    QCoro::Task<std::optional<AuthSession>> sessionRead = loadSession(*store);
    QCoro::Task<AppSettings> settingsRead = loadSettings(*store);
    std::optional<Services> providers; // outlives the engine and all that QML makes
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent rootView(&engine, QUrl(QStringLiteral("qrc:/qt/qml/QuillBay/Teacher/Shell/TeacherApp.qml")));

    std::optional<AuthSession> session = QCoro::waitFor(std::move(sessionRead));
    const AppSettings settings = QCoro::waitFor(std::move(settingsRead));
    QElapsedTimer choosing;
    choosing.start();
    const RendererChoice renderer = chooseRenderer({.option = hooks.renderer,
                                                    .setting = settings.renderer,
                                                    .environmentDecides = qtEnvironmentChoosesRenderer(),
                                                    .adapterName = adapterName});
    applyRendererChoice(renderer);
    qCDebug(lcStartup).noquote() << (renderer.software ? "Drawing in software:" : "Drawing through the graphics API:")
                                 << renderer.reason
                                 << QStringLiteral("(chosen in %1 ms)").arg(choosing.nsecsElapsed() / 1e6, 0, 'f', 1);
    providers.emplace(AppConfig::fromBuild(), StartValues{.store = store, .settings = settings, .session = std::move(session)});
    providers->attachTo(engine);

    const std::unique_ptr<QObject> root(rootView.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        qCCritical(lcStartup).noquote() << "The root view could not be made:" << rootView.errorString();
        return 1;
    }

    // Pictures the previous teacher's views showed stay cached until told to go.
    QObject::connect(&*providers, &Services::accountForgotten, window, &QQuickWindow::releaseResources);
    WindowOptions::applyStartOptions(*window);
    if (hooks.windowCreated)
        hooks.windowCreated(*window);
    reportFirstFrame(*window, sinceStart);
    quitWhenClosed(*window);
    window->show();
    window->requestActivate();

    const int exitCode = QGuiApplication::exec();
    finishStoreWrites(*providers);
    return exitCode;
}
