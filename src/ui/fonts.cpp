#include "fonts.h"

#include <QFontDatabase>
#include "ui_log.h"

#include <map>


namespace Fonts {
namespace {

using TextFamilies = std::map<int, QString>; // by weight

QString loadFamily(const QString &resource)
{
    const int id = QFontDatabase::addApplicationFont(resource);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qCWarning(lcUi).noquote() << "Fonts:" << resource << "unreadable";
        return {};
    }
    return families.constFirst();
}

// Registered once with the process's font database, which is itself process-wide.
const TextFamilies &textFamilies()
{
    static const TextFamilies fonts = [] {
        TextFamilies result;
        const std::pair<int, const char *> files[] = {
            {400, "Regular"}, {500, "Medium"}, {600, "SemiBold"}, {700, "Bold"}, {800, "ExtraBold"},
        };
        for (const auto &[weight, name] : files) {
            const QString family = loadFamily(QStringLiteral(":/assets/fonts/PublicSans-%1.woff").arg(QLatin1String(name)));
            if (!family.isEmpty())
                result[weight] = family;
        }
        return result;
    }();
    return fonts;
}

} // namespace

void ensureLoaded()
{
    textFamilies();
}

QFont textFont(int weight)
{
    const auto &families = textFamilies();
    QFont font;
    if (families.empty()) {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    } else {
        // The nearest loaded weight at or below, else the lightest: 900 draws as 800.
        auto at = families.upper_bound(weight);
        if (at != families.begin())
            --at;
        font.setFamily(at->second);
    }
    font.setWeight(QFont::Weight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString iconFamily()
{
    // The icon font is large; it is read when the first icon is drawn, not at start.
    static const QString family = loadFamily(QStringLiteral(":/assets/fonts/MaterialIconsRound-Regular.woff"));
    return family;
}

} // namespace Fonts
