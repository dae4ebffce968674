#include "server_clock.h"

#include <QRegularExpression>

#include <array>
#include <chrono>

namespace {

// The one piece of process-wide mutable state: every countdown reads it.
struct ClockState {
    std::int64_t offsetUs = 0;
    bool hubReading = false;
};
ClockState clockState;

std::int64_t localNowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

int monthIndex(QStringView name)
{
    static constexpr std::array<const char *, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i) {
        if (name == QLatin1String(months[i]))
            return i + 1;
    }
    return 0;
}

std::optional<std::int64_t> toEpochMs(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
}

const QString dayName = QStringLiteral("(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun)");
const QString longDayName = QStringLiteral("(?:Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday)");
const QString monthName = QStringLiteral("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)");
const QString timeOfDay = QStringLiteral("(\\d\\d):(\\d\\d):(\\d\\d)");

} // namespace

namespace ServerClock {

std::optional<std::int64_t> parseHttpDateMs(QStringView text)
{
    // Sun, 06 Nov 1994 08:49:37 GMT
    static const QRegularExpression imf(QStringLiteral("^%1, (\\d\\d) %2 (\\d{4}) %3 GMT$").arg(dayName, monthName, timeOfDay));
    // Sunday, 06-Nov-94 08:49:37 GMT
    static const QRegularExpression rfc850(
        QStringLiteral("^%1, (\\d\\d)-%2-(\\d\\d) %3 GMT$").arg(longDayName, monthName, timeOfDay));
    // Sun Nov  6 08:49:37 1994
    static const QRegularExpression asctime(QStringLiteral("^%1 %2 ([ \\d]\\d) %3 (\\d{4})$").arg(dayName, monthName, timeOfDay));

    const QString trimmed = text.trimmed().toString();
    if (const auto m = imf.match(trimmed); m.hasMatch()) {
        return toEpochMs(m.captured(3).toInt(), monthIndex(m.capturedView(2)), m.captured(1).toInt(), m.captured(4).toInt(),
                         m.captured(5).toInt(), m.captured(6).toInt());
    }
    if (const auto m = rfc850.match(trimmed); m.hasMatch()) {
        // Two-digit years: 70 and later are the 1900s, as everywhere else in HTTP.
        const int yy = m.captured(3).toInt();
        return toEpochMs(yy >= 70 ? 1900 + yy : 2000 + yy, monthIndex(m.capturedView(2)), m.captured(1).toInt(),
                         m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    }
    if (const auto m = asctime.match(trimmed); m.hasMatch()) {
        return toEpochMs(m.captured(6).toInt(), monthIndex(m.capturedView(1)), m.captured(2).trimmed().toInt(),
                         m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
    }
    return std::nullopt;
}

void note(const std::optional<QString> &dateHeader)
{
    if (!dateHeader || clockState.hubReading)
        return;
    const auto serverMs = parseHttpDateMs(*dateHeader);
    if (!serverMs)
        return;
    clockState.offsetUs = *serverMs * 1000 - localNowUs();
}

void noteMs(std::int64_t serverMs)
{
    // Beyond some 250 000 years from 1970 the offset in microseconds would overflow: such a
    // reading is no clock at all.
    constexpr std::int64_t latestReadingMs = 8'000'000'000'000'000LL;
    if (serverMs <= 0 || serverMs > latestReadingMs)
        return;
    clockState.offsetUs = (serverMs - floorDiv(localNowUs(), 1000)) * 1000;
    clockState.hubReading = true;
}

QDateTime now()
{
    return QDateTime::fromMSecsSinceEpoch(nowMs());
}

std::int64_t nowMs()
{
    return floorDiv(localNowUs() + clockState.offsetUs, 1000);
}

std::int64_t offsetUs()
{
    return clockState.offsetUs;
}

bool hasHubReading()
{
    return clockState.hubReading;
}

void resetForTesting()
{
    clockState = {};
}

} // namespace ServerClock
