#pragma once

// How the service reads one of the user's Gmail mailboxes, as the settings
// show it in one line.

#include "service/BrenvixServer.h"

#include <optional>

namespace brx {

// `address` the mailbox; `mode` "reading" when the service reads for the
// user's list (any other text: it only compares with this computer);
// `lastReadAt` when it last read it; `problem` the service's sentence on why
// reading does not work; `agreement` how the two readings compared this
// week.
struct BrenvixServer::ServerInbox {
    // Cards both made this week, cards only the service made, cards only
    // this computer made.
    struct Agreement {
#define BRX_SERVERINBOX_AGREEMENT_FIELDS(F) F(qint64, both) F(qint64, onlyServer) F(qint64, onlyMac)
        BRX_FIELDS(BRX_SERVERINBOX_AGREEMENT_FIELDS)
    };

#define BRX_SERVERINBOX_FIELDS(F)                                                                            \
    F(QString, address)                                                                                      \
    F(QString, mode)                                                                                         \
    F(std::optional<ServiceDate>, lastReadAt)                                                                \
    F(std::optional<QString>, problem)                                                                       \
    F(std::optional<BrenvixServer::ServerInbox::Agreement>, agreement)
    BRX_FIELDS(BRX_SERVERINBOX_FIELDS)

    // The line shown for the mailbox at `now`: the problem alone when there
    // is one; else what the service does, when it last read, and how often
    // the readings agreed, joined by " · ".
    QString line(Timestamp now) const;
};
BRX_RECORD(BrenvixServer::ServerInbox::Agreement)
BRX_RECORD(BrenvixServer::ServerInbox)

} // namespace brx
