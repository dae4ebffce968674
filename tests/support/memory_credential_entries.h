#pragma once

#include "store/credential_entries.h"

#include <QMap>

#include <memory>

// Credential entries in memory that can stop answering after a number of jobs, as a store
// cut off mid-write (the program killed, the Secret Service gone) would.
class MemoryCredentialEntries final : public CredentialEntries
{
public:
    struct Shared {
        QMap<QString, QString> entries;
        // Jobs that still succeed; none: every one.
        std::optional<int> jobsLeft;
        int jobs = 0;
    };

    explicit MemoryCredentialEntries(std::shared_ptr<Shared> shared)
        : m_shared(std::move(shared))
    {
    }

    QFuture<KeychainOutcome> read(const QString &service, const QString &key) override;
    QFuture<KeychainOutcome> write(const QString &service, const QString &key, const QString &text) override;
    QFuture<KeychainOutcome> remove(const QString &service, const QString &key) override;

private:
    bool mayRun();

    std::shared_ptr<Shared> m_shared;
};
