/*
 * Restores settings and session from the key-value store: both loaders share one JSON reader, and
 * stored text that does not parse or convert ends as default settings or no session.
 */
#include "startup.h"

#include "auth/auth_session.h"

#include "store/key_value_store.h"
#include "store/store_keys.h"

QCoro::Task<std::optional<nlohmann::ordered_json>> readStoredObject(KeyValueStore &store, QString key)
{
    const std::optional<QString> text = co_await store.read(key);
    if (!text)
        co_return std::nullopt;
    // With exceptions off, text that is not JSON gives a discarded value, which is_object() turns
    // away like an array or a number.
    auto parsed = nlohmann::ordered_json::parse(text->toStdString(), nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object())
        co_return std::nullopt;
    co_return parsed;
}

QCoro::Task<AppSettings> loadSettings(KeyValueStore &store)
{
    const auto object = co_await readStoredObject(store, StoreKeys::settings());
    if (!object)
        co_return AppSettings{};
    try {
        co_return AppSettings::fromJson(*object);
    } catch (const std::exception &) {
        co_return AppSettings{};
    }
}

QCoro::Task<std::optional<AuthSession>> loadSession(KeyValueStore &store)
{
    const auto object = co_await readStoredObject(store, StoreKeys::session());
    if (!object)
        co_return std::nullopt;
    // An object can still hold fields that fromJson throws on; that ends as signed out.
    try {
        co_return AuthSession::fromJson(*object);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}
