#pragma once

// The connection to the meeting-notes service: the look at start, the
// browser sign-in through the one MCPAuth of the meeting-notes connector
// (the secret-store item "granola_tokens"), the account's address read
// afterwards through "get_account_info", and signing out again, which
// forgets everything read from the service.

#include <QString>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// The line the browser tab shows once the user is back from signing in.
QString granolaSignedInText();

// At start: `granolaConnected` follows the stored tokens; when there are
// some, the account's address is read into `granolaEmail`.
QCoro::Task<void> startMeetingNotes(AppModel& model);
// Again, when the keyring could not give the sign-in before: it starts as
// at start once a read finds it, the account's address read on its own, so
// that the keyring's round (which a send may wait for) never waits on
// Granola.
QCoro::Task<void> readMeetingNotesSignInAgain(AppModel& model);

// Signs in to the meeting-notes service in the browser. On success
// `granolaConnected` is set, the granola source is healthy, the usage event
// "account_connected" is reported, failed notes reads may run again at once,
// the account's address is read into `granolaEmail`, and the notes about the
// focused item's person and of today's next meeting start reading. A failure
// becomes the granola problem and an "account_connect_failed" event; the
// earlier sign-in (if any) stays.
QCoro::Task<void> connectMeetingNotes(AppModel& model);

// Tells the service the user signs out (its answer does not matter),
// forgets the tokens and the session, sets `granolaConnected` off, cancels
// the running notes reads and forgets every read, the interactions recorded
// through the service and what the context index holds of it, and has the
// Brenvix service forget what was pushed for it.
QCoro::Task<void> disconnectMeetingNotes(AppModel& model);

} // namespace brx::meetings
