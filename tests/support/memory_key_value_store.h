#pragma once

#include "store/key_value_store.h"

#include <QMap>

// A KeyValueStore in memory, for tests that are not about the credential store itself.
class MemoryKeyValueStore final : public KeyValueStore
{
public:
    QMap<QString, QString> values;
    int writes = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, std::optional<QString> value) override;
};
