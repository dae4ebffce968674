/*
 * Loads the complete teacher window over an in-memory store and checks how it reacts to F11, to
 * the text scale and to the router. Each test builds its own Shell, so it starts with a fresh
 * engine and store. The tests act through key events, the settings provider or the router, then
 * read the result back from window state and QML properties. The window must be shown before it is
 * driven, and page changes are polled with QTRY_COMPARE.
 */
#include "core/app_config.h"
#include "memory_key_value_store.h"
#include "navigation/routes.h"
#include "shell/app_routes.h"
#include "shell/services.h"
#include "test_main.h"
#include "ui/full_screen.h"
#include "view_actions.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Members are destroyed in reverse order of declaration: the window goes first, while the
// providers and the engine behind its bindings still exist. Reordering them would let the window
// outlive what it depends on.
struct Shell {
    explicit Shell(AppSettings settings = {})
        : providers(AppConfig{},
                    StartValues{.store = std::make_shared<MemoryKeyValueStore>(), .settings = settings, .session = {}})
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Attached before the component is created, so bindings evaluated during creation can
        // already reach the providers.
        providers.attachTo(engine);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/QuillBay/Teacher/Shell/TeacherApp.qml")));
        // Null when creation fails or the root object is not a window; show() and pressF11() need
        // it non-null.
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            qWarning().noquote() << component.errorString();
    }

    bool show()
    {
        window->resize(1200, 800);
        window->show();
        window->requestActivate();
        return QTest::qWaitForWindowActive(window.get());
    }

    // sendEvent() delivers synchronously, so the window has received the key when this returns.
    // With autoRepeat set, a press goes out without a release.
    void pressF11(Qt::KeyboardModifiers modifiers = {}, bool autoRepeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F11, modifiers, QString(), autoRepeat);
        QGuiApplication::sendEvent(window.get(), &press);
        if (!autoRepeat) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_F11, modifiers);
            QGuiApplication::sendEvent(window.get(), &release);
        }
    }

    QQmlEngine engine;
    Services providers;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void f11TogglesFullScreen_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("F11 alone") << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+F11") << int(Qt::ControlModifier) << false;
        QTest::newRow("Shift+F11") << int(Qt::ShiftModifier) << false;
        QTest::newRow("Alt+F11") << int(Qt::AltModifier) << false;
        QTest::newRow("Meta+F11") << int(Qt::MetaModifier) << false;
    }
    void f11TogglesFullScreen()
    {
        Shell shell;
        QVERIFY(shell.window);
        QVERIFY(shell.show());
        QFETCH(int, modifiers);
        shell.pressF11(Qt::KeyboardModifiers(modifiers));
        QFETCH(bool, toggles);
        // The window starts out windowed, so a toggle must read true and an ignored key
        // combination false.
        QCOMPARE(FullScreen::isFullScreen(shell.window.get()), toggles);
    }

    void heldF11TogglesOncePerRepeat()
    {
        Shell shell;
        QVERIFY(shell.show());
        shell.pressF11(); // the press
        shell.pressF11({}, /*autoRepeat=*/true); // two repeats while held
        shell.pressF11({}, /*autoRepeat=*/true);
        QVERIFY(FullScreen::isFullScreen(shell.window.get())); // three toggles
        shell.pressF11();
        QVERIFY(!FullScreen::isFullScreen(shell.window.get()));
    }

    void textScaleFromTheSettings()
    {
        AppSettings settings;
        settings.textScale = 1.5;
        Shell shell(settings);
        QVERIFY(shell.show());
        // Signed out: the login page, whose email field is in body large.
        QQuickItem *email = nullptr;
        // The assignment sits inside the retried condition, so email holds the item as soon as the
        // search finds it.
        QTRY_VERIFY((email = ViewActions::findShown(shell.window->contentItem(), QStringLiteral("login.email"))));
        QCOMPARE(email->property("font").value<QFont>().pixelSize(), 27); // 18 × 1.5
        // Changes the scale while the page is up. The same email item must follow without a reload
        // or a wait: 18 × 2.0 = 36.
        shell.providers.settingsProvider()->setTextScale(2.0);
        QObject *qb = shell.engine.singletonInstance<QObject *>(qmlTypeId("QuillBay.Teacher.Ui", 1, 0, "Qb"));
        QVERIFY(qb);
        auto *text = qb->property("text").value<QObject *>();
        QCOMPARE(text->property("scale").toDouble(), 2.0);
        QCOMPARE(email->property("font").value<QFont>().pixelSize(), 36);
    }

    void stackFollowsTheRouter()
    {
        Shell shell;
        QVERIFY(shell.show());
        auto *pages = shell.window->findChild<QObject *>(QStringLiteral("app.pages"));
        QVERIFY(pages);
        QCOMPARE(pages->property("depth").toInt(), 1);
        Router *router = shell.providers.routerProvider();
        // Signing in comes before the push, because a signed-out router ends up at the login page.
        router->setSignedIn(true);
        router->push(Routes::result(QStringLiteral("s/1")));
        QTRY_COMPARE(pages->property("depth").toInt(), 2);
        // Replacing swaps the top page, so the depth stays 2 and back() then returns to the single
        // page below.
        router->replace(Routes::show(QStringLiteral("s/1")));
        QTRY_COMPARE(pages->property("depth").toInt(), 2);
        router->back();
        QTRY_COMPARE(pages->property("depth").toInt(), 1);
        router->setSignedIn(false);
        QTRY_COMPARE(pages->property("depth").toInt(), 1);
        // The depth is 1 both before and after signing out, so the location has to show that the
        // login page took over.
        auto *current = pages->property("currentItem").value<QObject *>();
        QVERIFY(current);
        QCOMPARE(current->property("route").value<RoutePage>().location, QStringLiteral("/login"));
    }

    // Every route of the table leads to a page of its own, and a page that leaves the stack
    // is gone at once.
    void everyRouteHasAPage()
    {
        Shell shell;
        QVERIFY(shell.show());
        auto *pages = shell.window->findChild<QObject *>(QStringLiteral("app.pages"));
        Router *router = shell.providers.routerProvider();
        router->setSignedIn(true);
        for (const Route &route : AppRoutes::table().routes()) {
            // Works on a copy, since replace() edits in place. A pattern containing ":testId" gets
            // "t1" there, which gives a concrete location to push.
            const QString location
                = QString(route.pattern)
                      .replace(QStringLiteral(":testId"),
                                              QStringLiteral("t1")).replace(QStringLiteral(":sessionId"), QStringLiteral("s1"));
            router->push(location);
            const QString name = router->current().name;
            // Compared with the router's own location rather than the pushed one, because the
            // router may redirect.
            QTRY_COMPARE(pages->property("currentItem").value<QObject *>()->property("route").value<RoutePage>().location,
                         router->current().location);
            QObject *page = pages->property("currentItem").value<QObject *>();
            // The class name of a QML type carries a generated suffix, hence the prefix match.
            QVERIFY2(!QString::fromLatin1(page->metaObject()->className()).startsWith(QLatin1String("NotFoundPage")),
                     qPrintable(location));
            // The login route redirects to home while signed in, so its expected name differs.
            QCOMPARE(name, route.name == QLatin1String("LoginScreen") ? QStringLiteral("HomeScreen") : route.name);

            // QPointer turns null when the page is destroyed, which makes the deletion observable.
            const QPointer<QObject> left(page);
            router->go(Routes::home());
            // Deleted as soon as control is back in the event loop, before anything else runs.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(!left, qPrintable(location));
        }
    }
};

QB_TEST_MAIN(TestShell)
#include "test_shell.moc"
