#pragma once

#include "api/graphql_client.h"
#include "auth/auth_session.h"
#include "auth/session_controller.h"
#include "core/app_config.h"
#include "core/data_entry.h"
#include "features/picker/run_starts.h"
#include "features/question/picture_source.h"
#include "features/resultkit/report_archive.h"
#include "live/live_test_host_hub.h"
#include "live/run_pool.h"
#include "navigation/router.h"
#include "net/request_scope.h"
#include "sound/sound_board.h"
#include "store/app_settings.h"
#include "store/settings_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class AuthApi;
class GraphqlClient;
class KeyValueStore;
class LiveTestApi;
class QNetworkAccessManager;
class QQmlEngine;
class QJSEngine;

// The values start-up restored before the first view is built.
struct StartValues {
    std::shared_ptr<KeyValueStore> store;
    AppSettings settings;
    std::optional<AuthSession> session = std::nullopt; // none: signed out
};

// How long the HTTP clients wait; the program's values unless a test sets shorter ones.
struct ServiceTimeouts {
    std::chrono::milliseconds request{30'000}; // GraphQL and token requests
    std::chrono::milliseconds signOut{10'000};
};

// The program's services: every shared service and state holder of the process, each made on
// first use and kept until the process ends. The shell hands pages the ones they take; QML
// reaches the whole as the singleton `Services`.
class QB_APP_EXPORT Services : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(SettingsController *settings READ settingsProvider CONSTANT)
    Q_PROPERTY(SessionController *session READ sessionProvider CONSTANT)
    Q_PROPERTY(DataEntry *liveTests READ liveTestsProvider CONSTANT)
    Q_PROPERTY(DataEntry *pastSessions READ pastSessionsProvider CONSTANT)
    Q_PROPERTY(DataEntry *companies READ companiesProvider CONSTANT)
    Q_PROPERTY(DataFamily *batches READ batchesProvider CONSTANT)
    Q_PROPERTY(DataFamily *results READ resultProvider CONSTANT)
    Q_PROPERTY(Router *router READ routerProvider CONSTANT)
    Q_PROPERTY(SoundBoard *sounds READ soundsProvider CONSTANT)
    Q_PROPERTY(RunPool *runs READ runProvider CONSTANT)
    Q_PROPERTY(RunStarts *starts READ startsProvider CONSTANT)
    Q_PROPERTY(ReportArchive *reports READ reportsProvider CONSTANT)
    Q_PROPERTY(PictureSource *pictures READ picturesProvider CONSTANT)

public:
    Services(AppConfig config, StartValues start, QObject *parent = nullptr);
    Services(AppConfig config, StartValues start, ServiceTimeouts timeouts, QObject *parent = nullptr);
    ~Services() override;

    const AppConfig &configProvider() const { return m_config; }
    QNetworkAccessManager &httpClientProvider();
    SettingsController *settingsProvider();
    Router *routerProvider();
    SoundBoard *soundsProvider();

    AuthApi &authApiProvider();
    GraphqlClient &graphqlProvider();
    LiveTestApi &liveTestApiProvider();
    SessionController *sessionProvider();

    // Lists of the active company: reloaded when its id changes (sign-in, sign-out, switch),
    // not on a token refresh that keeps it. Values are QVariantLists of the records.
    DataEntry *liveTestsProvider(); // LiveTestCard
    DataEntry *pastSessionsProvider(); // LiveTestSession, the last 100
    DataEntry *companiesProvider(); // Company
    // Per key; reloaded only when a view invalidates them.
    DataFamily *batchesProvider(); // per test id: LiveTestBatch
    DataFamily *resultProvider(); // per session id: a LiveTestResult

    // Makes a new, unconnected hub object for one run at each call.
    HostHubFactory hostHubFactoryProvider();
    // Tests host runs on a hub of their own; call before the first run is opened.
    void overrideHostHubFactory(HostHubFactory factory) { m_hubOverride = std::move(factory); }
    // One RunController per live run, held by the views that show it.
    RunPool *runProvider();
    // What the views' features need of the program, each in a small service of its own.
    RunStarts *startsProvider();
    ReportArchive *reportsProvider();
    PictureSource *picturesProvider();

    // What writes to the credential store behind the holders of its values.
    std::vector<WriteBehind *> storeWriters();

    // Makes this container the `Services` singleton of `engine`'s views.
    void attachTo(QQmlEngine &engine);
    static Services *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

Q_SIGNALS:
    // The previous account's data is forgotten (sign-out, another teacher, a company switch),
    // and its views are gone: what they cached (pictures) may go too.
    void accountForgotten();

private:
    // A shared panel: nothing of one teacher's session stays for the next, nor one company's
    // for another.
    void forgetAccount();
    DataEntry *companyEntry(QPointer<DataEntry> &slot, DataEntry::Loader loader);
    TokenSource tokenSource();
    QCoro::Task<QVariant> loadLiveTests();
    QCoro::Task<QVariant> loadPastSessions();
    QCoro::Task<QVariant> loadCompanies();
    QCoro::Task<QVariant> loadBatches(QString testId);
    QCoro::Task<QVariant> loadResult(QString sessionId);

    const AppConfig m_config;
    const std::shared_ptr<KeyValueStore> m_store;
    const AppSettings m_initialSettings;
    const std::optional<AuthSession> m_initialSession;
    const ServiceTimeouts m_timeouts;
    QPointer<QNetworkAccessManager> m_http;
    // The back-end requests of the current account: called off when it changes.
    QPointer<Net::RequestScope> m_accountScope;
    QPointer<SettingsController> m_settings;
    std::unique_ptr<AuthApi> m_authApi;
    std::unique_ptr<GraphqlClient> m_graphql;
    std::unique_ptr<LiveTestApi> m_liveTestApi;
    QPointer<SessionController> m_session;
    QPointer<DataEntry> m_liveTests;
    QPointer<DataEntry> m_pastSessions;
    QPointer<DataEntry> m_companies;
    QPointer<DataFamily> m_batches;
    QPointer<DataFamily> m_results;
    QPointer<Router> m_router;
    QPointer<RunPool> m_runs;
    QPointer<RunStarts> m_starts;
    QPointer<ReportArchive> m_reports;
    QPointer<PictureSource> m_pictures;
    HostHubFactory m_hubOverride;
    QPointer<SoundBoard> m_sounds;
};
