#include "fonts.h"

#include "ui_log.h"
#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <future>
#include <map>
#include <mutex>
#include <optional>

namespace Fonts {
namespace {

using TextFamilies = std::map<int, QString>; // by weight

// The weights of every bundled text family, as the text roles use them, and their file names.
constexpr std::array<std::pair<int, const char *>, 5> weightFiles{{
    {400, "Regular"},
    {500, "Medium"},
    {600, "SemiBold"},
    {700, "Bold"},
    {800, "ExtraBold"},
}};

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

QString fileOf(const char *stem, int weight)
{
    // The nearest bundled weight at or below, else the lightest: 900 draws as 800.
    const char *name = weightFiles.front().second;
    for (const auto &[bundled, file] : weightFiles) {
        if (bundled <= weight)
            name = file;
    }
    return QStringLiteral(":/assets/fonts/%1-%2.woff").arg(QLatin1String(stem), QLatin1String(name));
}

TextFamilies loadTextFamilies()
{
    TextFamilies result;
    for (const auto &[weight, name] : weightFiles) {
        const QString family = loadFamily(fileOf("PublicSans", weight));
        if (!family.isEmpty())
            result[weight] = family;
    }
    return result;
}

using FallbackFiles = std::map<QString, QString>; // family by font file

// One fallback family in every weight the roles use.
FallbackFiles loadFallback(const char *stem)
{
    FallbackFiles result;
    for (const auto &[weight, name] : weightFiles) {
        const QString file = fileOf(stem, weight);
        result.emplace(file, loadFamily(file));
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

// The bundled fallbacks, by the script they are for. Latin is Noto Sans cut to the letters
// and marks Public Sans's Latin subset lacks.
enum class Fallback { Latin, Devanagari, Bengali, Gurmukhi, Gujarati, Oriya, Tamil, Telugu, Kannada, Malayalam };

constexpr const char *stemOf(Fallback fallback)
{
    switch (fallback) {
    case Fallback::Latin:
        return "NotoSans";
    case Fallback::Devanagari:
        return "NotoSansDevanagari";
    case Fallback::Bengali:
        return "NotoSansBengali";
    case Fallback::Gurmukhi:
        return "NotoSansGurmukhi";
    case Fallback::Gujarati:
        return "NotoSansGujarati";
    case Fallback::Oriya:
        return "NotoSansOriya";
    case Fallback::Tamil:
        return "NotoSansTamil";
    case Fallback::Telugu:
        return "NotoSansTelugu";
    case Fallback::Kannada:
        return "NotoSansKannada";
    case Fallback::Malayalam:
        return "NotoSansMalayalam";
    }
    Q_UNREACHABLE();
}

// The fallback a character needs, if any: an Indic letter, or a Latin letter, mark or
// currency sign past Latin-1.
std::optional<Fallback> fallbackOf(char32_t c)
{
    switch (QChar::script(c)) {
    case QChar::Script_Devanagari:
        return Fallback::Devanagari;
    case QChar::Script_Bengali:
        return Fallback::Bengali;
    case QChar::Script_Gurmukhi:
        return Fallback::Gurmukhi;
    case QChar::Script_Gujarati:
        return Fallback::Gujarati;
    case QChar::Script_Oriya:
        return Fallback::Oriya;
    case QChar::Script_Tamil:
        return Fallback::Tamil;
    case QChar::Script_Telugu:
        return Fallback::Telugu;
    case QChar::Script_Kannada:
        return Fallback::Kannada;
    case QChar::Script_Malayalam:
        return Fallback::Malayalam;
    case QChar::Script_Latin:
        return c > 0xFF ? std::optional(Fallback::Latin) : std::nullopt;
    default:
        break;
    }
    const bool latinMark = (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF);
    const bool currency = c >= 0x20A0 && c <= 0x20C0 && c != 0x20AC;
    return latinMark || currency ? std::optional(Fallback::Latin) : std::nullopt;
}

constexpr bool isIndic(Fallback fallback)
{
    return fallback != Fallback::Latin;
}

// A fallback's family. A script's family is registered the first time a text needs it, on a
// worker thread that the GUI thread waits for (a few milliseconds): registering a font drops
// the registering thread's font engines, which a text being laid out on the GUI thread may
// hold.
QString fallbackFamily(Fallback fallback, int weight)
{
    static std::mutex mutex;
    static std::map<Fallback, std::shared_future<FallbackFiles>> loads;
    std::shared_future<FallbackFiles> load;
    {
        const std::lock_guard lock(mutex);
        std::shared_future<FallbackFiles> &slot = loads[fallback];
        if (!slot.valid())
            slot = std::async(std::launch::async, loadFallback, stemOf(fallback)).share();
        load = slot;
    }
    const FallbackFiles &files = load.get();
    const auto found = files.find(fileOf(stemOf(fallback), weight));
    return found == files.end() ? QString() : found->second;
}

QString textFamily(int weight)
{
    const TextFamilies &families = registry().text.get();
    if (families.empty())
        return {};
    auto at = families.upper_bound(weight);
    if (at != families.begin())
        --at;
    return at->second;
}

} // namespace

void preload()
{
    registry();
}

QFont textFont(int weight)
{
    const QString family = textFamily(weight);
    QFont font = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont();
    if (!family.isEmpty())
        font.setFamily(family);
    font.setWeight(QFont::Weight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString iconFamily()
{
    return registry().icons.get();
}

QStringList familiesFor(const QString &text, int weight)
{
    std::vector<Fallback> needed; // in the order the text first uses them
    for (const char32_t c : text.toUcs4()) {
        const std::optional<Fallback> fallback = fallbackOf(c);
        if (fallback && std::find(needed.begin(), needed.end(), *fallback) == needed.end())
            needed.push_back(*fallback);
    }
    const auto lead = std::find_if(needed.begin(), needed.end(), isIndic);
    if (lead != needed.end())
        std::rotate(needed.begin(), lead, lead + 1);

    QStringList families;
    const QString publicSans = textFamily(weight);
    if (!publicSans.isEmpty())
        families.append(publicSans);
    for (const Fallback fallback : needed) {
        const QString family = fallbackFamily(fallback, weight);
        if (family.isEmpty())
            continue;
        if (fallback == needed.front() && isIndic(fallback))
            families.prepend(family);
        else
            families.append(family);
    }
    return families;
}

QFont forText(QFont font, const QString &text)
{
    const QStringList families = familiesFor(text, font.weight());
    if (!families.isEmpty())
        font.setFamilies(families);
    return font;
}

} // namespace Fonts
