#include "fonts.h"

#include <QFontDatabase>
#include "ui_log.h"

#include <future>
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

TextFamilies loadTextFamilies()
{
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
}

// Registered once with the font database, which is process-wide and safe to use from any
// thread. Reading and unpacking the files takes tens of milliseconds, off the GUI thread.
struct Registry {
    std::shared_future<TextFamilies> text = std::async(std::launch::async, loadTextFamilies).share();
    std::shared_future<QString> icons = std::async(std::launch::async, [] {
        return loadFamily(QStringLiteral(":/assets/fonts/MaterialIconsRound-Regular.woff"));
    }).share();
};

const Registry &registry()
{
    static const Registry fonts;
    return fonts;
}

} // namespace

void preload()
{
    registry();
}

QFont textFont(int weight)
{
    const TextFamilies &families = registry().text.get();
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
    return registry().icons.get();
}

} // namespace Fonts
