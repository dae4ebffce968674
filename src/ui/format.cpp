#include "format.h"

#include "api/live_test_models.h"
#include "core/failures.h"
#include "formatters.h"
#include "l10n/l10n.h"
#include "tokens.h"

Format::Format(QObject *parent)
    : QObject(parent)
{
}

QString Format::percent(const QVariant &value)
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    const bool present = value.isValid() && !value.isNull() && isNumber;
    return Formatters::percent(present ? std::optional<double>(number) : std::nullopt);
}

QString Format::relativeTime(const QDateTime &time)
{
    return Formatters::relativeTime(time);
}
QString Format::dateTime(const QDateTime &time)
{
    return Formatters::dateTime(time);
}
QString Format::seconds(qint64 milliseconds)
{
    return Formatters::seconds(milliseconds);
}
QString Format::initials(const QString &name)
{
    return Formatters::initials(name);
}
QString Format::messageOf(const QString &failureText)
{
    return ::messageOf(failureText);
}

// Views hand statuses and badges over as the enumeration values; anything else reads as
// running / none.
using namespace SessionStatus;
using namespace LiveBadge;

QString Format::statusLabel(int status)
{
    const L10n text;
    switch (status) {
    case Lobby:
        return text.statusLobby();
    case Finished:
        return text.statusFinished();
    case Cancelled:
        return text.statusCancelled();
    default:
        return text.statusRunning();
    }
}

QString Format::statusIcon(int status)
{
    switch (status) {
    case Lobby:
        return QStringLiteral("groups");
    case Finished:
        return QStringLiteral("check_circle");
    case Cancelled:
        return QStringLiteral("cancel");
    default:
        return QStringLiteral("play_circle");
    }
}

QColor Format::statusColor(int status)
{
    switch (status) {
    case Lobby:
        return QColor::fromRgba(Tokens::sky);
    case Finished:
        return QColor::fromRgba(Tokens::success);
    case Cancelled:
        return QColor::fromRgba(Tokens::inkMuted);
    default:
        return QColor::fromRgba(Tokens::coral);
    }
}

QString Format::badgeLabel(int badge)
{
    const L10n text;
    switch (badge) {
    case Gold:
        return text.badgeGold();
    case Silver:
        return text.badgeSilver();
    case Bronze:
        return text.badgeBronze();
    default:
        return {};
    }
}

QColor Format::badgeColor(int badge)
{
    switch (badge) {
    case Gold:
        return QColor::fromRgba(Tokens::gold);
    case Silver:
        return QColor::fromRgba(Tokens::silver);
    case Bronze:
        return QColor::fromRgba(Tokens::bronze);
    default:
        return QColor::fromRgba(Tokens::inkFaint);
    }
}

QColor Format::badgeTextColor(int badge)
{
    switch (badge) {
    case Gold:
        return QColor::fromRgb(0x9A, 0x74, 0x00); // dark gold
    case Silver:
        return QColor::fromRgb(0x5B, 0x67, 0x7A); // slate
    case Bronze:
        return QColor::fromRgb(0x8A, 0x4F, 0x1E); // bronze brown
    default:
        return QColor::fromRgba(Tokens::inkMuted);
    }
}
