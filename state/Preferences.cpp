/*
 * Settles what the settings mean where a choice is absent, and keeps `quietAgents`, the stored
 * texts of muted agents.
 */
#include "state/Preferences.h"

#include "foundation/CodecImpl.h"

#include <algorithm>

namespace brx {

static_assert(Preferences::kFieldCount == 100);

// Reading is lenient and lives with the storage (PreferencesStorage.cpp).
BRX_RECORD_IMPL_NO_READ(Preferences, BRX_PREFERENCES_FIELDS)

MorningSummaryChannel Preferences::morningSummary() const {
    return morningSummaryChoice.value_or(MorningSummaryChannel::off);
}

bool Preferences::middayCheckIn() const {
    // Without a choice the answer follows `classicLook`: an explicit false wins even when
    // `classicLook` is true.
    return middayCheckInChoice.value_or(classicLook);
}

void Preferences::setAgentNotifies(LoopSource agent, bool notifies) {
    const QString text = enumText(agent);
    // Erasing first keeps at most one entry per agent, so muting twice stores one text.
    std::erase_if(quietAgents, [&](const QString& q) { return textEquals(q, text); });
    if (!notifies) quietAgents.push_back(text);
}

bool Preferences::anyAgentNotifies(bool includingCursor) const {
    auto notifies = [&](LoopSource agent) {
        const QString text = enumText(agent);
        return std::none_of(quietAgents.begin(), quietAgents.end(),
                            [&](const QString& q) { return textEquals(q, text); });
    };
    // Only these three sources count; Cursor is asked only when `includingCursor` is true.
    return notifies(LoopSource::claudeCode) || notifies(LoopSource::codex) ||
           (includingCursor && notifies(LoopSource::cursor));
}

std::expected<QByteArray, EncodeError> Preferences::encode() const {
    return encodeJson(*this);
}

} // namespace brx
