#pragma once

#include "app_export.h"
#include "who_answered.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Who answered what as the rows a list view draws: each group's heading, then its chips
// `columns` to a row, or its "nobody" line. A thousand answers make a few hundred short rows
// of which a view makes only those in sight, instead of one group holding every chip.
class QB_APP_EXPORT WhoAnsweredRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WhoAnsweredModel *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)

public:
    enum class RowKind { Heading, Chips, Nobody };
    Q_ENUM(RowKind)
    enum Role { RowKindRole = Qt::UserRole + 1, GroupKeyRole, GroupKindRole, TitleRole, MemberCountRole, ChipsRole };

    using QAbstractListModel::QAbstractListModel;

    WhoAnsweredModel *source() const { return m_source; }
    void setSource(WhoAnsweredModel *source);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void sourceChanged();
    void columnsChanged();

private:
    struct Row {
        RowKind kind;
        qsizetype group;
        qsizetype firstChip = 0;
    };
    void rebuild();

    QPointer<WhoAnsweredModel> m_source;
    int m_columns = 1;
    QList<Row> m_rows;
};
