#pragma once

#include "app_settings.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class KeyValueStore;

// Publishes the current settings and writes every change through to the secure store.
class QB_APP_EXPORT SettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application")
    Q_PROPERTY(AppSettings value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY valueChanged)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY valueChanged)
    Q_PROPERTY(bool signOutAfterTest READ signOutAfterTest WRITE setSignOutAfterTest NOTIFY valueChanged)
    Q_PROPERTY(bool presenterView READ presenterView WRITE setPresenterView NOTIFY valueChanged)

public:
    SettingsController(AppSettings initial, KeyValueStore &store, QObject *parent = nullptr);

    const AppSettings &value() const { return m_value; }
    bool muted() const { return m_value.muted; }
    double textScale() const { return m_value.textScale; }
    bool signOutAfterTest() const { return m_value.signOutAfterTest; }
    bool presenterView() const { return m_value.presenterView; }

    void setMuted(bool muted);
    void setTextScale(double scale);
    void setSignOutAfterTest(bool signOut);
    void setPresenterView(bool on);

    // Publishes the new value at once, then completes once it has been written.
    QCoro::Task<> update(std::function<AppSettings(const AppSettings &)> transform);

Q_SIGNALS:
    void valueChanged();

private:
    AppSettings m_value;
    KeyValueStore &m_store;
};
