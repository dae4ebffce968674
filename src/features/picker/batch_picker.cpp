/*
 * Connects the picker's choices to the data entries they need and to the start of a run. Any
 * change of test, starts object or route card goes through rewire, which looks up the entries
 * again and then calls readInputs to refresh the choice. Edits from the view pass to the choice
 * and are announced with changed. Starting takes a snapshot of the choice as a request, waits for
 * the run to be created and then moves the router to it.
 */
#include "batch_picker.h"

#include "api/live_test_api.h"
#include "core/data_entry.h"
#include "core/failures.h"
#include "navigation/routes.h"

#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcPicker, "qb.picker")

namespace {
template<typename T>
QList<T> recordsIn(const DataEntry *entry)
{
    QList<T> records;
    // Gives an empty list both for no value and for an empty value; callers that must tell them
    // apart check hasValue first.
    if (!entry || !entry->hasValue())
        return records;
    for (const QVariant &record : entry->value().toList()) {
        if (record.canConvert<T>())
            records.append(record.value<T>());
    }
    return records;
}
} // namespace

BatchPicker::BatchPicker(QObject *parent)
    : QObject(parent)
{
}

void BatchPicker::setStarts(RunStarts *starts)
{
    if (m_starts == starts)
        return;
    m_starts = starts;
    rewire();
}

void BatchPicker::setTestId(const QString &testId)
{
    if (m_choice.testId() == testId)
        return;
    // A new test starts from a fresh choice, so ticks, audience and changed settings of the
    // previous one are gone.
    m_choice = BatchChoice(testId);
    rewire();
}

void BatchPicker::setRouteCard(const QVariant &card)
{
    m_routeCard = card;
    rewire();
}

void BatchPicker::componentComplete()
{
    // QML sets properties one by one before this call; until then rewire looks up no entries, so
    // half-set inputs cause no loading.
    m_complete = true;
    rewire();
}

// Follows the entries of this test: the batch list, and the live tests only when no card was
// handed along.
void BatchPicker::rewire()
{
    // Connections go before the pointers are cleared. Otherwise an entry found again would be
    // connected twice and each change would run readInputs twice.
    for (DataEntry *entry : {m_batches.data(), m_liveTests.data()}) {
        if (entry)
            disconnect(entry, nullptr, this, nullptr);
    }
    m_batches = nullptr;
    m_liveTests = nullptr;
    if (m_complete && m_starts && m_starts->batches() && !m_choice.testId().isEmpty()) {
        m_batches = m_starts->batches()->entry(m_choice.testId());
        // Connected before use(), so a change signalled during that call is not missed.
        connect(m_batches, &DataEntry::changed, this, &BatchPicker::readInputs);
        m_batches->use();
        if (!m_routeCard.canConvert<LiveTestCard>()) {
            m_liveTests = m_starts->liveTests();
            connect(m_liveTests, &DataEntry::changed, this, &BatchPicker::readInputs);
            m_liveTests->use();
        }
    }
    Q_EMIT inputsChanged();
    // Entries may already hold values, in which case no further change would bring them in.
    readInputs();
}

void BatchPicker::readInputs()
{
    std::optional<LiveTestCard> card;
    // A card handed along wins; otherwise the test is looked up by id in the live tests, and the
    // card stays empty until it is found there.
    if (m_routeCard.canConvert<LiveTestCard>()) {
        card = m_routeCard.value<LiveTestCard>();
    } else {
        const QList<LiveTestCard> cards = recordsIn<LiveTestCard>(m_liveTests);
        const auto found
            = std::find_if(cards.begin(), cards.end(), [this](const LiveTestCard &c) { return c.id == m_choice.testId(); });
        if (found != cards.end())
            card = *found;
    }
    m_choice.setCard(std::move(card));
    // A list that has not arrived must not reach seeBatches: it would pass as an empty first list,
    // preset the whole course and use up the one-time setup.
    if (m_batches && m_batches->hasValue())
        m_choice.seeBatches(recordsIn<LiveTestBatch>(m_batches));
    Q_EMIT changed();
}

QVariant BatchPicker::cardValue() const
{
    return m_choice.card() ? QVariant::fromValue(*m_choice.card()) : QVariant();
}

