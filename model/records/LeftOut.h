#pragma once

// One mail or Slack message kept off the list, with the reason it was.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "model/MailRefs.h"

#include <optional>

namespace brx {

struct LeftOut {
    // Stored as its text. A text this build does not know reads as automated,
    // so one record from another version never costs the whole list.
    enum class Reason { automated, bulk, noReply, muted };

#define BRX_LEFTOUT_FIELDS(F)                                                                                \
    F(QString, id)                                                                                           \
    F(QString, threadId)                                                                                     \
    F(QString, account)                                                                                      \
    F(QString, from)                                                                                         \
    F(QString, email)                                                                                        \
    F(QString, subject)                                                                                      \
    F(Timestamp, at)                                                                                         \
    F(LeftOut::Reason, reason)                                                                               \
    F(std::optional<QString>, detail)                                                                        \
    F(std::optional<SlackRef>, slack)                                                                        \
    F(std::optional<QString>, text)                                                                          \
    F(std::optional<QString>, slackChannelType)
    BRX_FIELDS(BRX_LEFTOUT_FIELDS)

    // A Slack message rather than a mail.
    bool isSlack() const { return slack.has_value(); }
    // The phrase kept for the keyword the mail reader gives for the rule
    // that set a mail aside ("unsubscribe footer" -> "ends with an
    // unsubscribe link"); a keyword without a phrase is kept as it is.
    static QString detailPhrase(const QString& keyword);
};

// Where a reason's entries stand among the others (didn't need a reply
// first, muted last), their group heading and the word that counts them.
int leftOutReasonRank(LeftOut::Reason reason);
QString leftOutReasonHeading(LeftOut::Reason reason);
QString leftOutReasonWord(LeftOut::Reason reason);
BRX_RECORD(LeftOut)

BRX_ENUM(LeftOut::Reason, "automated", "bulk", "noReply", "muted")

} // namespace brx
