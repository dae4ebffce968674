#pragma once

#include "api/live_test_models.h"
#include "app_export.h"
#include "live/run_args.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Who takes a run: everyone of the test's course(s), or the students of chosen batches.
enum class Audience { WholeCourse, Batches };

// A course of the test as the picker lists it.
struct QB_APP_EXPORT PickerCourse {
    QString courseId;
    QString title;

    friend bool operator==(const PickerCourse &, const PickerCourse &) = default;
};

// The batches of one course title, in list order.
struct QB_APP_EXPORT BatchGroup {
    QString key; // the course title, or the course id when the title is empty
    QList<LiveTestBatch> batches;
};

// What the start mutation is asked for.
struct QB_APP_EXPORT StartRequest {
    QString testId;
    AutoSettings autoSettings;
    bool wholeCourse = false;
    QStringList courseIds;
    QStringList batchIds;
};

// The batch picker's choices and every rule over them, without the screen: the first-data
// rule, readiness, the summary, the start request and what the run screen is handed.
class QB_APP_EXPORT BatchChoice
{
public:
    explicit BatchChoice(QString testId = {});

    const QString &testId() const { return m_testId; }
    const std::optional<LiveTestCard> &card() const { return m_card; }
    void setCard(std::optional<LiveTestCard> card) { m_card = std::move(card); }

    // Every batch list that arrives; only the first one sets up the initial choice.
    void seeBatches(QList<LiveTestBatch> batches);
    const QList<LiveTestBatch> &batches() const { return m_batches; }

    const std::optional<Audience> &audience() const { return m_audience; }
    void choose(Audience audience) { m_audience = audience; }
    bool isSelected(const QString &batchId) const { return m_selected.contains(batchId); }
    const QStringList &selectedBatchIds() const { return m_selected; }
    void toggleBatch(const QString &batchId);
    // "Select all" unless every batch of the group is ticked, then "Clear".
    bool groupAllTicked(const QString &key) const;
    void toggleGroup(const QString &key);
    bool isCourseChosen(const QString &courseId) const { return chosenCourseIds().contains(courseId); }
    void toggleCourse(const QString &courseId);
    void setAutoOverride(const AutoSettings &settings) { m_autoOverride = settings; }

    QString title() const;
    QList<PickerCourse> testCourses() const;
    bool severalCourses() const { return testCourses().size() > 1; }
    QList<BatchGroup> groups() const;
    QString courseText() const;
    bool ready() const;
    QString summary() const;
    AutoSettings effectiveAuto() const;
    int selectedStudents() const;
    // None when not ready.
    std::optional<StartRequest> startRequest() const;
    RunArgs runArgsOf(const LiveTestSession &session) const;

private:
    QStringList chosenCourseIds() const;

    QString m_testId;
    std::optional<LiveTestCard> m_card;
    QList<LiveTestBatch> m_batches;
    bool m_initialised = false;
    std::optional<Audience> m_audience;
    QStringList m_selected; // in the order ticked
    std::optional<QStringList> m_chosenCourses; // all of the test's courses until first ticked
    std::optional<AutoSettings> m_autoOverride;
};
