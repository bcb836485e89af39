/*
 * Copies settings between Preferences and the record that is synced, one field at a time in each
 * direction. The two functions are not exact inverses: the outgoing one reads the time zone from
 * the system, and the incoming one does not write the zone back. A setting added to the field list
 * is synced only once it is also copied in both functions.
 */
#include "model/records/GraphPreferences.h"

#include "foundation/CodecImpl.h"
#include "foundation/Enum.h"
#include "state/Preferences.h"

#include <QTimeZone>

namespace brx {

BRX_RECORD_IMPL(SyncedPreferences, BRX_SYNCEDPREFERENCES_FIELDS)

SyncedPreferences syncedPreferencesOf(const Preferences& p) {
    SyncedPreferences s;
    s.firstName = p.firstName;
    s.morningHour = p.morningHour;
    s.morningMinute = p.morningMinute;
    s.shutdownHour = p.shutdownHour;
    s.shutdownMinute = p.shutdownMinute;
    s.triageThreshold = p.triageThreshold;
    s.notWaitingOn = p.notWaitingOn;
    s.priorityPeople = p.priorityPeople;
    s.fewerFrom = p.fewerFromPeople;
    s.neverFrom = p.neverFrom;
    s.broughtInFrom = p.broughtInFrom;
    s.quietAgents = p.quietAgents;
    s.sources = p.sources;
    s.offersOpenTimes = p.offersOpenTimes;
    s.meetingFrom = p.meetingFrom;
    s.meetingUntil = p.meetingUntil;
    s.meetingDays = p.meetingDays;
    s.addsSignature = p.addsSignature;
    s.archiveClosesCards = p.archiveClosesCards;
    s.keepsConnections = p.keepsConnections;
    s.workDays = p.workDays;
    // Without a choice the field stays absent, so a computer that applies the record keeps its own
    // choice.
    if (p.morningSummaryChoice)
        s.morningSummary = enumText(*p.morningSummaryChoice);
    // Taken from the system at each call, not from `p`, so it follows a change of the computer's
    // zone.
    s.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    s.todoMode = p.todoMode;
    return s;
}

void applySyncedPreferences(Preferences& p, const SyncedPreferences& s) {
    p.firstName = s.firstName;
    p.morningHour = s.morningHour;
    p.morningMinute = s.morningMinute;
    p.shutdownHour = s.shutdownHour;
    p.shutdownMinute = s.shutdownMinute;
    p.triageThreshold = s.triageThreshold;
    p.notWaitingOn = s.notWaitingOn;
    p.priorityPeople = s.priorityPeople;
    p.quietAgents = s.quietAgents;
    p.sources = s.sources;
    p.offersOpenTimes = s.offersOpenTimes;
    // Copied without a presence check, unlike the optional fields below: an absent value here
    // replaces a set one.
    p.meetingFrom = s.meetingFrom;
    p.meetingUntil = s.meetingUntil;
    p.meetingDays = s.meetingDays;
    if (s.fewerFrom)
        p.fewerFromPeople = *s.fewerFrom;
    if (s.neverFrom)
        p.neverFrom = *s.neverFrom;
    if (s.broughtInFrom)
        p.broughtInFrom = *s.broughtInFrom;
    if (s.addsSignature)
        p.addsSignature = *s.addsSignature;
    if (s.archiveClosesCards)
        p.archiveClosesCards = s.archiveClosesCards;
    if (s.keepsConnections)
        p.keepsConnections = *s.keepsConnections;
    if (s.workDays)
        p.workDays = *s.workDays;
    if (s.todoMode)
        p.todoMode = *s.todoMode;
    // The text is parsed before anything is assigned. With "slack" the choice is replaced; with a
    // text that matches no channel, `choice` is empty and the old one stays.
    if (s.morningSummary)
        if (std::optional<MorningSummaryChannel> choice = enumFromText<MorningSummaryChannel>(*s.morningSummary))
            p.morningSummaryChoice = choice;
}

} // namespace brx
