#pragma once

#include "app_export.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// A persistent map of text values by text key. A read that fails is no value; a write says
// whether it was stored, so that its caller can try again.
class QB_APP_EXPORT KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // No value deletes the key. False when the store kept its earlier value (or had none).
    virtual QCoro::Task<bool> write(QString key, std::optional<QString> value) = 0;
};
