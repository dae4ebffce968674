#pragma once

#include <QString>

#include <optional>

namespace Plural {

// English: exactly 0 takes the zero form when there is one, exactly 1 the singular, any
// other count the plural with the number written as plain digits.
inline QString english(qint64 count, const QString &one, const QString &other, const std::optional<QString> &zero = std::nullopt)
{
    if (count == 0 && zero)
        return *zero;
    if (count == 1)
        return one;
    return other.arg(count);
}

} // namespace Plural
