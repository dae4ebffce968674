#pragma once

#include "live/host_payloads.h"
#include "ui/stable_list_model.h"

#include <QtQml/qqmlregistration.h>

// What a group of "who answered what" gathers; views colour groups by it.
namespace WhoAnsweredKind {
Q_NAMESPACE_EXPORT(QB_APP_EXPORT)
enum Value { CorrectOption, OtherOption, NumericCorrect, NumericWrong, NoAnswer };
Q_ENUM_NS(Value)
} // namespace WhoAnsweredKind

// One group of the revealed question's "who answered what": the students behind one option,
// behind a right or wrong number, or without an answer.
struct QB_APP_EXPORT WhoAnsweredGroup {
    QString key; // the option's id, or the group's own name
    WhoAnsweredKind::Value kind = WhoAnsweredKind::NoAnswer;
    QString title;
    QStringList members; // chip texts, in answer order

    friend bool operator==(const WhoAnsweredGroup &, const WhoAnsweredGroup &) = default;
};

namespace WhoAnswered {
// The groups in the order they are shown: right options, other options, then for numeric
// questions the right and wrong numbers, and last those who did not answer.
QB_APP_EXPORT QList<WhoAnsweredGroup> groupsOf(const LiveQuestion &question, const RevealInfo &reveal);
// "name  +points", else "name · value" for a typed number, else the name.
QB_APP_EXPORT QString chipText(const StudentAnswer &answer);
} // namespace WhoAnswered

// The groups as rows keyed by group, for the question view's who-answered panel.
class QB_APP_EXPORT WhoAnsweredModel : public StableListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the question view")

public:
    enum Role { KeyRole = Qt::UserRole + 1, KindRole, TitleRole, MembersRole, MemberCountRole };

    using StableListModel::StableListModel;

    const QList<WhoAnsweredGroup> &groups() const { return m_groups; }
    void setGroups(const QList<WhoAnsweredGroup> &groups);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<WhoAnsweredGroup> m_groups;
};
