#pragma once

#include "app_export.h"

#include <QHash>
#include <QtGlobal>

// Tells a press of a released key from a key held down. Platforms flag a held key's repeats
// unreliably: X without detectable auto-repeat sends each repeat as a release and a press with
// the same timestamp, flagged only when both are already queued, and after a while they come
// as plain presses. So a press counts only when its key was released since its last press, and
// a release counts only when no press of the key follows within `repeatGap`.
class QB_APP_EXPORT KeyLatch
{
public:
    // No hand lets go of a key and presses it again this fast.
    static constexpr qint64 repeatGapMs = 5;

    // Whether this press is a press of a released key. The same press seen again (the
    // shortcut check and the key event, or an item and its parent) gets the same answer.
    bool press(int key, qint64 timestamp, bool autoRepeat);
    void release(int key, qint64 timestamp, bool autoRepeat);
    // Forgets every key: a key let go while another program had the keyboard.
    void clear() { m_keys.clear(); }

private:
    struct State {
        bool held = false;
        bool fresh = false;
        qint64 pressedAt = -1;
        qint64 releasedAt = -1;
    };
    QHash<int, State> m_keys;
};
