#pragma once

#include "app_export.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <algorithm>

#include <type_traits>

// A list model whose rows keep their identity across updates: `sync` moves, inserts and
// removes single rows and reports changed contents in place, so that a view animates only
// the rows that really came or went. Rows with equal keys are matched in order.
class QB_APP_EXPORT StableListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override = 0;

Q_SIGNALS:
    void countChanged();

protected:
    // Turns `rows` into `target`; `keyOf(row)` gives a row's identity.
    template<typename Row, typename KeyOf>
    void sync(QList<Row> &rows, const QList<Row> &target, KeyOf keyOf)
    {
        // Most updates touch a few rows in one place (a name joins at the end, another leaves
        // the front): rows that already match at both ends stay, and only those between are
        // diffed, so a class of a thousand costs a comparison per row and no hashing.
        const qsizetype shorter = std::min(rows.size(), target.size());
        qsizetype head = 0;
        while (head < shorter && rows[head] == target[head])
            ++head;
        if (head == rows.size() && head == target.size())
            return;
        qsizetype tail = 0;
        while (tail < shorter - head && rows[rows.size() - 1 - tail] == target[target.size() - 1 - tail])
            ++tail;
        const qsizetype targetEnd = target.size() - tail;
        const auto rowsEnd = [&] { return rows.size() - tail; };
        const qsizetype countBefore = rows.size();

        // Rows whose key is gone, or beyond the number of copies the target has, leave first.
        using Key = std::decay_t<decltype(keyOf(target.front()))>;
        QHash<Key, qsizetype> wanted;
        for (qsizetype i = head; i < targetEnd; ++i)
            ++wanted[keyOf(target[i])];
        for (qsizetype i = head; i < rowsEnd();) {
            qsizetype &left = wanted[keyOf(rows[i])];
            if (left > 0) {
                --left;
                ++i;
                continue;
            }
            beginRemoveRows({}, int(i), int(i));
            rows.remove(i);
            endRemoveRows();
        }
        // Then each place takes its row: kept rows move up, new ones are inserted.
        for (qsizetype i = head; i < targetEnd; ++i) {
            const auto key = keyOf(target[i]);
            if (i < rowsEnd() && keyOf(rows[i]) == key) {
                if (!(rows[i] == target[i])) {
                    rows[i] = target[i];
                    Q_EMIT dataChanged(index(int(i)), index(int(i)));
                }
                continue;
            }
            qsizetype from = i + 1;
            while (from < rowsEnd() && !(keyOf(rows[from]) == key))
                ++from;
            if (from < rowsEnd()) {
                beginMoveRows({}, int(from), int(from), {}, int(i));
                rows.move(from, i);
                endMoveRows();
                if (!(rows[i] == target[i])) {
                    rows[i] = target[i];
                    Q_EMIT dataChanged(index(int(i)), index(int(i)));
                }
            } else {
                beginInsertRows({}, int(i), int(i));
                rows.insert(i, target[i]);
                endInsertRows();
            }
        }
        if (rows.size() != countBefore)
            Q_EMIT countChanged();
    }
};
