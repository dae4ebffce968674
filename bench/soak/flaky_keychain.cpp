#include "flaky_keychain.h"

#include <QCoroTimer>

QCoro::Task<std::optional<QString>> FlakyKeychain::read(QString key)
{
    const auto found = m_values.constFind(key);
    co_return found == m_values.cend() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<bool> FlakyKeychain::write(QString key, std::optional<QString> value)
{
    const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 600)(m_random));
    const bool refuse = std::uniform_int_distribution<int>(1, 6)(m_random) == 1;
    co_await QCoro::sleepFor(delay);
    if (refuse) {
        ++refused;
        co_return false;
    }
    if (value)
        m_values.insert(key, *value);
    else
        m_values.remove(key);
    co_return true;
}
