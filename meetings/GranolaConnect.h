#pragma once

// Connecting the meeting-notes service: the browser sign-in through the
// one MCPAuth of the meeting-notes connector (the secret-store item
// "granola_tokens"), the account's address read afterwards, and signing
// out again.
//
// Still missing: the address is read from the "get_account_info" answer's
// text only (no structured reading), and signing out does not tell the
// service.

#include <QString>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// The line the browser tab shows once the user is back from signing in.
QString granolaSignedInText();

// Signs in to the meeting-notes service in the browser. On success
// `granolaConnected` is set, the granola source is healthy, the usage event
// "account_connected" is reported and the account's address is read into
// `granolaEmail`. A failure becomes the granola problem and an
// "account_connect_failed" event; the earlier sign-in (if any) stays.
QCoro::Task<void> connectGranola(AppModel& model);

// Forgets the meeting-notes tokens here and sets `granolaConnected` off.
QCoro::Task<void> disconnectGranola(AppModel& model);

} // namespace brx::meetings
