#pragma once

// Handing an item to someone else: who can be handed what, the note that
// goes with it, and the road from picking a person to the item's close.
//
// The road in the app: the item's hand-off button sets `handingOff`; the
// picker offers handOffCandidates; picking a person runs beginHandOff, which
// fills `handOffNotes` and clears `handingOff`; edits go through
// setHandOffNoteText; Send is sendHandOff, and once the item's undo window
// has passed the send of the item calls deliverHandOff. backToReply ends the
// road before Send. On the list card handOffInGmail does it all in one call
// through Gmail's compose page. None of this is saved: a restart forgets it.

#include "model/Loop.h"
#include "model/records/HandOffNote.h"
#include "model/records/Person.h"
#include "foundation/Url.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// An open mail reply with a Gmail reference that is not a sample.
bool canForwardByGmail(const Loop& loop);
// canForwardByGmail, or an open Slack reply with a Slack reference that is
// not a sample while the Slack user token is stored.
bool canHandOff(const AppModel& model, const Loop& loop);

// Up to `limit` people to hand the item to: for a Slack item the Slack
// members known by name (not the sender, not the user) in code-point order
// of their names; for any other the people the system knows, in their order.
// Only people with an address that is neither the item's counterpart nor one
// of the user's own; colleagues (an address at one of the user's company
// domains) first.
std::vector<Person> handOffCandidates(const AppModel& model, const Loop& loop, int limit);

// What texts call the receiver: a company by its full name, a person by
// first name with the address (or "") as fallback.
QString handOffReceiverName(const Person& person);

// The note proposed to `name` (`address`), signed with the user's first
// name, for the item; a Slack item's note ends with `link`.
QString handOffDefaultText(const Loop& loop, const QString& name, const std::optional<QString>& address,
                           const QString& userFirstName, const std::optional<QString>& link);
// The block of the item's message below a forwarded note; unless `whole`, a
// body over 1500 characters is cut there and ends with "…".
QString forwardedMessage(const Loop& loop, bool whole);
// "Fwd: " and `subject`, unless it already begins with "fwd:" in any case.
QString forwardSubject(const QString& subject);

// Prepares the note to `person` for the item `id` (a Slack item first finds
// the direct message and the link, and keeps the note only while its picker
// is still open). Nothing for an item that can't be handed off or a person
// without an address.
QCoro::Task<> beginHandOff(AppModel& model, QString id, Person person);
// The user's edit of the note of the open item `id`.
void setHandOffNoteText(AppModel& model, const QString& id, const QString& text);
// Abandons the hand-off of `id`: the note and its unsure records go, the
// picker closes.
void backToReply(AppModel& model, const QString& id);
// Send on the note of the open item `id`: a copy of the note waits out the
// item's undo window. Nothing without a note or with a blank one.
void sendHandOff(AppModel& model, const QString& id);
// Delivers `note` for `card` once its undo window has passed: by Slack when
// the note has a Slack target, else forwarded in the item's Gmail thread.
// The item closes "Handed to …", or opens again with the problem shown and
// the note kept.
QCoro::Task<> deliverHandOff(AppModel& model, Loop card, HandOffNote note);
// The quick road: closes the mail item `id` as handed to `person` (undoable)
// and gives Gmail's compose page with the note and the mail below it, to
// open in the browser; none (and nothing changed) when it can't be taken.
std::optional<Url> handOffInGmail(AppModel& model, const QString& id, const Person& person);

} // namespace brx::sending