BatchPicker::Choice BatchPicker::audience() const
{
    if (!m_choice.audience())
        return Unchosen;
    return *m_choice.audience() == Audience::WholeCourse ? WholeCourse : Batches;
}

QVariantList BatchPicker::courseRows() const
{
    QVariantList rows;
    for (const PickerCourse &course : m_choice.testCourses()) {
        // The keys are the names the view reads, so a rename has to happen on both sides.
        rows.append(QVariantMap{{QStringLiteral("courseId"), course.courseId},
                                 {QStringLiteral("title"), course.title},
                                  {QStringLiteral("chosen"), m_choice.isCourseChosen(course.courseId)}});
    }
    return rows;
}

QVariantList BatchPicker::groupRows() const
{
    QVariantList rows;
    for (const BatchGroup &group : m_choice.groups()) {
        QVariantList batches;
        for (const LiveTestBatch &batch : group.batches) {
            batches.append(QVariantMap{{QStringLiteral("batchId"), batch.batchId},
                                        {QStringLiteral("batchName"), batch.batchName},
                                         {QStringLiteral("studentCount"), batch.studentCount},
                                          {QStringLiteral("selected"), m_choice.isSelected(batch.batchId)}});
        }
        rows.append(QVariantMap{{QStringLiteral("key"), group.key},
                                 {QStringLiteral("allTicked"), m_choice.groupAllTicked(group.key)},
                                  {QStringLiteral("batches"), batches}});
    }
    return rows;
}

// Edits of audience, batches and courses share this path: the last start error no longer fits a
// changed choice, so it is cleared before the view is told.
void BatchPicker::changeChoice(const std::function<void()> &change)
{
    change();
    m_error.clear();
    Q_EMIT changed();
}

void BatchPicker::choose(Choice audience)
{
    // Unchosen only describes the state before a choice; it cannot be picked to go back there.
    if (audience == Unchosen)
        return;
    changeChoice([&] { m_choice.choose(audience == WholeCourse ? Audience::WholeCourse : Audience::Batches); });
}

void BatchPicker::toggleBatch(const QString &batchId)
{
    changeChoice([&] { m_choice.toggleBatch(batchId); });
}

void BatchPicker::toggleGroup(const QString &key)
{
    changeChoice([&] { m_choice.toggleGroup(key); });
}

void BatchPicker::toggleCourse(const QString &courseId)
{
    changeChoice([&] { m_choice.toggleCourse(courseId); });
}

void BatchPicker::setAutoSettings(const AutoSettings &settings)
{
    m_choice.setAutoOverride(settings);
    Q_EMIT changed();
}

void BatchPicker::start()
{
    run();
}

QCoro::Task<> BatchPicker::run()
{
    // A copy in the coroutine's own frame, so toggles made during the wait change neither what is
    // sent nor what is logged.
    const std::optional<StartRequest> request = m_choice.startRequest();
    if (!request || m_busy || !m_starts)
        co_return;
    // Set before the wait, so a second press returns at the check above. Only a failure clears it
    // again; after a success further presses stay ignored while the run screen takes over.
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();

    QPointer<BatchPicker> self(this);
    // Kept as a local because m_starts cannot be read once this object is gone.
    const QPointer<RunStarts> starts(m_starts);
    LiveTestSession session;
    try {
        session = co_await starts->start(*request);
    } catch (...) {
        const QString error = messageOf(std::current_exception());
        qCInfo(lcPicker) << "Start of live test" << request->testId << "failed:" << error;
        // The failure is logged in any case, but the members are touched only if the picker still
        // exists.
        if (self) {
            m_busy = false;
            m_error = error;
            Q_EMIT changed();
        }
        co_return;
    }
    qCInfo(lcPicker) << "Started live test" << request->testId << "as run" << session.id;
    // The run exists by now even if the picker was closed meanwhile; then there is just no
    // navigation.
    if (!self || !starts || !starts->router())
        co_return;
    // The arguments come from m_choice, which is why the picker itself must still be alive here.
    starts->router()->replace(Routes::run(session.id), QVariant::fromValue(m_choice.runArgsOf(session)));
}
