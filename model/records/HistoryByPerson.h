#pragma once

// An index of the activity history by person, so that building many person
// ledgers in a row does not scan the whole history each time. A cache of the
// model: never saved.
//
// Still missing: the plain-bytes copy of each reply-to address that the
// ledger's byte search reads.

#include "foundation/Codec.h"

#include <vector>

namespace brx {

struct Activity;

struct HistoryByPerson {
    // One history entry that carries a Gmail reference: its position in the
    // history and its Gmail reply-to address, lowercased.
    struct ReplyTo {
#define BRX_HISTORYBYPERSON_REPLYTO_FIELDS(F) F(qint64, entry) F(QString, text)
        BRX_FIELDS(BRX_HISTORYBYPERSON_REPLYTO_FIELDS)
    };

    // Positions of entries in the history, ascending.
    using Positions = std::vector<qint64>;

#define BRX_HISTORYBYPERSON_FIELDS(F)                                                                        \
    F(std::vector<HistoryByPerson::ReplyTo>, replyTos)                                                       \
    F(TextMap<HistoryByPerson::Positions>, byName)                                                           \
    F(qint64, count)
    BRX_FIELDS(BRX_HISTORYBYPERSON_FIELDS)

    // The index of a whole history: each entry with a Gmail reference by its
    // reply-to address, each entry by its counterpart (both lowercased).
    static HistoryByPerson build(const std::vector<Activity>& history);
};
BRX_RECORD(HistoryByPerson::ReplyTo)
BRX_RECORD(HistoryByPerson)

} // namespace brx
