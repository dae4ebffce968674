#pragma once

#include "app_export.h"
#include "live/run_controller.h"
#include "question_actions.h"
#include "question_rules.h"
#include "who_answered.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the question view shows in each of its phases (open, locked, revealed) and whether
// its buttons act now. Its presses go through the run screen's rules.
class QB_APP_EXPORT QuestionViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the run screen")
    Q_PROPERTY(LiveQuestion question READ question NOTIFY questionChanged)
    // "Question 1 of 6".
    Q_PROPERTY(QString number READ number NOTIFY questionChanged)
    Q_PROPERTY(QuestionRules::Hint hint READ hint NOTIFY questionChanged)
    Q_PROPERTY(bool numeric READ numeric NOTIFY questionChanged)
    Q_PROPERTY(AnsweredCount answered READ answered NOTIFY countsChanged)
    Q_PROPERTY(int joined READ joined NOTIFY countsChanged)
    // Of how many the answered count is: the hub's figure, or those joined when it sends none.
    Q_PROPERTY(int expected READ expected NOTIFY countsChanged)
    Q_PROPERTY(bool revealed READ revealed NOTIFY revealChanged)
    Q_PROPERTY(RevealInfo revealInfo READ revealInfo NOTIFY revealChanged)
    Q_PROPERTY(WhoAnsweredModel *whoAnswered READ whoAnswered NOTIFY runChanged)
    Q_PROPERTY(bool open READ open NOTIFY phaseChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY phaseChanged)
    // Revealed: the next step's button in place of "Reveal answer".
    Q_PROPERTY(bool showsNext READ showsNext NOTIFY phaseChanged)
    // The results come next: "Reveal results" in place of "Next question".
    Q_PROPERTY(bool last READ last NOTIFY phaseChanged)
    Q_PROPERTY(bool canAct READ canAct NOTIFY readinessChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY readinessChanged)

public:
    explicit QuestionViewModel(QuestionActions &screen);

    void setRun(RunController *run);

    LiveQuestion question() const { return m_run ? m_run->question() : LiveQuestion{}; }
    QString number() const;
    QuestionRules::Hint hint() const;
    bool numeric() const { return hint() == QuestionRules::NumericHint; }
    AnsweredCount answered() const { return m_run ? m_run->answered() : AnsweredCount{}; }
    int joined() const { return m_run ? m_run->joined() : 0; }
    int expected() const { return QuestionRules::meterOf(answered(), joined()); }
    bool revealed() const { return m_run && m_run->hasReveal(); }
    RevealInfo revealInfo() const { return m_run ? m_run->revealInfo() : RevealInfo{}; }
    WhoAnsweredModel *whoAnswered() { return m_run ? &m_whoAnswered : nullptr; }
    bool open() const { return phase() == RunPhase::Question; }
    bool locked() const { return phase() == RunPhase::Locked; }
    bool showsNext() const { return phase() == RunPhase::Revealed; }
    bool last() const { return m_run && m_run->lastQuestion(); }
    bool canAct() const;
    bool busy() const { return m_run && m_run->busy(); }

    Q_INVOKABLE void lock();
    Q_INVOKABLE void reveal();
    Q_INVOKABLE void advance();
    // The countdown reached one of its last seconds.
    Q_INVOKABLE void finalSecond();

Q_SIGNALS:
    void runChanged();
    void questionChanged();
    void countsChanged();
    void revealChanged();
    void phaseChanged();
    void readinessChanged();

private:
    RunPhase::Value phase() const { return m_run ? m_run->phase() : RunPhase::Connecting; }
    void showGroups();

    QuestionActions &m_screen;
    QPointer<RunController> m_run;
    WhoAnsweredModel m_whoAnswered;
};
