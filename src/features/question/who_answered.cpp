/*
 * Sorts a reveal's answers into groups and serves them as rows of a list model. groupsOf builds
 * the groups in display order: right options, other options, two more for a numeric question, and
 * last those who gave no answer. The members are finished chip texts, not answers, so a change in
 * their wording belongs in chipText. setGroups takes such a list into the model, and data hands
 * out its parts by role.
 */
#include "who_answered.h"

#include "core/number_text.h"
#include "l10n/l10n.h"

namespace WhoAnswered {
namespace {

bool answeredAtAll(const StudentAnswer &answer)
{
    // The test is whether a number is present, not what it is, so a typed 0 counts as an answer.
    return !answer.optionIds.isEmpty() || answer.numeric.has_value();
}

QStringList chipsOf(const QList<StudentAnswer> &answers)
{
    QStringList chips;
    chips.reserve(answers.size());
    for (const StudentAnswer &answer : answers)
        chips << chipText(answer);
    return chips;
}

template<typename Keep>
QList<StudentAnswer> answersWhere(const RevealInfo &reveal, Keep keep)
{
    QList<StudentAnswer> kept;
    for (const StudentAnswer &answer : reveal.answers) {
        if (keep(answer))
            kept << answer;
    }
    return kept;
}

} // namespace

QString chipText(const StudentAnswer &answer)
{
    // Points win over the typed number: an answer of 12 that earned 3 points shows the name with
    // +3 and no 12. With zero points the number is shown, and without a number the name stands
    // alone.
    if (answer.points >= 1)
        return answer.name + QStringLiteral("  +") + QString::number(answer.points);
    if (answer.numeric)
        return answer.name + QStringLiteral(" · ") + NumberText::shortest(*answer.numeric);
    return answer.name;
}

QList<WhoAnsweredGroup> groupsOf(const LiveQuestion &question, const RevealInfo &reveal)
{
    QList<WhoAnsweredGroup> correct;
    QList<WhoAnsweredGroup> other;
    for (qsizetype i = 0; i < question.options.size(); ++i) {
        const LiveOption &option = question.options[i];
        const bool right = reveal.correctOptionIds.contains(option.id);
        // A student who picked several options appears in the group of each, so the members of all
        // groups can add up to more than the students.
        const auto picked = answersWhere(reveal, [&](const StudentAnswer &a) { return a.optionIds.contains(option.id); });
        (right ? correct : other) << WhoAnsweredGroup{
            option.id, right ? WhoAnsweredKind::CorrectOption : WhoAnsweredKind::OtherOption,
            L10n::optionLetter(int(i)) + QStringLiteral(" · ") + option.text, chipsOf(picked)};
    }
    // Both parts keep the question's order: with B and D right out of A to D, the groups run B, D,
    // A, C. The letters come from the original position, so they still match the tiles.
    QList<WhoAnsweredGroup> groups = correct + other;
    if (question.type == QuestionType::Numeric) {
        const auto right = answersWhere(reveal, [](const StudentAnswer &a) { return answeredAtAll(a) && a.correct; });
        const auto wrong = answersWhere(reveal, [](const StudentAnswer &a) { return answeredAtAll(a) && !a.correct; });
        // The titles take their figures from the reveal's counts, while the members are gathered
        // from its list of answers.
        groups << WhoAnsweredGroup{QStringLiteral("numeric-correct"), WhoAnsweredKind::NumericCorrect,
                                                  L10n::correctCount(reveal.correctCount), chipsOf(right)}
                                   << WhoAnsweredGroup{QStringLiteral("numeric-wrong"), WhoAnsweredKind::NumericWrong,
                                                                      L10n::wrongCount(reveal.wrongCount), chipsOf(wrong)};
    }
    // This group is added even when nobody is in it, so the result always has at least one group;
    // an empty model comes only from an empty list given to setGroups.
    const auto silent = answersWhere(reveal, [](const StudentAnswer &a) { return !answeredAtAll(a); });
    groups << WhoAnsweredGroup{QStringLiteral("no-answer"), WhoAnsweredKind::NoAnswer, L10n().noAnswerHeader(), chipsOf(silent)};
    return groups;
}

} // namespace WhoAnswered

void WhoAnsweredModel::setGroups(const QList<WhoAnsweredGroup> &groups)
{
    // A group is matched by its key, an option's id or a fixed word, which stays the same while
    // its title or members change.
    sync(m_groups, groups, [](const WhoAnsweredGroup &group) -> const QString & { return group.key; });
}

int WhoAnsweredModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a row asked for its children has none.
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant WhoAnsweredModel::data(const QModelIndex &index, int role) const
{
    // The check also confirms that the row lies within rowCount, which at() below relies on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const WhoAnsweredGroup &group = m_groups.at(index.row());
    switch (role) {
    case KeyRole:
        return group.key;
    case KindRole:
        return group.kind;
    case TitleRole:
        return group.title;
    case MembersRole:
        return group.members;
    case MemberCountRole:
        return int(group.members.size());
    default:
        return {};
    }
}

QHash<int, QByteArray> WhoAnsweredModel::roleNames() const
{
    return {
        {KeyRole, "key"}, {KindRole, "kind"}, {TitleRole, "title"}, {MembersRole, "members"}, {MemberCountRole, "memberCount"}};
}
