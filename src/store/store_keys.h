#pragma once

#include <QString>

namespace StoreKeys {
inline QString session()
{
    return QStringLiteral("qb.teacher.session");
}
inline QString settings()
{
    return QStringLiteral("qb.teacher.settings");
}
} // namespace StoreKeys
