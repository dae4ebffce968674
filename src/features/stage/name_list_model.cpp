/*
 * Serves a list of names as rows with a single role, and brings them to a new list through the
 * base class's sync, keyed by the name itself.
 */
#include "name_list_model.h"

void NameListModel::setNames(const QStringList &names)
{
    sync(m_names, names, [](const QString &name) -> const QString & { return name; });
}

int NameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != NameRole)
        return {};
    return m_names.at(index.row());
}

QHash<int, QByteArray> NameListModel::roleNames() const
{
    return {{NameRole, "name"}};
}
