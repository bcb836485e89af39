#pragma once

// The inbox read of one connected Google account: the new mail is listed,
// regrouped by thread and joined by starred and brought-back mail (and, on a
// regular read, the recent mail of aliases not yet looked at); each message
// is then set aside by the cheap filters (never-from, automated mail, mail
// already on another account's card, a thread that moved on) or judged and
// handed to the card step. A message whose Gmail or AI call fails stays
// unprocessed for the next read and keeps the account's read mark where it
// was (after three failures of its own, not outages, it is left out where
// the user can bring it back). Main thread; one network or AI call at a
// time.

#include "google/GmailClient.h"
#include "google/PassThreads.h"
#include "model/MailScan.h"
#include "model/records/MailJudged.h"
#include "model/records/LeftOut.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
class GoogleAuth;
struct EmailMessage;
} // namespace brx

namespace brx::google {

// A read lists at most this many refs while it skips processed ones.
inline constexpr qint64 kInboxScanLimit = 5000;
// The alias recheck lists at most this many recent alias messages.
inline constexpr qint64 kAliasMailLimit = 100;
// A read of this many messages or more shows its progress.
inline constexpr qsizetype kProgressFrom = 20;

// Reads the account's inbox as `scan` asks, through Gmail at `base` with
// `auth`. True when the read was complete: the listing reached its end with
// no more refs than wanted (or listed nothing) and no message failed. A
// complete regular read moves the account's read mark to the read's start.
// The threads it reads in full are kept in `threads` (a fresh set when none
// is given) for the rest of the pass.
QCoro::Task<bool> readInbox(AppModel& model, std::shared_ptr<GoogleAuth> auth, QUrl base, QString account,
                            MailScan scan, std::shared_ptr<PassThreads> threads = {});

// The Gmail search for the recent inbox mail to aliases not looked at yet:
// "in:inbox -from:me newer_than:14d {to:A cc:A …}" over the aliases sorted.
// Only plain addresses go into it; none when no alias is one.
std::optional<QString> aliasMailQuery(TextList aliases);

// Why a message that is not for the user to look at is set aside, as the
// read records it: its outcome, its rule and, when it is kept on the
// left-out list, that entry's reason (none: no entry).
struct SetAside {
    MailJudged::Outcome outcome = MailJudged::Outcome::filtered;
    std::optional<QString> rule;
    std::optional<LeftOut::Reason> leftOut;
    QString detail;
    friend bool operator==(const SetAside&, const SetAside&) = default;
};
// The set-aside record of an automated-mail verdict's reason.
SetAside filteredBy(const QString& reason);

} // namespace brx::google
