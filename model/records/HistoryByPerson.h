#pragma once

// An index of the activity history by person, so that building many person
// ledgers in a row does not scan the whole history each time. A cache of the
// model: never saved.

#include "foundation/Codec.h"

#include <QByteArray>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx {

struct Activity;
struct Person;

struct HistoryByPerson {
    // One history entry that carries a Gmail reference: its position in the
    // history, its Gmail reply-to address folded, and that address's UTF-8
    // bytes when they are plain (hasPlainBytes).
    struct ReplyTo {
        qint64 entry = 0;
        QString text;
        std::optional<QByteArray> bytes;
        bool operator==(const ReplyTo&) const = default;
    };

    // Positions of entries in the history, ascending.
    using Positions = std::vector<qint64>;

    std::vector<ReplyTo> replyTos;
    // The folded counterpart of each entry to the positions of its entries.
    TextMap<Positions> byName;
    // The number of entries and the history's change count it was built
    // from; an index is good only while both still hold.
    qint64 count = 0;
    qint64 generation = 0;
    bool operator==(const HistoryByPerson&) const = default;

    // The index of a whole history (oldest entry first, as the model keeps
    // it) at the history's change count `generation`.
    static HistoryByPerson build(const std::vector<Activity>& history, qint64 generation);

    // True when no UTF-8 byte of the text is 0x80 or above and none is a
    // carriage return: for such texts a byte search finds what a text
    // search finds.
    static bool hasPlainBytes(QStringView text);

    // The positions of the entries whose reply-to address holds `text`, in
    // history order.
    Positions entriesContaining(const QString& text) const;

    // The positions of the newest entries with the person, at most `limit`,
    // newest first (descending): for a company those whose reply-to holds
    // "@" and the domain; for a person those under the folded name and those
    // whose reply-to holds the address, each once.
    Positions recentEntries(const Person& person, qint64 limit) const;
};

} // namespace brx
