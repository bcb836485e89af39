#pragma once

// What is kept about the mail thread behind an open Gmail reply entry: its
// size, the files shared in it and the key facts written about it.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"

#include <optional>
#include <vector>

namespace brx {

// One file of a thread: an attachment (no link) or a linked Google file.
struct ThreadFile {
#define BRX_THREADFILE_FIELDS(F)                                                                             \
    F(QString, id)                                                                                           \
    F(QString, name)                                                                                         \
    F(QString, mimeType)                                                                                     \
    F(std::optional<Url>, link)                                                                              \
    F(QString, messageId)                                                                                    \
    F(QString, from)                                                                                         \
    F(Timestamp, at)
    BRX_FIELDS(BRX_THREADFILE_FIELDS)
};
BRX_RECORD(ThreadFile)

using ThreadFileList = std::vector<ThreadFile>;

// The brief of one entry's thread. It belongs to the entry only while
// `messageId` is the entry's current message; `facts` is absent when none
// were asked for or the request failed.
struct ThreadBrief {
#define BRX_THREADBRIEF_FIELDS(F)                                                                            \
    F(QString, messageId) F(qint64, messages) F(ThreadFileList, files) F(std::optional<TextList>, facts)
    BRX_FIELDS(BRX_THREADBRIEF_FIELDS)
};
BRX_RECORD(ThreadBrief)

// Every brief by entry id, with the day's count of requests for key facts.
struct ThreadBriefs {
#define BRX_THREADBRIEFS_FIELDS(F) F(TextMap<ThreadBrief>, briefs) F(qint64, day) F(qint64, written)
    BRX_FIELDS(BRX_THREADBRIEFS_FIELDS)
};
BRX_RECORD(ThreadBriefs)

} // namespace brx

namespace brx::triage {

// The words that carry a fact's meaning: lowercased runs of letters and
// digits of three or more characters, common short words left out.
TextSet factWords(const QString& text);

// Whether a fact says what `text` already says: after a leading label such
// as "Status:" or "Still open:", at least 70% of the words of the shorter of
// the two are in both. A fact or text without meaning words repeats nothing.
bool factRepeats(const QString& fact, const QString& text);

// The brief without the facts that repeat `text` (a brief without facts
// stays without); its message, count and files are kept.
ThreadBrief withoutFactsLike(const ThreadBrief& brief, const QString& text);

} // namespace brx::triage
