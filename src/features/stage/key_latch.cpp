/*
 * Keeps for each key whether it is held and when it last went down and up, and judges new presses
 * against that.
 */
#include "key_latch.h"

bool KeyLatch::press(int key, qint64 timestamp, bool autoRepeat)
{
    State &state = m_keys[key];
    if (autoRepeat) {
        state.held = true;
        return false;
    }
    if (state.held && timestamp == state.pressedAt)
        return state.fresh;
    // After a release at 100, a press at 103 is a repeat and one at 106 is fresh.
    const bool repeatOfRelease
        = state.releasedAt >= 0 && timestamp >= state.releasedAt && timestamp - state.releasedAt <= repeatGapMs;
    state.fresh = !state.held && !repeatOfRelease;
    state.held = true;
    state.pressedAt = timestamp;
    return state.fresh;
}

void KeyLatch::release(int key, qint64 timestamp, bool autoRepeat)
{
    if (autoRepeat)
        return;
    State &state = m_keys[key];
    state.held = false;
    state.releasedAt = timestamp;
}
