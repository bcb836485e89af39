#pragma once

// Promises to send somebody a calendar invite: kept when the calendar shows
// the invite went, or when the app sent it for a time picked from a reply;
// and the time a sent reply settled on, for the card to offer the invite.

#include "google/CalendarClient.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace triage {

// The words of a promise to send an invite, matched in a lower-cased title.
extern const QString inviteWordsPattern;
// An open promise card of the user's own (not a sample) whose title has
// those words.
bool isInvitePromise(const Loop& loop);

// A reply to `address` that went out within a day of the promise card's
// arrival and whose booking is not waiting out its undo time.
bool isSentReply(const AppModel& model, const Loop& loop, const QString& address, const Loop& promise);

// Closes, with a toast that offers Undo, each invite promise to a guest of
// an invite sent after the promise was made (the earliest such invite gives
// the closing text); the history entry goes with the toast's Undo.
void keepInvitePromises(AppModel& model, const std::vector<SentInvite>& sent);

// The sent reply whose message settled on a time still to come, and that
// time, for an invite promise: the latest such reply whose words name the
// time's day.
struct PromisedInvite {
    QString cardId;
    DateInterval slot;
};
std::optional<PromisedInvite> inviteSlot(const AppModel& model, const Loop& card);

// Closes, without a toast, every invite promise to `address` made within a
// day of the reply the booked time was taken from, now that the invite
// `title` went.
void keepInvitePromisesAfterBooking(AppModel& model, const QString& address, const QString& title, const Loop& reply);

// "Sent the invite: " and the invite's title, cut at 40 characters.
QString sentInviteText(const QString& title);

} // namespace triage
} // namespace brx
