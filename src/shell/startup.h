#pragma once

#include "auth/auth_session.h"
#include "store/app_settings.h"

#include <nlohmann/json.hpp>
#include <QCoroTask>

#include <optional>

class AuthSession;
class KeyValueStore;

// The stored JSON object under `key`; none when there is no value, it is not JSON, or it is
// not an object.
QB_APP_EXPORT QCoro::Task<std::optional<nlohmann::ordered_json>> readStoredObject(KeyValueStore &store, QString key);

// The stored settings, or the defaults when they are absent or malformed.
QB_APP_EXPORT QCoro::Task<AppSettings> loadSettings(KeyValueStore &store);

// The stored session, or none when it is absent or malformed (not JSON, not an object, a
// field of the wrong type). A session whose token has expired is returned unchanged.
QB_APP_EXPORT QCoro::Task<std::optional<AuthSession>> loadSession(KeyValueStore &store);
