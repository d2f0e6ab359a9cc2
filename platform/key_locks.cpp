/*
 * Turns key presses and indicator reports into one set of lock states: a press flips Insert, but
 * flips Caps or Kana only while the last report held no value for it, since a reported value
 * outranks counting.
 */
#include "platform/key_locks.h"

namespace platform {

void LockKeyTracker::Pressed(LockKey key) {
    switch (key) {
        case LockKey::Caps:
            if (!known_.caps) states_.caps = !states_.caps;
            break;
        case LockKey::Kana:
            if (!known_.kana) states_.kana = !states_.kana;
            break;
        case LockKey::Insert:
            states_.insert = !states_.insert;
            break;
    }
}

void LockKeyTracker::Indicators(const LockIndicators& indicators) {
    known_ = indicators;
    if (indicators.caps) states_.caps = *indicators.caps;
    if (indicators.kana) states_.kana = *indicators.kana;
}

}  // namespace platform
