#pragma once

// The part of the user's settings kept the same on every computer of the
// user: the body of the graph fact "preference"/"settings".

#include "foundation/Codec.h"

#include <optional>

namespace brx {

struct Preferences;

using GraphDayNumbers = std::vector<qint64>;

// Required: the names, the day's hours, the triage threshold, the people and
// source lists and the open-times switch. The optional fields are left out
// when absent; a pulled record lacking one keeps the receiving computer's
// value, except the meeting hours and days, which it clears.
// `morningSummary`: "off", "slack" or "email" (any other pulled text is
// ignored); `agreedPolicy`: the terms version agreed to, set by the fact
// builder only; `timeZone`: the IANA id of the writing computer's zone.
struct SyncedPreferences {
#define BRX_SYNCEDPREFERENCES_FIELDS(F)                                                                      \
    F(QString, firstName)                                                                                    \
    F(qint64, morningHour)                                                                                   \
    F(qint64, morningMinute)                                                                                 \
    F(qint64, shutdownHour)                                                                                  \
    F(qint64, shutdownMinute)                                                                                \
    F(double, triageThreshold)                                                                               \
    F(TextList, notWaitingOn)                                                                                \
    F(TextList, priorityPeople)                                                                              \
    F(std::optional<TextList>, fewerFrom)                                                                    \
    F(std::optional<TextList>, neverFrom)                                                                    \
    F(std::optional<TextList>, broughtInFrom)                                                                \
    F(TextList, quietAgents)                                                                                 \
    F(TextList, sources)                                                                                     \
    F(bool, offersOpenTimes)                                                                                 \
    F(std::optional<qint64>, meetingFrom)                                                                    \
    F(std::optional<qint64>, meetingUntil)                                                                   \
    F(std::optional<GraphDayNumbers>, meetingDays)                                                           \
    F(std::optional<bool>, addsSignature)                                                                    \
    F(std::optional<bool>, archiveClosesCards)                                                               \
    F(std::optional<bool>, keepsConnections)                                                                 \
    F(std::optional<GraphDayNumbers>, workDays)                                                              \
    F(std::optional<QString>, morningSummary)                                                                \
    F(std::optional<qint64>, agreedPolicy)                                                                   \
    F(std::optional<QString>, timeZone)                                                                      \
    F(std::optional<bool>, todoMode)
    BRX_FIELDS(BRX_SYNCEDPREFERENCES_FIELDS)
};
BRX_RECORD(SyncedPreferences)

// The synced part of `prefs`, with `timeZone` the system zone's id now and
// no `agreedPolicy`.
SyncedPreferences syncedPreferencesOf(const Preferences& prefs);
// Writes a pulled record into `prefs`: the required fields and the meeting
// hours and days always, the other optional fields only when present, the
// morning summary only when it is a known choice; never the terms version or
// the time zone.
void applySyncedPreferences(Preferences& prefs, const SyncedPreferences& synced);

} // namespace brx
