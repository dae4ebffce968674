#include "formatters.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace Formatters {

QString percent(std::optional<double> value)
{
    if (!value || !std::isfinite(*value))
        return QStringLiteral("\u2013");
    if (*value >= 10 || *value == 0)
        return QString::number(std::llround(*value));
    return QString::number(*value, 'f', 1);
}

QString relativeTime(const QDateTime &time, const QDateTime &now)
{
    const qint64 elapsedMs = time.msecsTo(now);
    const qint64 minutes = elapsedMs / 60'000;
    const qint64 hours = elapsedMs / 3'600'000;
    const qint64 days = elapsedMs / 86'400'000;
    if (minutes < 1)
        return QStringLiteral("just now");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min ago");
    if (hours < 24)
        return QString::number(hours) + QStringLiteral(" h ago");
    if (days == 1)
        return QStringLiteral("yesterday");
    if (days < 7)
        return QString::number(days) + QStringLiteral(" days ago");
    return QLocale(QLocale::English).toString(time.toLocalTime(), QStringLiteral("d MMM"));
}

QString relativeTime(const QDateTime &time)
{
    return relativeTime(time, QDateTime::currentDateTime());
}

QString dateTime(const QDateTime &time)
{
    return QLocale(QLocale::English).toString(time.toLocalTime(), QStringLiteral("d MMM yyyy, h:mm AP"));
}

QString seconds(qint64 milliseconds)
{
    const double value = double(milliseconds) / 1000.0;
    if (milliseconds < 10'000)
        return QString::number(value, 'f', 1);
    return QString::number(std::llround(value));
}

namespace {
// The first character as the reader sees it: a letter outside the BMP is two UTF-16 units.
QString firstCharacter(const QString &word)
{
    return word.left(word.front().isHighSurrogate() && word.size() > 1 ? 2 : 1);
}
} // namespace

QString initials(const QString &name)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const QStringList parts = name.trimmed().split(whiteSpace, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("?");
    QString text = firstCharacter(parts.constFirst());
    if (parts.size() > 1)
        text += firstCharacter(parts.constLast());
    return text.toUpper();
}

} // namespace Formatters
