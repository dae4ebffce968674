#pragma once

#include "app_export.h"

#include <QFuture>
#include <QString>
#include <qt6keychain/keychain.h>

// What one credential-store job came to.
struct KeychainOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorText = {};
    QString text = {}; // a read's value

    bool ok() const { return error == QKeychain::NoError; }
    bool missing() const { return error == QKeychain::EntryNotFound; }
};

// Single entries of the operating system's credential store, each job answered through a
// future that always finishes.
class QB_APP_EXPORT CredentialEntries
{
public:
    virtual ~CredentialEntries() = default;

    virtual QFuture<KeychainOutcome> read(const QString &service, const QString &key) = 0;
    virtual QFuture<KeychainOutcome> write(const QString &service, const QString &key, const QString &text) = 0;
    // A missing entry counts as removed.
    virtual QFuture<KeychainOutcome> remove(const QString &service, const QString &key) = 0;
};
