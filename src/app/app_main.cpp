#include "app_main.h"

#include "app/app_config.h"
#include "app/providers.h"
#include "app/startup.h"
#include "app/window_options.h"
#include "build_config.h"
#include "store/secure_key_value_store.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <QCoroTask>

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

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("QuillBay Teacher"));
    QGuiApplication::setOrganizationName(QStringLiteral("QuillBay"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QB_VERSION_TEXT));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    auto store = std::make_shared<SecureKeyValueStore>();
    std::optional<AuthSession> session = QCoro::waitFor(loadSession(*store));
    const AppSettings settings = QCoro::waitFor(loadSettings(*store));

    Providers providers(AppConfig::fromBuild(),
                        StartValues{.store = store, .settings = settings, .session = std::move(session)});

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    providers.attachTo(engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/QuillBay/Teacher/app/TeacherApp.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;

    WindowOptions::applyStartOptions(*window);
    if (hooks.windowCreated)
        hooks.windowCreated(*window);
    reportFirstFrame(*window, sinceStart);
    window->show();
    window->requestActivate();

    return QGuiApplication::exec();
}
