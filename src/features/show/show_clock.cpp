/*
 * Makes the show's waits out of single-shot Qt timers.
 */
#include "show_clock.h"

#include <QTimer>

void TimerShowClock::after(int ms, QObject *context, std::function<void()> then)
{
    QTimer::singleShot(ms, Qt::PreciseTimer, context, std::move(then));
}
