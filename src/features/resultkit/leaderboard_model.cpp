#include "leaderboard_model.h"

#include "api/live_test_models.h"
#include "record_fields.h"
#include "ui/format.h"
#include "ui/formatters.h"

namespace {
constexpr int noBadge = LiveBadge::None;
}

void LeaderboardModel::setEntries(const QVariantList &entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
    Q_EMIT entriesChanged();
}

int LeaderboardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant LeaderboardModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant &entry = m_entries.at(index.row());
    const auto field = [&entry](const char *name) { return fieldOf(entry, name); };
    const QVariant badgeField = field("badge");
    const int badge = badgeField.isValid() ? badgeField.toInt() : noBadge;
    switch (role) {
    case KeyRole:
        return QStringLiteral("leaderboard.") + field("studentId").toString();
    case RankRole:
        return field("rank").toInt();
    case NameRole:
        return field("name").toString();
    case BadgeRole:
        return badge;
    case HasMedalRole:
        return badge != noBadge;
    case BadgeLabelRole:
        return Format::badgeLabel(badge);
    case BadgeColorRole:
        return Format::badgeTextColor(badge);
    case PointsRole:
        return field("points").toInt();
    case CorrectRole:
        return QStringLiteral("%1 / %2").arg(field("correct").toInt()).arg(field("answered").toInt());
    case TimeRole:
        return Formatters::seconds(field("totalMs").toLongLong()) + QStringLiteral(" s");
    case TintedRole:
        return index.row() % 2 == 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> LeaderboardModel::roleNames() const
{
    return {
        {KeyRole, "key"},
        {RankRole, "rank"},
        {NameRole, "name"},
        {BadgeRole, "badge"},
        {HasMedalRole, "hasMedal"},
        {BadgeLabelRole, "badgeLabel"},
        {BadgeColorRole, "badgeColor"},
        {PointsRole, "points"},
        {CorrectRole, "correct"},
        {TimeRole, "time"},
        {TintedRole, "tinted"},
    };
}
