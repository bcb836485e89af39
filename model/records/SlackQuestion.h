#pragma once

// A question the user asked in Slack and waits on an answer to.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>

#include <optional>

namespace brx {

// `partner`: the Slack user asked, once known; `checkedAt`: when the
// follow-up pass last read Slack for it; `thread`: absent for a question in a
// direct conversation; `place`: words for where it was asked.
struct SlackQuestion {
#define BRX_SLACKQUESTION_FIELDS(F)                                                                          \
    F(QString, channel)                                                                                      \
    F(QString, ts)                                                                                           \
    F(QString, text)                                                                                         \
    F(Timestamp, askedAt)                                                                                    \
    F(std::optional<QString>, partner)                                                                       \
    F(std::optional<Timestamp>, checkedAt)                                                                   \
    F(std::optional<QString>, thread)                                                                        \
    F(std::optional<QString>, place)
    BRX_FIELDS(BRX_SLACKQUESTION_FIELDS)

    // Where the question is kept: its channel, and ":" + its thread when it
    // has one.
    QString key() const;
    // The id of the follow-up card of a question asked in `channel`, in
    // `thread` when it was asked in one: "slack:followup:" + channel, then
    // ":" + thread.
    static QString followUpID(const QString& channel, const std::optional<QString>& thread);
    // The id of this question's follow-up card.
    QString followUpID() const { return followUpID(channel, thread); }
};
BRX_RECORD(SlackQuestion)

} // namespace brx
