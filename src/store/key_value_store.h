#pragma once

#include "app_export.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// A persistent map of text values by text key. Failures never reach the caller: a read
// that fails is no value, a write that fails is only logged.
class QB_APP_EXPORT KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // No value deletes the key.
    virtual QCoro::Task<> write(QString key, std::optional<QString> value) = 0;
};
