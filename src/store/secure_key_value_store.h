#pragma once

#include "key_value_store.h"

#include <QLoggingCategory>
#include <QObject>

#include <memory>

class CredentialEntries;

QB_APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcStore)

    // KeyValueStore over the operating system's per-user credential store (Windows Credential
    // Manager, the Secret Service on Linux). There is no plaintext fallback.
    //
    // Windows refuses credentials over 2560 bytes, and a session with a long access token is
    // larger, so a long value is kept as a head entry naming its chunk entries; it is done on
    // every platform so that the same code is exercised here. A value is written whole or not
    // at all: its chunks go beside the earlier ones, the head is switched last.
    class QB_APP_EXPORT SecureKeyValueStore final : public KeyValueStore
{
public:
    // `service` names the entries' owner in the credential store.
    explicit SecureKeyValueStore(QString service = QStringLiteral("QuillBay Teacher"));
    // Over other entries than the system's: tests.
    SecureKeyValueStore(QString service, std::unique_ptr<CredentialEntries> entries);
    ~SecureKeyValueStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, std::optional<QString> value) override;

    // Largest UTF-8 size kept in one entry.
    static constexpr qsizetype chunkBytes = 2000;

private:
    class WriteTurns;
    QCoro::Task<bool> writeNow(QString key, std::optional<QString> value);

    const QString m_service;
    std::unique_ptr<CredentialEntries> m_keychain;
    // Writes run one at a time in call order, so that the last update wins.
    std::shared_ptr<WriteTurns> m_turns;
};
