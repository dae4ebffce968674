#pragma once

#include "store/key_value_store.h"

#include <QMap>

#include <random>

// A credential store as a busy Secret Service or a locked Windows vault answers: each write
// takes 20 to 600 ms and one in six is refused. Its values outlive the program's restarts.
class FlakyKeychain final : public KeyValueStore
{
public:
    explicit FlakyKeychain(std::uint32_t seed)
        : m_random(seed)
    {
    }

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, std::optional<QString> value) override;

    int refused = 0;

private:
    QMap<QString, QString> m_values;
    std::mt19937 m_random;
};
