#pragma once

#include "api/live_test_models.h"
#include "app_export.h"
#include "core/data_entry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include <optional>

// One chip of the course filter.
struct QB_APP_EXPORT CourseOption {
    Q_GADGET
    Q_PROPERTY(QString courseId MEMBER courseId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)

public:
    QString courseId;
    QString title;

    friend bool operator==(const CourseOption &, const CourseOption &) = default;
};

// The course filter of the live tests tab over the list the entry holds. It starts at all
// courses whenever the tab's view is built anew, and it keeps applying when its row is hidden.
class QB_APP_EXPORT LiveTestsFilter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DataEntry *entry READ entry WRITE setEntry NOTIFY changed)
    Q_PROPERTY(bool allCourses READ allCourses NOTIFY changed)
    Q_PROPERTY(QString courseId READ courseIdText NOTIFY changed)
    Q_PROPERTY(QVariantList courses READ courseList NOTIFY changed)
    Q_PROPERTY(bool showsRow READ showsRow NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cardList NOTIFY changed)

public:
    explicit LiveTestsFilter(QObject *parent = nullptr);

    // Every course of the cards once, in order of first appearance; a later title wins, a
    // missing title is the course id.
    static QList<CourseOption> coursesOf(const QList<LiveTestCard> &cards);
    // The cards that have the course, in list order; all of them without a filter.
    static QList<LiveTestCard> passing(const QList<LiveTestCard> &cards, const std::optional<QString> &courseId);
    // The row is only worth showing when there is something to choose.
    static bool showsRowFor(const QList<CourseOption> &courses) { return courses.size() > 1; }

    DataEntry *entry() const { return m_entry; }
    void setEntry(DataEntry *entry);
    bool allCourses() const { return !m_courseId.has_value(); }
    QString courseIdText() const { return m_courseId.value_or(QString()); }
    QVariantList courseList() const;
    bool showsRow() const { return showsRowFor(coursesOf(m_cards)); }
    QVariantList cardList() const { return toVariantList(passing(m_cards, m_courseId)); }

    Q_INVOKABLE void choose(const QString &courseId);
    Q_INVOKABLE void chooseAll();
    // For callers that hold the cards themselves.
    void setCards(QList<LiveTestCard> cards);

Q_SIGNALS:
    void changed();

private:
    void readEntry();

    QPointer<DataEntry> m_entry;
    QList<LiveTestCard> m_cards;
    std::optional<QString> m_courseId;
};
