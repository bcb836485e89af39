#pragma once

// Calendar invitations that wait for the user's answer, one card each: read
// from each connected account at most every fifteen minutes over the next
// two weeks, following their event's title, link and time, closing on their
// own once no answer is needed, and coming back when the organiser moves an
// event the user proposed other times for.

#include "google/CalendarClient.h"
#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// The least time between two reads of one account.
inline constexpr double kInvitationReadEvery = 900;
// How far ahead a read looks.
inline constexpr double kInvitationReadSpan = 14 * Timestamp::kDaySeconds;
// An invitation starting sooner than this ranks higher.
inline constexpr double kInvitationSoon = Timestamp::kDaySeconds;
// The least shift of a moved event's start that brings a closed card back.
inline constexpr double kInvitationMovedBy = 60;

// The resolution of a card whose invitation needs no answer any more.
inline constexpr char kNothingToAnswer[] = "Nothing to answer now";

// The card id of an invitation of `account`: "invite:", the account in lower
// case, ":" and the event id.
QString invitationCardId(const QString& account, const QString& eventId);

// The account and event id of an invitation card id: cut at the first ":"
// after "invite:"; none when either part is empty or there is no ":".
struct InviteParts {
    QString account;
    QString eventId;
    friend bool operator==(const InviteParts&, const InviteParts&) = default;
};
std::optional<InviteParts> inviteParts(const QString& id);

// "Asks you to RSVP · " and when the meeting starts.
QString invitationWhy(Timestamp start, Timestamp now, const Calendar& calendar);
// The first name of the card's person and " moved it", or "Moved" without
// one.
QString movedWords(const Loop& card);
// `movedWords`, " to ", when the meeting now starts, and " · Asks you to
// RSVP".
QString movedWhy(const Loop& card, Timestamp start, Timestamp now, const Calendar& calendar);

// One account's invitation pass: unless the account was read less than
// fifteen minutes ago, reads its next two weeks and (when `mayRead`) raises,
// follows and closes its invitation cards and runs the awaited-answers pass;
// the week's meetings are kept either way. A failed read changes nothing,
// so the next cycle reads again. Never reports an error.
QCoro::Task<void> checkInvitations(AppModel& model, std::shared_ptr<CalendarClient> client, QString account,
                                   bool mayRead);

// Raises, follows and reopens the account's invitation cards for what a read
// found; only after a `complete` read does it close the open cards of
// invitations no longer found and remove the done ones closed more than two
// days ago.
void applyInvitations(AppModel& model, const std::vector<Invitation>& invitations, const QString& account,
                      bool complete, const Calendar& calendar);

// Removes every invitation card of `account`, closed ones included, their
// clash entries and when the account was last read.
void forgetInvitations(AppModel& model, const QString& account);

} // namespace brx::triage
