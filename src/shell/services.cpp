#include "services.h"

#include "app_routes.h"

#include "api/graphql_client.h"
#include "api/live_test_api.h"
#include "api/live_test_models.h"
#include "auth/auth_api.h"
#include "core/failures.h"
#include "live/run_pool.h"
#include "live/signalr_host_hub.h"
#include "navigation/router.h"
#include "sound/audio_sound_board.h"
#include "store/key_value_store.h"
#include "store/settings_controller.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QTimer>

namespace {
constexpr char engineProperty[] = "qbServices";
constexpr int pastSessionsTake = 100;

// A plain function, not a capturing lambda, so that nothing of the caller's lives in the
// coroutine across its wait.
QCoro::Task<LiveTestSession> startAndRefresh(QPointer<Services> app, StartRequest request)
{
    LiveTestSession session = co_await app->liveTestApiProvider().start(request.testId, request.autoSettings, request.batchIds,
                                                                        request.courseIds, request.wholeCourse);
    if (app) {
        // Its run count and the past runs changed.
        app->liveTestsProvider()->invalidate();
        app->pastSessionsProvider()->invalidate();
    }
    co_return session;
}

// Coroutines are free functions or members, never lambdas with captures: a suspended
// lambda coroutine would outlive its closure.
QCoro::Task<std::optional<QString>> tokenOf(QPointer<SessionController> session)
{
    if (!session)
        co_return std::nullopt;
    co_return co_await session->validToken();
}
} // namespace

Services::Services(AppConfig config, StartValues start, QObject *parent)
    : Services(std::move(config), std::move(start), ServiceTimeouts{}, parent)
{
}

