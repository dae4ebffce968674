#pragma once

#include "app_export.h"
#include "key_value_store.h"

#include <QString>

#include <memory>
#include <optional>

// Writes one key's newest value to a store behind the holder of that value, which never waits
// for the store: a slow credential store (a busy D-Bus, an unlock prompt behind the full-screen
// window) holds nothing up. Writes go one at a time in the order of the changes; a value that
// changed again while a write was on its way is written after it, in its newest form only.
// A write the store refuses is logged and tried again after a pause that grows to 30 s, while
// the program runs; a newer value, when there is one, is the one tried.
class QB_APP_EXPORT WriteBehind
{
public:
    // `store` must outlive this.
    WriteBehind(KeyValueStore &store, QString key);
    // A write on its way finishes in the store; none follows it.
    ~WriteBehind();
    WriteBehind(const WriteBehind &) = delete;
    WriteBehind &operator=(const WriteBehind &) = delete;

    // No value deletes the key.
    void write(std::optional<QString> value);
    // A write is on its way or due.
    bool pending() const;
    // A write waiting for its next try goes now: the program is about to end.
    void flush();
    const QString &key() const;

private:
    class Queue;
    // Writes until nothing is due; the queue, not its holder, keeps what it needs.
    static QCoro::Task<> drain(std::shared_ptr<Queue> queue);

    std::shared_ptr<Queue> m_queue;
};
