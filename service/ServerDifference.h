#pragma once

// The messages on which the service's reading of a mailbox and this computer's
// disagree, and the rows the settings list them in.

#include "service/BrenvixServer.h"
#include "model/records/MailJudged.h"

#include <optional>

namespace brx {

// One message the two readings differ on: `onlyServer` true when only the
// service made a card for it, false when only this computer did; `server` the
// service's word for its reading ("not read" when it has not read it),
// `macRead` whether this computer read it, and each side's judgement when known.
struct BrenvixServer::ServerDifference {
    QString address;
    QString threadId;
    QString messageId;
    bool onlyServer = false;
    std::optional<QString> server;
    std::optional<bool> macRead;
    std::optional<MailJudged> mac;
    std::optional<MailJudged> serverDecision;
    friend bool operator==(const ServerDifference&, const ServerDifference&) = default;
};

// The words for one judgement inside a difference row: the score (with the
// bar), "by rules", "starred" and the outcome, joined by ", "; empty when
// there is nothing to say.
QString differenceText(const MailJudged& judged);

namespace service {

// One row of the differences of a mailbox: the message and what it is
// called (the title of this computer's card on its thread, or "A message this computer
// has no card for").
struct ServerDifferenceRow {
    BrenvixServer::ServerDifference difference;
    QString title;

    // "true|<message>" or "false|<message>".
    QString id() const;
    // The one line under the title: who made a card, what this computer and the
    // service made of the message, joined by " · ".
    QString detail() const;
    friend bool operator==(const ServerDifferenceRow&, const ServerDifferenceRow&) = default;
};

} // namespace service

} // namespace brx
