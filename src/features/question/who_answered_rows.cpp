#include "who_answered_rows.h"

void WhoAnsweredRows::setSource(WhoAnsweredModel *source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        // The groups change once per reveal: laying the rows out again is simpler than
        // following each move, and the view makes only the rows in sight anyway.
        connect(m_source, &QAbstractItemModel::modelReset, this, &WhoAnsweredRows::rebuild);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, &WhoAnsweredRows::rebuild);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &WhoAnsweredRows::rebuild);
        connect(m_source, &QAbstractItemModel::rowsMoved, this, &WhoAnsweredRows::rebuild);
        connect(m_source, &QAbstractItemModel::dataChanged, this, &WhoAnsweredRows::rebuild);
    }
    rebuild();
    Q_EMIT sourceChanged();
}

void WhoAnsweredRows::setColumns(int columns)
{
    columns = std::max(1, columns);
    if (m_columns == columns)
        return;
    m_columns = columns;
    rebuild();
    Q_EMIT columnsChanged();
}

void WhoAnsweredRows::rebuild()
{
    beginResetModel();
    m_rows.clear();
    const QList<WhoAnsweredGroup> groups = m_source ? m_source->groups() : QList<WhoAnsweredGroup>{};
    for (qsizetype group = 0; group < groups.size(); ++group) {
        m_rows << Row{RowKind::Heading, group};
        const qsizetype members = groups[group].members.size();
        if (members == 0)
            m_rows << Row{RowKind::Nobody, group};
        for (qsizetype first = 0; first < members; first += m_columns)
            m_rows << Row{RowKind::Chips, group, first};
    }
    endResetModel();
}

int WhoAnsweredRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WhoAnsweredRows::data(const QModelIndex &index, int role) const
{
    if (!m_source || !checkIndex(index, CheckIndexOption::IndexIsValid) || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    const QList<WhoAnsweredGroup> &groups = m_source->groups();
    if (row.group >= groups.size())
        return {};
    const WhoAnsweredGroup &group = groups[row.group];
    switch (role) {
    case RowKindRole:
        return int(row.kind);
    case GroupKeyRole:
        return group.key;
    case GroupKindRole:
        return int(group.kind);
    case TitleRole:
        return group.title;
    case MemberCountRole:
        return int(group.members.size());
    case ChipsRole:
        return row.kind == RowKind::Chips ? QVariant(group.members.mid(row.firstChip, m_columns)) : QVariant(QStringList{});
    default:
        return {};
    }
}

QHash<int, QByteArray> WhoAnsweredRows::roleNames() const
{
    return {{RowKindRole, "rowKind"}, {GroupKeyRole, "groupKey"},       {GroupKindRole, "groupKind"},
            {TitleRole, "title"},     {MemberCountRole, "memberCount"}, {ChipsRole, "chips"}};
}
