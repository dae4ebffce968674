#pragma once

#include "app_export.h"
#include "show_clock.h"
#include "show_sequence.h"
#include "sound/sound_board.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The results show's timing: plays the sequence of ShowSequence on a clock and publishes how
// far it has come; the views only animate what it publishes. Each `play`, `skip` and `leave`
// starts a new generation, and a wait of an older one ends without touching anything.
class QB_APP_EXPORT ShowController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int entries READ entries WRITE setEntries NOTIFY entriesChanged)
    Q_PROPERTY(SoundBoard *sounds READ sounds WRITE setSounds NOTIFY soundsChanged)
    Q_PROPERTY(int restCount READ restCount NOTIFY entriesChanged)
    Q_PROPERTY(int podiumCount READ podiumCount NOTIFY entriesChanged)
    Q_PROPERTY(int restShown READ restShown NOTIFY stateChanged)
    Q_PROPERTY(int podiumShown READ podiumShown NOTIFY stateChanged)
    Q_PROPERTY(bool done READ done NOTIFY stateChanged)
    Q_PROPERTY(bool confetti READ confetti NOTIFY stateChanged)

public:
    explicit ShowController(QObject *parent = nullptr);
    ~ShowController() override;

    int entries() const { return m_entries; }
    void setEntries(int entries);
    SoundBoard *sounds() const { return m_sounds; }
    void setSounds(SoundBoard *sounds);
    int restCount() const { return ShowSequence::restCount(m_entries); }
    int podiumCount() const { return ShowSequence::podiumCount(m_entries); }
    int restShown() const { return m_restShown; }
    int podiumShown() const { return m_podiumShown; }
    bool done() const { return m_done; }
    bool confetti() const { return m_confetti; }
    int generation() const { return m_generation; }

    // Tests wait on their own clock; it must outlive this show.
    void setClock(ShowClock *clock);

    // From the start, whatever was playing.
    Q_INVOKABLE void play();
    // Straight to the end, silently; the confetti stays as it is.
    Q_INVOKABLE void skip();
    // The show is off screen: its sequence makes no further change, its sounds play on.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void entriesChanged();
    void soundsChanged();
    void stateChanged();

private:
    void waitFor(int step, int token);
    void apply(const ShowStep &step);
    void publish(int restShown, int podiumShown, bool done, bool confetti);

    TimerShowClock m_timerClock;
    ShowClock *m_clock = &m_timerClock;
    QPointer<SoundBoard> m_sounds;
    QList<ShowStep> m_steps;
    int m_entries = 0;
    int m_restShown = 0;
    int m_podiumShown = 0;
    bool m_done = false;
    bool m_confetti = false;
    int m_generation = 0;
    bool m_left = false;
};
