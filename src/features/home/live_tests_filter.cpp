/*
 * Narrows the live test cards to one course and works out which courses can be picked. Cards come
 * in through the entry or straight through setCards, and both ways end in the one changed signal
 * that every property shares. Courses and passing cards are worked out afresh from the stored list
 * at each read, so there is no cached result to keep in step.
 */
#include "live_tests_filter.h"

#include "core/data_entry.h"

#include <algorithm>
#include <iterator>

LiveTestsFilter::LiveTestsFilter(QObject *parent)
    : QObject(parent)
{
}

QList<CourseOption> LiveTestsFilter::coursesOf(const QList<LiveTestCard> &cards)
{
    QList<CourseOption> courses;
    for (const LiveTestCard &card : cards) {
        for (qsizetype i = 0; i < card.courseIds.size(); ++i) {
            const QString &id = card.courseIds[i];
            // Titles pair with ids by position: ids "a", "b" with the single title "Maths" give
            // "Maths" and "b".
            const QString title = i < card.courseTitles.size() ? card.courseTitles[i] : id;
            const auto seen = std::find_if(courses.begin(), courses.end(),
                                           [&id](const CourseOption &course) { return course.courseId == id; });
            if (seen == courses.end())
                courses.append(CourseOption{.courseId = id, .title = title});
            else
                seen->title = title;
        }
    }
    return courses;
}

QList<LiveTestCard> LiveTestsFilter::passing(const QList<LiveTestCard> &cards, const std::optional<QString> &courseId)
{
    if (!courseId)
        return cards;
    QList<LiveTestCard> kept;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(kept),
                 [&courseId](const LiveTestCard &card) { return card.courseIds.contains(*courseId); });
    return kept;
}

void LiveTestsFilter::setEntry(DataEntry *entry)
{
    if (m_entry == entry)
        return;
    // Without this the old entry would go on triggering readEntry after the swap.
    if (m_entry)
        disconnect(m_entry, nullptr, this, nullptr);
    m_entry = entry;
    if (m_entry)
        connect(m_entry, &DataEntry::changed, this, &LiveTestsFilter::readEntry);
    // The new entry may already hold a value, and this also announces the change of entry itself.
    readEntry();
}

void LiveTestsFilter::readEntry()
{
    QList<LiveTestCard> cards;
    // No entry or no value yet means an empty list; the chosen course stays.
    if (m_entry && m_entry->hasValue()) {
        for (const QVariant &card : m_entry->value().toList())
            cards.append(card.value<LiveTestCard>());
    }
    setCards(std::move(cards));
}

void LiveTestsFilter::setCards(QList<LiveTestCard> cards)
{
    m_cards = std::move(cards);
    Q_EMIT changed();
}

QVariantList LiveTestsFilter::courseList() const
{
    return toVariantList(coursesOf(m_cards));
}

void LiveTestsFilter::choose(const QString &courseId)
{
    m_courseId = courseId;
    Q_EMIT changed();
}

void LiveTestsFilter::chooseAll()
{
    m_courseId.reset();
    Q_EMIT changed();
}
