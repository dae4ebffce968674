#include "l10n_delegate.h"

#include "l10n.h"

#include <stdexcept>

namespace L10nDelegate {

bool isSupported(const QLocale &locale)
{
    return locale.language() == QLocale::English;
}

std::unique_ptr<L10n> load(const QLocale &locale)
{
    if (!isSupported(locale)) {
        const QString text = QStringLiteral("L10n.delegate failed to load unsupported locale \"%1\". This is likely "
                                            "an issue with the localizations generation tool.")
                                                .arg(locale.name());
        throw std::runtime_error(text.toStdString());
    }
    return std::make_unique<L10n>();
}

} // namespace L10nDelegate
