#pragma once

#include "app/app_config.h"
#include "app/router.h"
#include "features/results/report_downloader.h"
#include "sound/sound_board.h"
#include "store/app_settings.h"
#include "store/settings_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class KeyValueStore;


class QNetworkAccessManager;
class QQmlEngine;
class QJSEngine;

// The values start-up restored before the first view is built.
struct StartValues {
    std::shared_ptr<KeyValueStore> store;
    AppSettings settings;
};

// The service container: every shared service and state holder of the process, each made on
// first use and kept until the process ends. QML reaches it as the singleton `App`.
class QB_APP_EXPORT Providers : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(SettingsController *settings READ settingsProvider CONSTANT)
    Q_PROPERTY(Router *router READ routerProvider CONSTANT)
    Q_PROPERTY(SoundBoard *sounds READ soundsProvider CONSTANT)

public:
    Providers(AppConfig config, StartValues start, QObject *parent = nullptr);
    ~Providers() override;

    const AppConfig &configProvider() const { return m_config; }
    QNetworkAccessManager &httpClientProvider();
    KeyValueStore &keyValueStoreProvider() { return *m_store; }
    const AppSettings &initialSettingsProvider() const { return m_initialSettings; }
    SettingsController *settingsProvider();
    Router *routerProvider();
    SoundBoard *soundsProvider();
    // Fetches a run's CSV report: the live test API's `reportCsv`, wired in where the API is
    // made.
    ReportSource reportSourceProvider() const { return m_reportSource; }
    void setReportSource(ReportSource source) { m_reportSource = std::move(source); }

    // Makes this container the `App` singleton of `engine`'s views.
    void attachTo(QQmlEngine &engine);
    static Providers *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

private:
    const AppConfig m_config;
    const std::shared_ptr<KeyValueStore> m_store;
    const AppSettings m_initialSettings;
    QPointer<QNetworkAccessManager> m_http;
    QPointer<SettingsController> m_settings;
    QPointer<Router> m_router;
    QPointer<SoundBoard> m_sounds;
    ReportSource m_reportSource;
};