Services::Services(AppConfig config, StartValues start, ServiceTimeouts timeouts, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_store(std::move(start.store))
    , m_initialSettings(start.settings)
    , m_initialSession(std::move(start.session))
    , m_timeouts(timeouts)
    , m_accountScope(new Net::RequestScope(this))
{
    Q_ASSERT(m_store);
}

Services::~Services()
{
    // The holders go first: they use the services below.
    delete m_batches;
    delete m_results;
    delete m_liveTests;
    delete m_pastSessions;
    delete m_companies;
    delete m_session;
    // Requests still on their way are called off now, while the services their waiters
    // return to still exist; each waiter ends with a failure nobody sees.
    if (m_http) {
        for (QNetworkReply *reply : m_http->findChildren<QNetworkReply *>())
            reply->abort();
    }
    m_liveTestApi.reset();
    m_graphql.reset();
    m_authApi.reset();
}

QNetworkAccessManager &Services::httpClientProvider()
{
    if (!m_http)
        m_http = new QNetworkAccessManager(this);
    return *m_http;
}

SettingsController *Services::settingsProvider()
{
    if (!m_settings)
        m_settings = new SettingsController(m_initialSettings, *m_store, this);
    return m_settings;
}

AuthApi &Services::authApiProvider()
{
    if (!m_authApi) {
        m_authApi = std::make_unique<SupabaseAuthApi>(
            m_config, httpClientProvider(),
            SupabaseAuthApi::Timeouts{.token = m_timeouts.request, .signOut = m_timeouts.signOut});
    }
    return *m_authApi;
}

TokenSource Services::tokenSource()
{
    // Reads the holder object, not its value: every request asks for the token anew.
    QPointer<SessionController> session = sessionProvider();
    return [session] { return tokenOf(session); };
}

GraphqlClient &Services::graphqlProvider()
{
    if (!m_graphql)
        m_graphql = std::make_unique<GraphqlClient>(m_config.graphqlUri(), httpClientProvider(), tokenSource(),
                                                    m_timeouts.request, m_accountScope);
    return *m_graphql;
}

LiveTestApi &Services::liveTestApiProvider()
{
    if (!m_liveTestApi) {
        m_liveTestApi = std::make_unique<GraphqlLiveTestApi>(
            graphqlProvider(), httpClientProvider(), [config = m_config](QString id) { return config.reportUri(id); },
            tokenSource(), m_accountScope);
    }
    return *m_liveTestApi;
}

SessionController *Services::sessionProvider()
{
    if (!m_session) {
        m_session = new SessionController(
            m_initialSession, authApiProvider(), *m_store, [this]() -> GraphqlClient & { return graphqlProvider(); }, this);
        connect(m_session, &SessionController::accountChanged, this, &Services::forgetAccount);
    }
    return m_session;
}

std::vector<WriteBehind *> Services::storeWriters()
{
    if (!m_session)
        return {};
    return {&m_session->storeWriter()};
}

void Services::forgetAccount()
{
    m_accountScope->cancel();
    if (m_batches)
        m_batches->clear();
    if (m_results)
        m_results->clear();
    // A cookie a server set for one teacher must not ride along with the next one's requests.
    if (m_http)
        m_http->setCookieJar(new QNetworkCookieJar(m_http));
    // Once the views of the previous account have gone. The navigation that follows this
    // posts their deletion; a deletion posted from the next turn of the event loop comes
    // after theirs.
    QTimer::singleShot(0, this, [this] {
        auto *afterTheViews = new QObject(this);
        connect(afterTheViews, &QObject::destroyed, this, &Services::accountForgotten);
        afterTheViews->deleteLater();
    });
}

DataEntry *Services::companyEntry(QPointer<DataEntry> &slot, DataEntry::Loader loader)
{
    if (!slot) {
        // Signed out there is no company to list for: a view that goes with the session may
        // still read the entry once, and that must not send a request without a token.
        auto whileSignedIn = [session = QPointer(sessionProvider()), load = std::move(loader)]() -> QCoro::Task<QVariant> {
            if (!session || !session->signedIn())
                throw SessionExpiredException();
            return load();
        };
        slot = new DataEntry(std::move(whileSignedIn), this);
        // Watches only the active company's id: a refresh that keeps it reloads nothing.
        connect(sessionProvider(), &SessionController::companyIdChanged, slot.data(), &DataEntry::reset);
    }
    return slot;
}

DataEntry *Services::liveTestsProvider()
{
    return companyEntry(m_liveTests, [this] { return loadLiveTests(); });
}

DataEntry *Services::pastSessionsProvider()
{
    return companyEntry(m_pastSessions, [this] { return loadPastSessions(); });
}

DataEntry *Services::companiesProvider()
{
    return companyEntry(m_companies, [this] { return loadCompanies(); });
}

DataFamily *Services::batchesProvider()
{
    if (!m_batches)
        m_batches = new DataFamily([this](QString testId) { return loadBatches(std::move(testId)); }, this);
    return m_batches;
}

DataFamily *Services::resultProvider()
{
    if (!m_results)
        m_results = new DataFamily([this](QString sessionId) { return loadResult(std::move(sessionId)); }, this);
    return m_results;
}

QCoro::Task<QVariant> Services::loadLiveTests()
{
    const auto tests = co_await liveTestApiProvider().liveTests();
    co_return QVariant(toVariantList(tests));
}

QCoro::Task<QVariant> Services::loadPastSessions()
{
    const auto sessions = co_await liveTestApiProvider().sessions(pastSessionsTake);
    co_return QVariant(toVariantList(sessions));
}

QCoro::Task<QVariant> Services::loadCompanies()
{
    const auto companies = co_await authApiProvider().companies(graphqlProvider());
    co_return QVariant(toVariantList(companies));
}

QCoro::Task<QVariant> Services::loadBatches(QString testId)
{
    const auto batches = co_await liveTestApiProvider().batches(std::move(testId));
    co_return QVariant(toVariantList(batches));
}

QCoro::Task<QVariant> Services::loadResult(QString sessionId)
{
    const auto result = co_await liveTestApiProvider().result(std::move(sessionId));
    co_return QVariant::fromValue(result);
}

RunStarts *Services::startsProvider()
{
    if (!m_starts) {
        auto start = [this](StartRequest request) { return startAndRefresh(this, std::move(request)); };
        m_starts = new RunStarts(batchesProvider(), liveTestsProvider(), routerProvider(), std::move(start), this);
    }
    return m_starts;
}

ReportArchive *Services::reportsProvider()
{
    if (!m_reports)
        m_reports = new ReportArchive([this](QString sessionId) { return liveTestApiProvider().reportCsv(std::move(sessionId)); },
                                      this);
    return m_reports;
}

Router *Services::routerProvider()
{
    if (!m_router) {
        SessionController *session = sessionProvider();
        m_router = new Router(AppRoutes::table(), session->signedIn(), this);
        // Navigation follows the session: sign-in leads home, sign-out to the login view.
        connect(session, &SessionController::valueChanged, m_router.data(),
                [router = m_router.data(), session] { router->setSignedIn(session->signedIn()); });
    }
    return m_router;
}

SoundBoard *Services::soundsProvider()
{
    if (!m_sounds) {
        // Mute is read at every cue, never cached.
        auto isMuted = [settings = QPointer(settingsProvider())] { return !settings || settings->muted(); };
        m_sounds = new AudioSoundBoard(std::move(isMuted), AudioSoundBoard::effectPlayers(), this);
        // Muting, wherever it is set, also silences what is playing.
        connect(settingsProvider(), &SettingsController::valueChanged, m_sounds,
                [board = m_sounds.data(), settings = settingsProvider()] {
                    if (settings->muted())
                        board->stopAll();
                });
    }
    return m_sounds;
}

HostHubFactory Services::hostHubFactoryProvider()
{
    if (m_hubOverride)
        return m_hubOverride;
    // Reads the config and the session holder at each call, as a run screen opens.
    return [this, http = QPointer(&httpClientProvider())]() -> std::shared_ptr<LiveTestHostHub> {
        return std::make_shared<SignalrHostHub>(m_config.liveTestHubUri(), tokenSource(), *http);
    };
}

RunPool *Services::runProvider()
{
    if (!m_runs) {
        m_runs = new RunPool(
            hostHubFactoryProvider(),
            [this](QString sessionId) { return liveTestApiProvider().inviteAgain(std::move(sessionId)); }, this);
    }
    return m_runs;
}

PictureSource *Services::picturesProvider()
{
    if (!m_pictures)
        m_pictures = new PictureSource(m_config, this);
    return m_pictures;
}

void Services::attachTo(QQmlEngine &engine)
{
    engine.setProperty(engineProperty, QVariant::fromValue(static_cast<QObject *>(this)));
}

Services *Services::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    auto *providers = qobject_cast<Services *>(qmlEngine->property(engineProperty).value<QObject *>());
    Q_ASSERT_X(providers, "Services", "Services::attachTo was not called for this engine");
    // The container outlives every engine; QML must not delete it.
    QJSEngine::setObjectOwnership(providers, QJSEngine::CppOwnership);
    return providers;
}
