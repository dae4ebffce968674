#include "fonts.h"

#include <QFontDatabase>
#include "ui_log.h"

#include <map>


namespace Fonts {
namespace {

struct Loaded {
    std::map<int, QString> textFamilies; // by weight
    QString icons;
};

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

const Loaded &loaded()
{
    // Registered with the process's font database, which is itself process-wide.
    static const Loaded fonts = [] {
        Loaded result;
        const std::pair<int, const char *> files[] = {
            {400, "Regular"}, {500, "Medium"}, {600, "SemiBold"}, {700, "Bold"}, {800, "ExtraBold"},
        };
        for (const auto &[weight, name] : files) {
            const QString family = loadFamily(QStringLiteral(":/assets/fonts/PublicSans-%1.woff").arg(QLatin1String(name)));
            if (!family.isEmpty())
                result.textFamilies[weight] = family;
        }
        result.icons = loadFamily(QStringLiteral(":/assets/fonts/MaterialIconsRound-Regular.woff"));
        return result;
    }();
    return fonts;
}

} // namespace

void ensureLoaded()
{
    loaded();
}

QFont textFont(int weight)
{
    const auto &families = loaded().textFamilies;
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
    return loaded().icons;
}

} // namespace Fonts
