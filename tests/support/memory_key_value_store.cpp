/*
 * Keeps values in a public map; writing none removes the key and still counts in `writes`. Neither
 * coroutine waits for anything.
 */
#include "memory_key_value_store.h"

QCoro::Task<std::optional<QString>> MemoryKeyValueStore::read(QString key)
{
    const auto found = values.constFind(key);
    co_return found == values.cend() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<bool> MemoryKeyValueStore::write(QString key, std::optional<QString> value)
{
    ++writes;
    if (value)
        values.insert(key, *value);
    else
        values.remove(key);
    co_return true;
}
