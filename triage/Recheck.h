#pragma once

// The recheck of the open mail cards of one account: the thread behind each
// card is read again (headers and labels only, once a run however many cards
// share it) and the card is closed when the user answered, deleted or
// archived the mail in Gmail or the thread is gone, or, for a card on which
// the user waits, when the other person answered; a bounce or an automatic
// reply is noted on the card. Within 30 minutes of a full recheck only the
// threads Gmail's history shows changed (and those whose last read failed)
// are read. Main thread; one read at a time.

#include "google/GmailClient.h"
#include "google/PassThreads.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// A full recheck of an account is good for this many seconds.
inline constexpr double kFullRecheckFor = 1800;
// An own message this close to an interrupted send's start is that send.
inline constexpr double kInterruptedSendWithin = 120;

// Rechecks the open, non-sample Gmail cards of `account`. Never fails: a
// thread Gmail no longer has closes its card as "No longer in Gmail" (a card
// naming no account only when no connected mailbox has the thread); another
// failed read queues the thread for the next run and is recorded as a
// problem of the account while it is connected. Ends as soon as the account
// is removed. A thread this pass has already read (`threads`) is not read
// again: its cards are rechecked on what that read saw.
QCoro::Task<void> recheckOpenMailCards(AppModel& model, GmailClient client, QString account,
                                       std::shared_ptr<const PassThreads> threads = {});

// Which of `cards` (in their order) to read: within 30 minutes of the last
// full recheck, those whose thread Gmail's history shows changed or that are
// queued after a failed read; else, or when the history cannot be read, all
// of them, and the full recheck's time and history position are noted.
QCoro::Task<std::vector<Loop>> cardsToRecheck(AppModel& model, std::vector<Loop> cards, GmailClient client,
                                             QString account);

} // namespace brx::google
