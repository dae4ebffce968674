// Start-up floor for the benchmark: what any Qt Quick program costs before its own work.
#include <cstdio>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

int main(int argc, char **argv)
{
    // Started before the application object exists, so the figure takes in Qt's set-up, the engine
    // and the QML load, but nothing spent before main.
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/BenchFloor/Floor.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    bool reported = false;
    // frameSwapped comes with each frame; exchange returns the old flag, so only the first one
    // prints. Connecting before show() keeps that first frame from being missed.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (std::exchange(reported, true))
            return;
        std::fprintf(stderr, "qb.startup: First frame shown after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
    });
    window->resize(1440, 900);
    window->show();
    return QGuiApplication::exec();
}
