/*
 * Runs the whole teacher shell inside a test, with a loopback HTTP stub playing its back end. A
 * test scripts answers in FakeBackend, hands it to ScreenHarness, shows the window and then finds
 * and clicks items by key. The stub keeps the requests it received, so a test can check what was
 * sent as well as what the screen shows. Answers are looked up when a request arrives, so they can
 * be changed while the shell is running.
 */
#pragma once

#include "auth/auth_session.h"
#include "core/app_config.h"
#include "memory_key_value_store.h"
#include "qml_warnings.h"
#include "shell/services.h"
#include "stub_http_server.h"
#include "test_tokens.h"
#include "view_actions.h"

#include <nlohmann/json.hpp>
#include <QDir>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>

// The back end of a screen test: the auth service and GraphQL on one loopback stub, with an
// answer per GraphQL operation ("TeacherLiveTests") and for the token request.
class FakeBackend
{
public:
    FakeBackend()
    {
        // The handler keeps a pointer to this object, so a FakeBackend has to stay at its address
        // for as long as the server may answer.
        server.setHandler([this](const StubHttpServer::Request &request) { return answer(request); });
    }

    // `data` is the object under "data".
    void setData(const QString &operation, const nlohmann::ordered_json &data)
    {
        // Replaces an earlier answer for the same operation. The object is wrapped first: {"x":1}
        // goes out as {"data":{"x":1}} with status 200.
        graphql[operation]
            = StubHttpServer::Answer::json(200, QByteArray::fromStdString(nlohmann::ordered_json{{"data", data}}.dump()));
    }
    void setList(const QString &operation, const char *field, const nlohmann::ordered_json &list)
    {
        setData(operation, nlohmann::ordered_json{{field, list}});
    }

    AppConfig config() const
    {
        return AppConfig{.backendBaseUrl = server.origin(),
                         .authBaseUrl = server.origin(),
                         .authApiKey = QStringLiteral("sb_publishable_QuillBaySimulatorDemoKey4780abc")};
    }

    // The GraphQL requests of one operation, as received.
    QList<nlohmann::ordered_json> requestsOf(const QString &operation) const
    {
        QList<nlohmann::ordered_json> found;
        for (const auto &request : server.requests()) {
            // A named operation is found only in a body that already parsed to an object, so the
            // second parse works on valid JSON.
            if (request.path() == "/graphql" && operationOf(request) == operation)
                found.append(nlohmann::ordered_json::parse(request.body.toStdString(), nullptr, false));
        }
        return found;
    }
    int countOf(const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : server.requests())
            count += request.path() == path ? 1 : 0;
        return count;
    }

    // Reads the name from the query text itself: "query TeacherLiveTests { ..." gives
    // "TeacherLiveTests". A body that is not JSON, has no query string or holds an unnamed query
    // gives an empty string.
    static QString operationOf(const StubHttpServer::Request &request)
    {
        const auto body = nlohmann::ordered_json::parse(request.body.toStdString(), nullptr, false);
        if (!body.is_object() || !body.contains("query") || !body["query"].is_string())
            return {};
        static const QRegularExpression name(QStringLiteral("^(?:query|mutation)\\s+(\\w+)"));
        return name.match(QString::fromStdString(body["query"].get<std::string>())).captured(1);
    }

    StubHttpServer server;
    // A token request is refused until a test puts another answer here.
    StubHttpServer::Answer token = StubHttpServer::Answer::json(400, R"({"error_code":"invalid_credentials"})");
    QHash<QString, StubHttpServer::Answer> graphql;
    QHash<QByteArray, StubHttpServer::Answer> files; // by path: pictures and the like

private:
    // An operation nobody scripted gets a GraphQL error under status 200, so it reaches the shell
    // as a failed operation and not as a failed connection.
    StubHttpServer::Answer answer(const StubHttpServer::Request &request) const
    {
        if (request.path() == "/auth/v1/token")
            return token;
        if (request.path() == "/auth/v1/logout")
            return StubHttpServer::Answer::text(204, {});
        if (request.path() == "/graphql")
            return graphql.value(operationOf(request),
                                 StubHttpServer::Answer::json(200, R"({"errors":[{"message":"not scripted"}]})"));
        return files.value(request.path(), StubHttpServer::Answer::json(404, "{}"));
    }
};

// A signed-in session of a teacher in `companyId`, with the live-host permission unless told.
inline AuthSession teacherSession(const QString &companyId = QStringLiteral("c1"), bool canHost = true)
{
    // The token expires an hour from now, well beyond a test's run. An empty companyId leaves the
    // claim out altogether.
    nlohmann::ordered_json claims = {{"email", "asha@school.test"},
                                     {"name", "Asha Verma"},
                                     {"exp", TestTokens::epochSecondsIn(std::chrono::hours(1))},
                                     {"permissions", canHost ? "TLVH" : "TQBK"}};
    if (!companyId.isEmpty())
        claims["company_id"] = companyId.toStdString();
    return AuthSession::fromTokens(TestTokens::jwt(claims), QStringLiteral("refresh-1"));
}

// The whole shell over a fake back end, for driving a screen as the teacher would.
class ScreenHarness
{
public:
    explicit ScreenHarness(FakeBackend &backend, std::optional<AuthSession> session = std::nullopt, QSize size = {1440, 900},
                           AppSettings settings = {})
        : store(std::make_shared<MemoryKeyValueStore>())
        , providers(backend.config(), StartValues{.store = store, .settings = settings, .session = std::move(session)},
                    ServiceTimeouts{.request = std::chrono::seconds(5), .signOut = std::chrono::seconds(2)})
    {
        // Set before anything loads, so that loading is covered too. The services are attached
        // before create(), because the bindings of the root component already run there.
        failOnQmlWarnings();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        providers.attachTo(engine);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/QuillBay/Teacher/Shell/TeacherApp.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            qWarning().noquote() << component.errorString();
        else
            window->resize(size);
    }

    bool show()
    {
        window->show();
        window->requestActivate();
        return QTest::qWaitForWindowExposed(window.get());
    }

    // The visible item with this key; hidden copies (pages below the top one) are skipped.
    QQuickItem *find(const QString &key) const { return ViewActions::findShown(window->contentItem(), key); }
    QQuickItem *findIn(QQuickItem *parent, const QString &key) const
    {
        const auto all = ViewActions::findAll(parent, key);
        return all.isEmpty() ? nullptr : all.first();
    }

    static bool isShown(const QQuickItem *item) { return ViewActions::isShown(item); }

    static QString textOf(const QObject *item) { return item ? item->property("text").toString() : QString(); }

    void click(QQuickItem *item) { ViewActions::click(window.get(), item); }

    // A PNG of the window under <build>/screenshots/.
    void shoot(const QString &name)
    {
        QTest::qWait(400); // let animations settle
        const QString dir = QStringLiteral(QB_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        const QImage image = window->grabWindow();
        // The size is part of the name, so one picture taken at two sizes gives two files, such as
        // picker-courses-1440x900.png and picker-courses-1024x640.png.
        const QString file = QStringLiteral("%1/%2-%3x%4.png").arg(dir, name).arg(window->width()).arg(window->height());
        if (!image.save(file))
            qWarning() << "Screenshot not saved:" << file;
    }

    // The order matters: members are destroyed from last to first, so the window goes before the
    // services its QML uses, and both go before the engine.
    std::shared_ptr<MemoryKeyValueStore> store;
    QQmlEngine engine;
    Services providers;
    std::unique_ptr<QQuickWindow> window;
};
