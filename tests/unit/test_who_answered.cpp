/*
 * Checks how a reveal becomes titled groups of students, and how a list model takes in a second
 * set of groups. The first test is a table: each row runs a question and a reveal through
 * WhoAnswered::groupsOf and compares titles and members as two parallel lists. The second passes
 * two results of that function to one WhoAnsweredModel and counts its signals. Both rely on the
 * helpers below, which give options the ids o0, o1 and so on by position.
 */
#include "features/question/who_answered.h"
#include "test_main.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

StudentAnswer answer(const char *name, QStringList optionIds, std::optional<double> numeric = {}, bool correct = false,
                     int points = 0)
{
    // The values go to the members by position, so a change in the order of StudentAnswer's
    // members must be followed here.
    return StudentAnswer{QString::fromUtf8(name), std::move(optionIds), numeric, correct, points};
}

// An empty `texts` gives a question without options, which the numeric row below uses.
LiveQuestion questionWithOptions(QuestionType::Value type, const QStringList &texts)
{
    LiveQuestion question;
    question.id = QStringLiteral("q1");
    question.type = type;
    for (qsizetype i = 0; i < texts.size(); ++i)
        question.options << LiveOption{QStringLiteral("o%1").arg(i), texts[i]};
    return question;
}

} // namespace

class TestWhoAnswered : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupsOfAReveal_data()
    {
        QTest::addColumn<LiveQuestion>("question");
        QTest::addColumn<RevealInfo>("reveal");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<QStringList>>("members");

        const auto choice
            = questionWithOptions(QuestionType::Multi, {QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
        RevealInfo picked;
        // The ids stand in the reverse of option order, while the expected titles put A before C;
        // groups that followed this list would fail the row.
        picked.correctOptionIds = {QStringLiteral("o2"), QStringLiteral("o0")};
        // Asha picked two options and is expected in both groups, each time with her full 120
        // points. Ben has 0 points and so no suffix. Chitra has neither an option nor a number,
        // which makes her silent.
        picked.answers = {answer("Asha", {QStringLiteral("o0"), QStringLiteral("o2")}, {}, true, 120),
                                 answer("Ben", {QStringLiteral("o1")}), answer("Chitra", {})};
        QTest::newRow("right options first, in option order; several picks in each group")
            << choice << picked
            << QStringList{QStringLiteral("A · Red"),
                                          QStringLiteral("C · Blue"),
                                                         QStringLiteral("B · Green"), QStringLiteral("No answer")}
                                                                        << QList<QStringList>{{QStringLiteral("Asha  +120")},
                                                                                               {QStringLiteral("Asha  +120")},
                                                                                                {QStringLiteral("Ben")},
                                                                                                 {QStringLiteral("Chitra")}};

        // With no answers at all, the four groups are still expected, the right option first.
        RevealInfo nobody;
        nobody.correctOptionIds = {QStringLiteral("o1")};
        QTest::newRow("options nobody picked stay, empty")
            << choice << nobody
            << QStringList{QStringLiteral("B · Green"),
                                          QStringLiteral("A · Red"),
                                                         QStringLiteral("C · Blue"), QStringLiteral("No answer")}
                                                                        << QList<QStringList>{{}, {}, {}, {}};

        RevealInfo typed;
        typed.correctNumeric = 7.5;
        typed.correctCount = 1;
        typed.wrongCount = 2;
        // Two wrong numbers check the formatting: 8.0 is expected as "8" and 0.1 as "0.1".
        // Chitra's missing number keeps her out of the wrong group, in line with the count of 2
        // above.
        typed.answers = {answer("Asha", {}, 7.5, true, 90), answer("Ben", {}, 8.0), answer("Dev", {}, 0.1), answer("Chitra", {})};
        QTest::newRow("numbers: right, wrong, then silent")
            << questionWithOptions(QuestionType::Numeric, {}) << typed
            << QStringList{QStringLiteral("Correct 1"),
                                          QStringLiteral("Wrong 2"), QStringLiteral("No answer")}
                                                         << QList<QStringList>{
                                                                {QStringLiteral("Asha  +90")},
                                                                 {QStringLiteral("Ben · 8"), QStringLiteral("Dev · 0.1")},
                                                                  {QStringLiteral("Chitra")}};
    }

    void groupsOfAReveal()
    {
        QFETCH(LiveQuestion, question);
        QFETCH(RevealInfo, reveal);
        QFETCH(QStringList, titles);
        QFETCH(QList<QStringList>, members);

        const QList<WhoAnsweredGroup> groups = WhoAnswered::groupsOf(question, reveal);
        QStringList actualTitles;
        QList<QStringList> actualMembers;
        for (const WhoAnsweredGroup &group : groups) {
            actualTitles << group.title;
            actualMembers << group.members;
        }
        QCOMPARE(actualTitles, titles);
        QCOMPARE(actualMembers, members);
    }

    // A new reveal of the same question changes groups in place, keeping their rows.
    void groupRowsKeepTheirIdentity()
    {
        const auto question = questionWithOptions(QuestionType::Single, {QStringLiteral("Yes"), QStringLiteral("No")});
        RevealInfo reveal;
        reveal.correctOptionIds = {QStringLiteral("o0")};
        WhoAnsweredModel model;
        // Attached before the first setGroups, so that it sees the model's changes from the start
        // and turns a broken model rule into a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setGroups(WhoAnswered::groupsOf(question, reveal));
        // The spies start after the first fill, so its row insertions are not counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

        // The rows are Yes (right), No and the silent group. Only row 1 differs now, from empty to
        // Asha, hence one dataChanged and no insertion.
        reveal.answers = {answer("Asha", {QStringLiteral("o1")})};
        model.setGroups(WhoAnswered::groupsOf(question, reveal));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(inserts.size(), 0);
        QCOMPARE(model.data(model.index(1), WhoAnsweredModel::MembersRole).toStringList(), QStringList{QStringLiteral("Asha")});
    }
};

QB_TEST_GUILESS_MAIN(TestWhoAnswered)
#include "test_who_answered.moc"
