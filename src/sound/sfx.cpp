/*
 * Derives each effect's names from its enumerator: Ding gives "ding", "ding.wav" and
 * "qrc:/assets/sounds/ding.wav", so renaming an enumerator changes the file looked for.
 */
#include "sfx.h"

#include <QMetaEnum>

namespace Sfx {

QString name(Effect effect)
{
    return QString::fromLatin1(QMetaEnum::fromType<Effect>().valueToKey(effect)).toLower();
}

QString fileName(Effect effect)
{
    return name(effect) + QStringLiteral(".wav");
}

QUrl asset(Effect effect)
{
    return QUrl(QStringLiteral("qrc:/assets/sounds/") + fileName(effect));
}

} // namespace Sfx
