#include "providers.h"

#include "app/router.h"
#include "sound/audio_sound_board.h"
#include "store/key_value_store.h"
#include "store/settings_controller.h"

#include <QNetworkAccessManager>
#include <QQmlEngine>

namespace {
constexpr char engineProperty[] = "qbProviders";
}

Providers::Providers(AppConfig config, StartValues start, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_store(std::move(start.store))
    , m_initialSettings(start.settings)
{
    Q_ASSERT(m_store);
}

Providers::~Providers() = default;

QNetworkAccessManager &Providers::httpClientProvider()
{
    if (!m_http)
        m_http = new QNetworkAccessManager(this);
    return *m_http;
}

SettingsController *Providers::settingsProvider()
{
    if (!m_settings)
        m_settings = new SettingsController(m_initialSettings, *m_store, this);
    return m_settings;
}

Router *Providers::routerProvider()
{
    if (!m_router)
        m_router = new Router(/*signedIn=*/false, this);
    return m_router;
}

SoundBoard *Providers::soundsProvider()
{
    if (!m_sounds) {
        // Mute is read at every cue, never cached.
        auto isMuted = [settings = QPointer(settingsProvider())] { return !settings || settings->muted(); };
        m_sounds = new AudioSoundBoard(std::move(isMuted), AudioSoundBoard::effectPlayers(), this);
    }
    return m_sounds;
}

void Providers::attachTo(QQmlEngine &engine)
{
    engine.setProperty(engineProperty, QVariant::fromValue(static_cast<QObject *>(this)));
}

Providers *Providers::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    auto *providers = qobject_cast<Providers *>(qmlEngine->property(engineProperty).value<QObject *>());
    Q_ASSERT_X(providers, "App", "Providers::attachTo was not called for this engine");
    // The container outlives every engine; QML must not delete it.
    QJSEngine::setObjectOwnership(providers, QJSEngine::CppOwnership);
    return providers;
}
