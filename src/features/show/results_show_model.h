#pragma once

#include "api/live_test_models.h"
#include "app_export.h"
#include "show_controller.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The results show's inputs, fixed when it starts: the board, the awards and the counts stay
// as they were for the whole sequence. Results that arrive or change after the start play
// the show again from the top with them, rather than mixing two boards in one show.
class QB_APP_EXPORT ResultsShowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The latest results; what the show plays is `board` and the rest below.
    Q_PROPERTY(FinishedInfo results READ results WRITE setResults NOTIFY resultsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(int total READ total WRITE setTotal NOTIFY totalChanged)
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY sessionIdChanged)
    Q_PROPERTY(SoundBoard *sounds READ sounds WRITE setSounds NOTIFY soundsChanged)
    Q_PROPERTY(QVariantList board READ board NOTIFY shownChanged)
    Q_PROPERTY(QVariantList rest READ rest NOTIFY shownChanged)
    Q_PROPERTY(QVariantList podium READ podium NOTIFY shownChanged)
    Q_PROPERTY(int tookPart READ tookPart NOTIFY shownChanged)
    Q_PROPERTY(bool hasAverage READ hasAverage NOTIFY shownChanged)
    Q_PROPERTY(double averagePercent READ averagePercent NOTIFY shownChanged)
    Q_PROPERTY(Awards awards READ awards NOTIFY shownChanged)
    Q_PROPERTY(int questions READ questions NOTIFY shownChanged)
    Q_PROPERTY(ShowController *controller READ controller CONSTANT)

public:
    explicit ResultsShowModel(QObject *parent = nullptr);

    FinishedInfo results() const { return m_results; }
    void setResults(const FinishedInfo &results);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    int total() const { return m_total; }
    void setTotal(int total);
    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &sessionId);
    SoundBoard *sounds() const { return m_controller.sounds(); }
    void setSounds(SoundBoard *sounds);

    QVariantList board() const { return m_board; }
    QVariantList rest() const { return m_rest; }
    QVariantList podium() const { return m_podium; }
    int tookPart() const { return int(m_shown.leaderboard.size()); }
    bool hasAverage() const { return m_shown.hasAveragePercent(); }
    double averagePercent() const { return m_shown.averagePercentValue(); }
    Awards awards() const { return m_shown.awards; }
    int questions() const { return m_shownTotal; }
    ShowController *controller() { return &m_controller; }
    bool started() const { return m_started; }

    // From the top with the latest inputs.
    Q_INVOKABLE void play();
    Q_INVOKABLE void skip() { m_controller.skip(); }
    // Off screen: nothing more changes, and later results do not start it again.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void resultsChanged();
    void titleChanged();
    void totalChanged();
    void sessionIdChanged();
    void soundsChanged();
    void shownChanged();

private:
    void fix();

    FinishedInfo m_results;
    QString m_title;
    int m_total = 0;
    QString m_sessionId;
    ShowController m_controller;
    FinishedInfo m_shown;
    int m_shownTotal = 0;
    QVariantList m_board;
    QVariantList m_rest;
    QVariantList m_podium;
    bool m_started = false;
};
