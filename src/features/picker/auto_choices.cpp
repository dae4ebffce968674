/*
 * Builds the second counts offered for the automatic steps, words the start delays and makes
 * changed copies of the settings. The lists for QML are the typed lists converted item by item. No
 * settings are stored here: each change returns a new value for the caller to keep.
 */
#include "auto_choices.h"

#include "l10n/l10n.h"

#include <algorithm>

namespace {
QList<int> withCurrent(QList<int> standard, int current)
{
    // A current pause of 12 gives 5, 8, 10, 12, 15, 20, 30, while 10 adds nothing.
    if (!standard.contains(current))
        standard.append(current);
    std::sort(standard.begin(), standard.end());
    return standard;
}

QVariantList toVariants(const QList<int> &values)
{
    QVariantList list;
    for (const int value : values)
        list.append(value);
    return list;
}
} // namespace

AutoChoices::AutoChoices(QObject *parent)
    : QObject(parent)
{
}

QList<int> AutoChoices::pauseSeconds(int revealSeconds)
{
    return withCurrent({5, 8, 10, 15, 20, 30}, revealSeconds);
}

QList<int> AutoChoices::startSeconds(int autoStartSeconds)
{
    return withCurrent({0, 60, 120, 300, 600}, autoStartSeconds);
}

QVariantList AutoChoices::pauseChoices(int revealSeconds)
{
    return toVariants(pauseSeconds(revealSeconds));
}

QVariantList AutoChoices::startChoices(int autoStartSeconds)
{
    return toVariants(startSeconds(autoStartSeconds));
}

QString AutoChoices::startLabel(int seconds)
{
    // Tested first because 0 also divides by 60 and would otherwise be worded as zero minutes.
    if (seconds == 0)
        return L10n().whenIPressStart();
    // 90 stays in seconds, 300 becomes 5 minutes.
    if (seconds % 60 != 0)
        return L10n::secondsShort(seconds);
    return L10n::autoStartAfter(seconds / 60);
}

bool AutoChoices::runsAlone(const AutoSettings &settings)
{
    return settings.autoReveal && settings.autoNext && settings.autoStartSeconds > 0;
}

AutoSettings AutoChoices::withAutoReveal(const AutoSettings &settings, bool on)
{
    return settings.copyWith(on);
}

AutoSettings AutoChoices::withAutoNext(const AutoSettings &settings, bool on)
{
    return settings.copyWith(std::nullopt, on);
}

AutoSettings AutoChoices::withRevealSeconds(const AutoSettings &settings, int seconds)
{
    return settings.copyWith(std::nullopt, std::nullopt, seconds);
}

AutoSettings AutoChoices::withAutoStartSeconds(const AutoSettings &settings, int seconds)
{
    // The arguments go by position; std::nullopt fills the place of each setting that is not being
    // changed.
    return settings.copyWith(std::nullopt, std::nullopt, std::nullopt, seconds);
}
