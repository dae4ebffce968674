#pragma once

#include "app_export.h"
#include "credential_entries.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>

// Runs credential-store jobs on a thread of their own. Each job is a chain of D-Bus round
// trips (Secret Service) or a blocking call (Windows); here the chain goes on while the GUI
// thread is busy, so that the stored session is read while the window is being built, and
// the GUI thread never waits on it. Every future it hands out finishes, failed when the
// thread stops before the job ends.
class QB_APP_EXPORT KeychainThread final : public CredentialEntries
{
public:
    KeychainThread();
    ~KeychainThread() override;
    KeychainThread(const KeychainThread &) = delete;
    KeychainThread &operator=(const KeychainThread &) = delete;

    QFuture<KeychainOutcome> read(const QString &service, const QString &key) override;
    QFuture<KeychainOutcome> write(const QString &service, const QString &key, const QString &text) override;
    QFuture<KeychainOutcome> remove(const QString &service, const QString &key) override;

private:
    // Makes the job, on the keychain thread, as a child of `parent`.
    using MakeJob = std::function<QKeychain::Job *(QObject *parent)>;
    QFuture<KeychainOutcome> run(MakeJob makeJob);

    QThread m_thread;
    QObject *m_jobs = nullptr; // lives on m_thread; parent of the jobs under way
};
