/*
 * Holds what the teacher has picked for one test and derives the rest from it on demand. The card
 * supplies courses, title and default settings; the batch list supplies groups and student counts.
 * The first batch list may preset a choice, and later ones replace only the list. Readiness guards
 * the start request, and the summary follows the same audience and course choices, so a change to
 * one rule usually touches both.
 */
#include "batch_choice.h"

#include "l10n/l10n.h"

#include <algorithm>

namespace {
QString groupKeyOf(const LiveTestBatch &batch)
{
    // Batches of different courses that share a title get the same key and so land in one group.
    return batch.courseTitle.isEmpty() ? batch.courseId : batch.courseTitle;
}
} // namespace

BatchChoice::BatchChoice(QString testId)
    : m_testId(std::move(testId))
{
}

void BatchChoice::seeBatches(QList<LiveTestBatch> batches)
{
    m_batches = std::move(batches);
    // A refreshed list must not undo what the teacher has ticked since the first one.
    if (m_initialised)
        return;
    m_initialised = true;
    // With no batches to tick, the whole course is the only audience that can become ready.
    if (m_batches.isEmpty())
        m_audience = Audience::WholeCourse;
    else if (m_batches.size() == 1 && !m_selected.contains(m_batches.first().batchId))
        // Ticked, but the teacher still says who takes it.
        m_selected.append(m_batches.first().batchId);
}

void BatchChoice::toggleBatch(const QString &batchId)
{
    // removeOne returns false when the id was not ticked, which makes this a toggle with a single
    // search.
    if (!m_selected.removeOne(batchId))
        m_selected.append(batchId);
}

bool BatchChoice::groupAllTicked(const QString &key) const
{
    for (const BatchGroup &group : groups()) {
        if (group.key == key)
            return std::all_of(group.batches.begin(), group.batches.end(),
                               [this](const LiveTestBatch &batch) { return isSelected(batch.batchId); });
    }
    // An unknown key counts as not fully ticked; toggleGroup then finds no group and changes
    // nothing.
    return false;
}

void BatchChoice::toggleGroup(const QString &key)
{
    // Decided before the loop, since the ticks change inside it. With two of three batches ticked
    // only the third is added; with all three ticked, all are removed.
    const bool clear = groupAllTicked(key);
    for (const BatchGroup &group : groups()) {
        if (group.key != key)
            continue;
        for (const LiveTestBatch &batch : group.batches) {
            if (clear)
                m_selected.removeAll(batch.batchId);
            else if (!isSelected(batch.batchId))
                m_selected.append(batch.batchId);
        }
    }
}

QStringList BatchChoice::chosenCourseIds() const
{
    // No value means no course was toggled yet and all count as chosen; an empty list means each
    // was unticked.
    if (m_chosenCourses)
        return *m_chosenCourses;
    QStringList all;
    for (const PickerCourse &course : testCourses())
        all.append(course.courseId);
    return all;
}

void BatchChoice::toggleCourse(const QString &courseId)
{
    // The first toggle starts from all courses: with a, b and c, toggling b stores a and c.
    QStringList chosen = chosenCourseIds();
    if (!chosen.removeOne(courseId))
        chosen.append(courseId);
    m_chosenCourses = chosen;
}

QString BatchChoice::title() const
{
    return m_card ? m_card->title : L10n().whoTakesThisTest();
}

QList<PickerCourse> BatchChoice::testCourses() const
{
    QList<PickerCourse> courses;
    if (!m_card)
        return courses;
    for (qsizetype i = 0; i < m_card->courseIds.size(); ++i) {
        const QString &id = m_card->courseIds[i];
        // A title missing at this position is replaced by the id, so the row still has a text.
        courses.append(PickerCourse{.courseId = id, .title = i < m_card->courseTitles.size() ? m_card->courseTitles[i] : id});
    }
    return courses;
}

