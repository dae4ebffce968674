#pragma once

#include "ui/stable_list_model.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Student names as rows keyed by the name, so that a student who joins adds one row and the
// rows of those already there stay as they are.
class QB_APP_EXPORT NameListModel : public StableListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the lobby and the console")

public:
    enum Role { NameRole = Qt::UserRole + 1 };

    using StableListModel::StableListModel;

    const QStringList &names() const { return m_names; }
    void setNames(const QStringList &names);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QStringList m_names;
};
