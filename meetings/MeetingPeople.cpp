/*
 * Resolves people named in meeting notes against the attendee list and decides which addresses may
 * be written to. A name goes through matchAttendee first; promiseAddresses then turns the match,
 * or failing that a candidate address, into either a usable address or one held back.
 * meetingOthers works from the attendee list alone and splits it by attendance. The functions
 * compare lower-cased text and keep no state between calls.
 */
#include "meetings/MeetingPeople.h"

#include "foundation/Text.h"
#include "model/EmailAddress.h"
#include "model/records/FirstName.h"

namespace brx {

namespace {

QString lowerTrimmed(const QString& text) { return lowercased(text.trimmed()); }

bool declinedOrSilent(const Meeting::Attendee& attendee) {
    return attendee.answer == Meeting::Answer::declined || attendee.answer == Meeting::Answer::needsAction;
}

} // namespace

std::optional<Meeting::Attendee> meetings::matchAttendee(const QString& name,
                                                         const Meeting::AttendeeList& attendees) {
    const QString wanted = lowerTrimmed(name);
    for (const Meeting::Attendee& attendee : attendees)
        if (lowercased(attendee.email) == wanted || (!attendee.name.isEmpty() && lowercased(attendee.name) == wanted))
            return attendee;
    // No exact match was found, so only the first word counts from here: "Anna Berg" is looked up
    // as "anna" and fits a first name Anna or an address starting with "anna@" or "anna.".
    const QStringList words = wanted.split(u' ', Qt::SkipEmptyParts);
    const QString word = words.isEmpty() ? wanted : words.front();
    const Meeting::Attendee* match = nullptr;
    int count = 0;
    for (const Meeting::Attendee& attendee : attendees) {
        const QString address = lowercased(attendee.email);
        if (lowercased(firstName(attendee.name, attendee.email)) == word ||
            address.startsWith(word + u'@') || address.startsWith(word + u'.')) {
            match = &attendee;
            ++count;
        }
    }
    // Two attendees called Anna give a count of 2 and no match, so list order never settles an
    // ambiguous name.
    if (count != 1)
        return std::nullopt;
    return *match;
}

meetings::PromiseAddresses meetings::promiseAddresses(const QString& person, const Meeting::AttendeeList& attendees,
                                                      const std::optional<QString>& candidate) {
    if (const std::optional<Meeting::Attendee> attendee = matchAttendee(person, attendees)) {
        const QString address = lowerTrimmed(attendee->email);
        if (address.isEmpty())
            return {};
        if (!attendee->organizes && declinedOrSilent(*attendee))
            return {std::nullopt, address};
        return {address, std::nullopt};
    }
    // Text read from notes is never a recipient of its own: one plain
    // address that is no attendee's waits for the user to confirm it.
    if (candidate) {
        const QString address = lowerTrimmed(*candidate);
        if (!address.isEmpty() && isWellFormedAddress(address))
            return {std::nullopt, address};
    }
    return {};
}

std::vector<std::pair<QString, QString>> meetings::meetingOthers(const Meeting::AttendeeList& attendees,
                                                                 const TextSet& excluded, bool present) {
    std::vector<std::pair<QString, QString>> others;
    TextSet seen;
    for (const Meeting::Attendee& attendee : attendees) {
        // An organiser counts as present whatever the answer, so each attendee falls into exactly
        // one of the two groups.
        const bool wanted = present ? attendee.organizes || !declinedOrSilent(attendee)
                                    : !attendee.organizes && declinedOrSilent(attendee);
        if (!wanted)
            continue;
        const QString address = lowerTrimmed(attendee.email);
        // The insertion comes last, so only an address that passed the other checks is remembered;
        // of duplicates the first entry's name is kept.
        if (!isWellFormedAddress(address) || isNoReplyAddress(address) || excluded.contains(address) ||
            !seen.insert(address).second)
            continue;
        others.emplace_back(attendee.name, address);
    }
    return others;
}

} // namespace brx
