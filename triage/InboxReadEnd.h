#pragma once

// Between the messages of one account's inbox read and after its last one:
// moving on, what a message that cannot be fetched, threaded or sorted
// leaves behind, the settle and promise passes over the read's collected
// mail, and what the read records when it ends (the account's read-through
// moment, the alias-mail bookkeeping, the cleared reading progress and the
// read's result). The reader (google/InboxRead) owns the loop; these steps
// own the bookkeeping.

#include "model/records/CalendarDayNumber.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/EmailMessage.h"
#include "google/GmailClient.h"
#include "model/MailScan.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// The working state of one account's inbox read, set up when the read
// starts.
struct InboxRead {
    QString account;
    MailScan scan;
    // The messages to read, in listing order; re-read alias mail comes after
    // the regular messages.
    std::vector<GmailClient::MessageRef> refs;
    // The index of the current listed message.
    qsizetype position = 0;
    // The listing reached its last page within the scan's limit.
    bool listingComplete = true;
    // The moment the read counts as its start (the account's next
    // read-through moment).
    Timestamp readStart;
    // This read also re-reads recent alias mail; `aliasMail` holds its ids.
    bool aliasReread = false;
    TextSet aliasMail;
    // Listed ids whose message, thread or sorting failed in this read.
    TextSet failedIds;
    bool someFailed = false;
    // Mail left out (not as bulk) whose judgment, not made by rules alone,
    // scored below 0.05: it may settle an ask of the user's.
    std::vector<EmailMessage> settleList;
    // Mail from people that went down the card road (the need-you list).
    std::vector<EmailMessage> fromPeople;
    // The user's calendar and time zone, looked up once a read.
    std::shared_ptr<const Calendar> calendar = std::make_shared<const Calendar>();

    // The current listed id; empty past the end.
    QString currentId() const;
};

// What comes after a message.
enum class NextMessage {
    read,   // the next listed message is current and in `readingNow`
    finish, // that was the last one: go on with finishInboxRead
    stop,   // the account went away: the read ended with false
};

// Leaves the current message and moves to the next one: its id leaves
// `readingNow`; at the last one the read goes to its end; otherwise the
// position moves, shown progress grows by one and the new id enters
// `readingNow`. A disconnected account stops the read (stopInboxRead).
NextMessage nextMessage(AppModel& model, InboxRead& read);

// The current message could not be fetched, threaded or sorted: its id is
// added to the failed ids and the problem recorded under the account while
// it is connected; its processed ids are not written, so a later listing
// returns it. Only a failure of the message itself counts against it (its
// answer cannot be read, the model declines it, or the service refuses it
// with a 4xx other than 401, 403, 408 or 429); an outage (a 5xx, a
// time-out, no connection) leaves it for the next pass however often it
// happens. At its third such failure (counted in memory per "gmail:" + id,
// not reset by other messages' success) the message is set aside instead:
// it is marked handled and kept off the list as automated with the reason
// as its detail (under its listed id and thread, dated now, when it could
// not be fetched), so that the user can bring it back, and it no longer
// counts as a failure of this read. The id leaves `readingNow`; the caller
// then moves on with nextMessage.
void messageFailed(AppModel& model, InboxRead& read, const RequestError& error, const EmailMessage* message = nullptr);

// Listing the alias mail failed before any message: the problem is recorded
// while connected and the read goes on with the regular messages only; 20
// or more of them show a catch-up progress from 0.
void aliasListingFailed(AppModel& model, InboxRead& read, const RequestError& error);

// Ends the read early because the account went away: the current id leaves
// `readingNow` and the progress is cleared unless the scan is a look-back.
// Always false (the read's result).
bool stopInboxRead(AppModel& model, const InboxRead& read);
// The reading progress goes (notifying only when it was shown), unless the
// read is a look-back, whose progress belongs to the look-back.
void endReadingProgress(AppModel& model, bool isLookBack);

// After the last message: the settle pass and the promise pass (each oldest
// first, the account checked before every item), then the alias and
// read-through bookkeeping and the end. True only when the listing was
// complete (or empty) and no message failed: the inbox is caught up.
QCoro::Task<bool> finishInboxRead(AppModel& model, InboxRead& read);

} // namespace brx::google
