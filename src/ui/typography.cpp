/*
 * Turns a text role and a scale into a font with its line height: a table holds each role's
 * measures at scale 1, and the static `style` multiplies and rounds them. An instance holds
 * nothing but the current scale. The page and stage factors are worked out from their arguments
 * alone and leave that scale as it is.
 */
#include "typography.h"

#include "fonts.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

struct RoleMetrics {
    double size;
    int weight;
    double letterSpacing; // NaN: the font's own
    double lineHeight; // 0: the font's own
};

// Zero and negative spacings are usable values, so NaN marks "none"; it never equals itself, hence
// the `std::isnan` test in `style`.
constexpr double unset = std::numeric_limits<double>::quiet_NaN();

RoleMetrics metricsOf(Typography::Role role)
{
    using R = Typography::Role;
    switch (role) {
    case R::DisplayLarge:
        return {64, 800, -1.6, 1.05};
    case R::DisplayMedium:
        return {48, 800, -1.2, 1.08};
    case R::DisplaySmall:
        return {38, 800, -1.0, 1.1};
    case R::HeadlineMedium:
        return {30, 800, -0.8, 1.15};
    case R::HeadlineSmall:
        return {25, 700, -0.5, 1.2};
    case R::TitleLarge:
        return {21, 700, -0.3, 0};
    case R::TitleMedium:
        return {18, 700, -0.15, 0};
    case R::TitleSmall:
        return {16, 700, unset, 0};
    case R::BodyLarge:
        return {18, 400, unset, 1.45};
    case R::BodyMedium:
        return {16, 400, unset, 1.45};
    case R::BodySmall:
        return {14, 500, unset, 1.35};
    case R::LabelLarge:
        return {18, 700, 0.1, 0};
    case R::LabelMedium:
        return {15, 600, unset, 0};
    case R::LabelSmall:
        return {12.5, 800, 1.2, 0};
    }
    // With no default case, the compiler can warn about a role without metrics; a value outside
    // the enum is undefined behaviour here.
    Q_UNREACHABLE();
}

} // namespace

Typography::Typography(QObject *parent)
    : QObject(parent)
{
}

void Typography::setScale(double scale)
{
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0) || qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    Q_EMIT scaleChanged();
}

double Typography::platformScale()
{
#ifdef Q_OS_WIN
    const QSettings accessibility(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Accessibility"),
                                                 QSettings::NativeFormat);
    const int percent = accessibility.value(QStringLiteral("TextScaleFactor"), 100).toInt();
    // Text that is no number reads as 0 and so gives 1.0, like anything out of range; 150 gives
    // 1.5.
    return percent >= 100 && percent <= 225 ? percent / 100.0 : 1.0;
#else
    return 1.0;
#endif
}

double Typography::pageScale(double userScale, bool onStage, double width, double height)
{
    if (!onStage)
        return userScale;
    // The smallest window a class sees holds the stage at 100 %; larger ones take the larger
    // text in step with the side that grows least.
    constexpr double baseWidth = 1024;
    constexpr double baseHeight = 640;
    // A 1280 by 720 window gives min(1.25, 1.125) = 1.125, so a user scale of 1.5 drops to 1.125
    // while 0.9 stays.
    const double room = std::max(1.0, std::min(width / baseWidth, height / baseHeight));
    return std::min(userScale, room);
}

double Typography::stageGrowth(double width, double height)
{
    // A wide projector's height at that width: the stage is never laid out lower than this.
    constexpr double slideWidth = 1440;
    constexpr double slideHeight = 810;
    // At 2560 by 1080 the height decides: min(1.78, 1.33) = 1.33.
    return std::max(1.0, std::min(width / slideWidth, height / slideHeight));
}

TextStyle Typography::style(Role role) const
{
    return style(role, m_scale);
}

TextStyle Typography::style(Role role, double scale)
{
    const RoleMetrics metrics = metricsOf(role);
    QFont font = Fonts::textFont(metrics.weight);
    // Halves round away from zero, so 12.5 becomes 13; at least 1, as Qt refuses a pixel size of
    // 0.
    font.setPixelSize(std::max(1, int(std::lround(metrics.size * scale))));
    if (!std::isnan(metrics.letterSpacing))
        font.setLetterSpacing(QFont::AbsoluteSpacing, metrics.letterSpacing * scale);
    // Uses the rounded size: 14 at scale 1.1 is 15 pixels, giving 20.25.
    const double lineSpacing = metrics.lineHeight > 0 ? font.pixelSize() * metrics.lineHeight : 0;
    return TextStyle{font, metrics.lineHeight, lineSpacing};
}

QFont Typography::withWeight(const TextStyle &style, int weight)
{
    QFont font = Fonts::textFont(weight);
    font.setPixelSize(style.font.pixelSize());
    // Already scaled, so copied with its type and not multiplied again.
    font.setLetterSpacing(style.font.letterSpacingType(), style.font.letterSpacing());
    return font;
}

QFont Typography::fixed(double pixelSize, int weight)
{
    QFont font = Fonts::textFont(weight);
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return font;
}

QFont Typography::forText(const QFont &font, const QString &text)
{
    return Fonts::forText(font, text);
}
