#pragma once

#include "app_export.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// The rows of a leaderboard table, in the order given, with what each cell shows. Entries
// are `LeaderboardEntry` records (or objects with the same fields).
class QB_APP_EXPORT LeaderboardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList entries READ entries WRITE setEntries NOTIFY entriesChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // "leaderboard." + student id
        RankRole,
        NameRole,
        BadgeRole,
        HasMedalRole, // the rank cell shows the medal instead of the number
        BadgeLabelRole,
        BadgeColorRole,
        PointsRole,
        CorrectRole, // "7 / 9"
        TimeRole, // "12.5 s"
        TintedRole, // rows at odd positions
    };

    using QAbstractListModel::QAbstractListModel;

    QVariantList entries() const { return m_entries; }
    void setEntries(const QVariantList &entries);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void entriesChanged();

private:
    QVariantList m_entries;
};