QList<BatchGroup> BatchChoice::groups() const
{
    QList<BatchGroup> groups;
    for (const LiveTestBatch &batch : m_batches) {
        const QString key = groupKeyOf(batch);
        // A linear search instead of a map keeps the groups in order of first appearance.
        auto group = std::find_if(groups.begin(), groups.end(), [&key](const BatchGroup &g) { return g.key == key; });
        if (group == groups.end())
            groups.append(BatchGroup{.key = key, .batches = {batch}});
        else
            group->batches.append(batch);
    }
    return groups;
}

QString BatchChoice::courseText() const
{
    // The card's titles come first; without them the names are gathered from the batches, once
    // each.
    if (m_card && !m_card->courseTitles.isEmpty())
        return m_card->courseTitles.join(QStringLiteral(", "));
    QStringList titles;
    for (const LiveTestBatch &batch : m_batches) {
        const QString title = groupKeyOf(batch);
        if (!titles.contains(title))
            titles.append(title);
    }
    return titles.join(QStringLiteral(", "));
}

bool BatchChoice::ready() const
{
    if (!m_audience)
        return false;
    // A test with one course, or no card yet, needs no course choice; with several, at least one
    // must stay chosen.
    if (*m_audience == Audience::WholeCourse)
        return !severalCourses() || !chosenCourseIds().isEmpty();
    return !m_selected.isEmpty();
}

QString BatchChoice::summary() const
{
    const L10n texts;
    if (!m_audience)
        return texts.whoGetsIt();
    if (*m_audience == Audience::Batches) {
        if (m_selected.isEmpty())
            return texts.whoGetsIt();
        return L10n::selectedSummary(int(m_selected.size()), selectedStudents());
    }
    QString courses;
    if (severalCourses()) {
        QStringList titles;
        const QStringList chosen = chosenCourseIds();
        // Walks the test's courses rather than the chosen ids, so the names keep the test's order
        // however they were ticked.
        for (const PickerCourse &course : testCourses()) {
            if (chosen.contains(course.courseId))
                titles.append(course.title);
        }
        courses = titles.join(QStringLiteral(", "));
    } else {
        courses = courseText();
    }
    // Empty when every one of several courses is unticked, or when neither card nor batches give a
    // name.
    return courses.isEmpty() ? texts.pickOneCourse() : L10n::wholeCourseSummary(courses);
}

AutoSettings BatchChoice::effectiveAuto() const
{
    // The teacher's own settings win over the card's, even if a new card arrives later.
    if (m_autoOverride)
        return *m_autoOverride;
    return m_card ? m_card->autoSettings : AutoSettings();
}

int BatchChoice::selectedStudents() const
{
    int students = 0;
    // Counts from the latest list, so the number follows a refresh.
    for (const LiveTestBatch &batch : m_batches) {
        if (isSelected(batch.batchId))
            students += batch.studentCount;
    }
    return students;
}

std::optional<StartRequest> BatchChoice::startRequest() const
{
    // Beyond this point the audience is known to be set, which the dereference below relies on.
    if (!ready())
        return std::nullopt;
    StartRequest request{
        .testId = m_testId, .autoSettings = effectiveAuto(), .wholeCourse = false, .courseIds = {}, .batchIds = {}};
    if (*m_audience == Audience::WholeCourse) {
        request.wholeCourse = true;
        // With one course the back end takes the test's courses itself.
        if (severalCourses()) {
            // Filtering the test's courses keeps out any chosen id that the current card does not
            // have.
            const QStringList chosen = chosenCourseIds();
            for (const PickerCourse &course : testCourses()) {
                if (chosen.contains(course.courseId))
                    request.courseIds.append(course.courseId);
            }
        }
    } else {
        request.batchIds = m_selected;
    }
    return request;
}

RunArgs BatchChoice::runArgsOf(const LiveTestSession &session) const
{
    int invited = session.invited;
    // A count below 1 is replaced only for batches: with ticked batches of 20 and 15 students, 0
    // becomes 35. For a whole course it stays as it came.
    if (invited < 1 && m_audience == Audience::Batches)
        invited = selectedStudents();
    return RunArgs{
        .sessionId = session.id,
        .title = session.title.isEmpty() ? (m_card ? m_card->title : QString()) : session.title,
        .questionCount = m_card ? m_card->questionCount : 0,
        .invited = invited,
    };
}
