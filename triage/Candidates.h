#pragma once

// Candidates waiting to hear back after an interview. The interviews are
// found among the meetings that ended on the user's calendars; each outside
// candidate gets one card, hidden until the third working day after the
// interview at the user's morning time, that asks the user to let them know
// where things stand. A daily pass closes the card on its own once the
// candidate's next round is on the calendar or the user has written to them
// since the interview.

#include "foundation/Timestamp.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Meeting.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// True when a meeting of the week's and then the day's meetings starts after
// now with an attendee at `address` (lowercased), in any case.
bool hasMeetingAheadWith(const AppModel& model, const QString& address);

// One account's read of its primary calendar: the meetings (at most 250)
// that ended after `after` and not later than `until`, in the calendar's
// order; none when the read failed.
using EndedMeetingsRead = std::function<QCoro::Task<std::optional<std::vector<Meeting>>>(
    const GoogleAccount& account, Timestamp after, Timestamp until)>;

// The calendar client's read of the meetings that ended.
QCoro::Task<std::optional<std::vector<Meeting>>> meetingsEnded(AppModel& model, GoogleAccount account,
                                                               Timestamp after, Timestamp until);

// The whole check, once per sync pass: nothing in demo mode or without a
// Google account. At most every 4 hours each account with an address is
// read for the meetings that ended in the last 4 days (a failed read is
// passed over), and each meeting may raise its candidate's card. Then, once
// per calendar day (the "candidatecheck:<day>" marker among the processed
// ids), every open candidate card closes on its own when a later meeting
// with the candidate is booked, or when a search of an account's sent mail
// finds a message to the candidate since the interview. Only an address
// that can stand in a search as one term is searched; any other card stays
// open. Never fails.
QCoro::Task<void> checkCandidates(AppModel& model);
// The same with the calendar read given.
QCoro::Task<void> checkCandidates(AppModel& model, EndedMeetingsRead readEnded);

// The one candidate of a hiring interview: none for a tentative meeting, one
// that is not an interview (no recruiting tool among the attendees and no
// interview words in the title), a customer or research interview, or one
// the user did not organise with no colleague present. Otherwise the only
// attendee left once own addresses, colleagues, recruiting tools, rooms and
// no-reply addresses are set aside; none when zero or two and more are left.
std::optional<Meeting::Attendee> candidateAttendee(const AppModel& model, const Meeting& meeting);

// "candidate:" and the first 8 bytes of the SHA-256 of the UTF-8 text
// `address` + "|" + `meetingID`, as 16 lowercase hexadecimal digits.
QString candidateCardID(const QString& address, const QString& meetingID);

// When a card for an interview ending at `end` comes up: the third day
// after that day that the locale's calendar does not count as weekend, at
// the settings' morning hour and minute (a time the clocks skip moves to
// the moment they jumped, a repeated time is its first occurrence; the
// start of that day when the settings' time is out of range).
Timestamp candidateCheckDate(const AppModel& model, Timestamp end);

// Raises the card of the meeting's candidate for the meeting that ended on
// the calendar of the account `account`, once per candidate and meeting
// (sample meetings never): nothing when a later meeting with the candidate
// is booked already; a later interview moves the candidate's open card
// instead of adding a second one.
void raiseCandidateCard(AppModel& model, const Meeting& meeting, const QString& account);

// Moves an open card to the candidate's later interview `meeting`, read on
// the calendar of `account`: its reason text becomes `why`, its promise
// names the later meeting, it comes up anew and is no longer set aside.
void updateCandidateCard(const AppModel& model, Loop& card, const Meeting& meeting, const QString& account,
                         const QString& why);

} // namespace brx::triage
