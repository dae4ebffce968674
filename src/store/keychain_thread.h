#pragma once

#include "app_export.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <qt6keychain/keychain.h>
#include <QThread>

#include <functional>

// What one credential-store job came to.
struct KeychainOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorText = {};
    QString text = {}; // a read's value

    bool ok() const { return error == QKeychain::NoError; }
    bool missing() const { return error == QKeychain::EntryNotFound; }
};

// Runs credential-store jobs on a thread of their own. Each job is a chain of D-Bus round
// trips (Secret Service) or a blocking call (Windows); here the chain goes on while the GUI
// thread is busy, so that the stored session is read while the window is being built, and
// the GUI thread never waits on it. Every future it hands out finishes, failed when the
// thread stops before the job ends.
class QB_APP_EXPORT KeychainThread
{
public:
    KeychainThread();
    ~KeychainThread();
    KeychainThread(const KeychainThread &) = delete;
    KeychainThread &operator=(const KeychainThread &) = delete;

    QFuture<KeychainOutcome> read(const QString &service, const QString &key);
    QFuture<KeychainOutcome> write(const QString &service, const QString &key, const QString &text);
    // A missing entry counts as removed.
    QFuture<KeychainOutcome> remove(const QString &service, const QString &key);

private:
    // Makes the job, on the keychain thread, as a child of `parent`.
    using MakeJob = std::function<QKeychain::Job *(QObject *parent)>;
    QFuture<KeychainOutcome> run(MakeJob makeJob);

    QThread m_thread;
    QObject *m_jobs = nullptr; // lives on m_thread; parent of the jobs under way
};
