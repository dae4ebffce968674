#pragma once

#include "app_export.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QVariant>

#include <exception>
#include <functional>

// An asynchronous data entry of the container: a value computed by one back-end
// call that is loading, loaded or failed, kept until a watched value changes or a view
// invalidates it. It never retries by itself. While a requested reload runs, the previous
// value or error stays on screen (`loading` tells that a load is running).
//
// The first read of `status`, `value` or `error` (a view that watches the entry) starts the
// first load; so does `use()` from C++.
class QB_APP_EXPORT DataEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application")
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY changed)
    Q_PROPERTY(QVariant value READ value NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool sessionExpired READ sessionExpired NOTIFY changed)

public:
    enum Status {
        Loading, // nothing to show yet
        Data, // a value (a reload may be running)
        Error, // a failure (a reload may be running)
    };
    Q_ENUM(Status)

    using Loader = std::function<QCoro::Task<QVariant>()>;

    explicit DataEntry(Loader loader, QObject *parent = nullptr);

    Status status() const;
    bool loading() const;
    bool hasValue() const;
    QVariant value() const;
    bool hasError() const;
    // The text shown for the failure (`messageOf`).
    QString error() const;
    // The failure is an expired sign-in: views offer "Sign in" instead of "Try again".
    bool sessionExpired() const;
    std::exception_ptr failure() const { return m_failure; }

    // Starts the first load if none has started.
    void use();
    // Loads again now, keeping what is shown until the new result arrives. Does nothing while
    // a load is already running.
    Q_INVOKABLE void reload();
    // The cached result is stale: a load starts now if the entry is in use, else on next use.
    Q_INVOKABLE void invalidate();
    // A watched value changed: forget the value and the error (they belong to another
    // company), discard a load in flight, and load again on next use.
    void reset();

    // Waits for the entry to settle (starting it if needed); its value, or its failure raised.
    QCoro::Task<QVariant> get();

Q_SIGNALS:
    void changed();
    void settled();

private:
    void touch() const;
    void start();
    QCoro::Task<> run(quint64 generation);

    const Loader m_loader;
    bool m_started = false;
    bool m_running = false;
    bool m_reloadAfter = false;
    bool m_hasValue = false;
    QVariant m_value;
    std::exception_ptr m_failure;
    quint64 m_generation = 0;
};

// Asynchronous data per key (a test id, a session id): one DataEntry for each key, made on
// first use and kept.
class QB_APP_EXPORT DataFamily : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application")

public:
    using Loader = std::function<QCoro::Task<QVariant>(QString key)>;

    explicit DataFamily(Loader loader, QObject *parent = nullptr);

    // The entry of `key`; the same object for the same key until clear().
    Q_INVOKABLE DataEntry *entry(const QString &key);
    Q_INVOKABLE void invalidate(const QString &key);
    // Forgets every entry: the next use of a key loads anew. The entries go from the event
    // loop, so that a view that still shows one is gone first; their loads are discarded.
    void clear();
    // The keys with an entry.
    qsizetype size() const { return m_entries.size(); }

private:
    const Loader m_loader;
    QHash<QString, QPointer<DataEntry>> m_entries;
};
