/*
 * Filters the application's key events and lets a shortcut's action through only when the latch
 * called its press fresh. The filter runs before the event is delivered, so m_freshPress is
 * already set when the shortcut calls act().
 */
#include "presenter_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <utility>

PresenterKeys::PresenterKeys(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
    QCoreApplication::instance()->installEventFilter(this);
}

PresenterKeys::~PresenterKeys()
{
    // The instance is null once the application object is gone.
    if (auto *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void PresenterKeys::act(Key key)
{
    // Reading the flag also clears it, so a second call without a new key event emits nothing.
    if (!std::exchange(m_freshPress, false))
        return;
    switch (key) {
    case Forward:
        Q_EMIT forward();
        break;
    case Back:
        Q_EMIT back();
        break;
    case StageBack:
        Q_EMIT stageBack();
        break;
    }
}

qint64 PresenterKeys::timeOf(const QKeyEvent &event) const
{
    // A platform that stamps no time would make every press look like the one before.
    return event.timestamp() != 0 ? qint64(event.timestamp()) : m_clock.elapsed();
}

bool PresenterKeys::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // A shortcut acts on the override check, before any key press is delivered.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        m_freshPress = m_latch.press(key->key(), timeOf(*key), key->isAutoRepeat());
        break;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        m_latch.release(key->key(), timeOf(*key), key->isAutoRepeat());
        break;
    }
    case QEvent::ApplicationStateChange:
        // A key still marked as held would have its next real press taken for a repeat.
        if (QGuiApplication::applicationState() != Qt::ApplicationActive)
            m_latch.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
