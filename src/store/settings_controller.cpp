#include "settings_controller.h"

#include "key_value_store.h"
#include "store_keys.h"

SettingsController::SettingsController(AppSettings initial, KeyValueStore &store, QObject *parent)
    : QObject(parent)
    , m_value(initial)
    , m_store(store)
{
}

QCoro::Task<> SettingsController::update(std::function<AppSettings(const AppSettings &)> transform)
{
    m_value = transform(m_value);
    Q_EMIT valueChanged();
    const QString text = QString::fromStdString(m_value.toJson().dump());
    co_await m_store.write(StoreKeys::settings(), text);
}

void SettingsController::setMuted(bool muted)
{
    update([muted](const AppSettings &s) { return s.copyWith(muted); });
}

void SettingsController::setTextScale(double scale)
{
    update([scale](const AppSettings &s) { return s.copyWith(std::nullopt, scale); });
}

void SettingsController::setSignOutAfterTest(bool signOut)
{
    update([signOut](const AppSettings &s) { return s.copyWith(std::nullopt, std::nullopt, signOut); });
}

void SettingsController::setPresenterView(bool on)
{
    update([on](const AppSettings &s) {
        AppSettings next = s;
        next.presenterView = on;
        return next;
    });
}
