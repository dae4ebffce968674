#include "data_entry.h"

#include "core/failures.h"
#include "core/signal_or_gone.h"

DataEntry::DataEntry(Loader loader, QObject *parent)
    : QObject(parent)
    , m_loader(std::move(loader))
{
}

void DataEntry::touch() const
{
    if (m_started)
        return;
    // A property read from a view: start the load once the binding has been evaluated.
    auto *self = const_cast<DataEntry *>(this);
    self->m_started = true;
    self->m_running = true;
    QMetaObject::invokeMethod(
        self,
        [self, generation = m_generation] {
            if (self->m_generation == generation && self->m_running)
                self->run(generation);
        },
        Qt::QueuedConnection);
}

DataEntry::Status DataEntry::status() const
{
    touch();
    if (m_failure)
        return Error;
    if (m_hasValue)
        return Data;
    return Loading;
}

bool DataEntry::loading() const
{
    touch();
    return m_running;
}

bool DataEntry::hasValue() const
{
    touch();
    return m_hasValue;
}

QVariant DataEntry::value() const
{
    touch();
    return m_value;
}

bool DataEntry::hasError() const
{
    touch();
    return m_failure != nullptr;
}

QString DataEntry::error() const
{
    touch();
    return messageOf(m_failure);
}

bool DataEntry::sessionExpired() const
{
    if (!m_failure)
        return false;
    try {
        std::rethrow_exception(m_failure);
    } catch (const SessionExpiredException &) {
        return true;
    } catch (...) {
        return false;
    }
}

void DataEntry::use()
{
    if (!m_started)
        start();
}

void DataEntry::start()
{
    m_started = true;
    m_running = true;
    const quint64 generation = ++m_generation;
    Q_EMIT changed();
    run(generation);
}

void DataEntry::reload()
{
    if (m_running && m_started) {
        // The load on its way may have left before what the reload is for (a started run, a
        // pull to refresh): one more follows it, however often it is asked for meanwhile.
        m_reloadAfter = true;
        return;
    }
    start();
}

void DataEntry::invalidate()
{
    if (!m_started)
        return;
    reload();
}

void DataEntry::reset()
{
    ++m_generation;
    const bool wasStarted = m_started;
    m_started = false;
    m_running = false;
    m_reloadAfter = false;
    m_hasValue = false;
    m_value = QVariant();
    m_failure = nullptr;
    if (wasStarted) {
        Q_EMIT changed();
        // Waiters of the discarded load wait on for the new one.
        Q_EMIT settled();
    }
}

QCoro::Task<> DataEntry::run(quint64 generation)
{
    QPointer<DataEntry> self(this);
    QVariant value;
    std::exception_ptr failure;
    try {
        value = co_await m_loader();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || self->m_generation != generation)
        co_return; // discarded: reset (another company) or a newer load
    if (std::exchange(m_reloadAfter, false)) {
        start();
        co_return;
    }
    m_running = false;
    if (failure) {
        m_failure = failure;
        m_hasValue = false;
        m_value = QVariant();
    } else {
        m_failure = nullptr;
        m_hasValue = true;
        m_value = std::move(value);
    }
    Q_EMIT changed();
    Q_EMIT settled();
}

QCoro::Task<QVariant> DataEntry::get()
{
    QPointer<DataEntry> self(this);
    for (;;) {
        if (!self)
            throw std::runtime_error("The data entry was destroyed");
        // Not started, or reset while waiting: load for what is watched now.
        if (!m_started)
            start();
        if (!m_running)
            break;
        co_await signalOrGone(this, &DataEntry::settled);
    }
    if (m_failure)
        std::rethrow_exception(m_failure);
    // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return.
    const QVariant value = m_value;
    co_return value;
}

DataFamily::DataFamily(Loader loader, QObject *parent)
    : QObject(parent)
    , m_loader(std::move(loader))
{
}

DataEntry *DataFamily::entry(const QString &key)
{
    QPointer<DataEntry> &slot = m_entries[key];
    if (!slot) {
        slot = new DataEntry([loader = m_loader, key] { return loader(key); }, this);
    }
    return slot;
}

void DataFamily::clear()
{
    for (const QPointer<DataEntry> &entry : std::as_const(m_entries)) {
        if (entry)
            entry->deleteLater();
    }
    m_entries.clear();
}

void DataFamily::invalidate(const QString &key)
{
    const auto found = m_entries.constFind(key);
    if (found != m_entries.cend() && *found)
        (*found)->invalidate();
}
