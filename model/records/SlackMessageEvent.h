#pragma once

// One message event from Slack: a new, edited or deleted message, as Slack's
// socket delivers it or as a history page holds it; and one frame of the
// socket read as what the socket must do with it.

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"

#include <QByteArrayView>
#include <QSet>
#include <QStringView>
#include <optional>

namespace brx {

// `channelType`: "im" and "mpim" for direct and group direct messages,
// "channel" when Slack did not say; `ts` and `threadTs`: Slack timestamps
// (seconds since 1970, as text); `deletedTs`, `editedTs` and `previousText`
// describe a deletion or an edit. Texts stay in Slack's markup.
struct SlackMessageEvent {
#define BRX_SLACKMESSAGEEVENT_FIELDS(F)                                                                      \
    F(QString, channel)                                                                                      \
    F(QString, channelType)                                                                                  \
    F(std::optional<QString>, user)                                                                          \
    F(QString, text)                                                                                         \
    F(QString, ts)                                                                                           \
    F(std::optional<QString>, threadTs)                                                                      \
    F(std::optional<QString>, subtype)                                                                       \
    F(std::optional<QString>, botId)                                                                         \
    F(std::optional<QString>, deletedTs)                                                                     \
    F(std::optional<QString>, editedTs)                                                                      \
    F(std::optional<QString>, userTeam)                                                                      \
    F(std::optional<QString>, parentUserId)                                                                  \
    F(std::optional<QString>, previousText)
    BRX_FIELDS(BRX_SLACKMESSAGEEVENT_FIELDS)

    // The message event of an Events API payload (the "payload" of an
    // "events_api" frame); none when the payload holds no message event.
    // Edits and edits that left a tombstone fold into the same record.
    static std::optional<SlackMessageEvent> parse(const JSONValue& payload);

    // One message of a history or replies answer, in `channel` of
    // `channelType`; none when it has no "ts".
    static std::optional<SlackMessageEvent> fromHistoryMessage(const JSONValue& message, const QString& channel,
                                                               const QString& channelType);

    // The thread the message belongs to: its thread's `ts`; a channel's
    // top-level message starts its own; a direct or group message that is no
    // reply has none.
    std::optional<QString> threadRoot() const;

    // A direct ("im") or group ("mpim") conversation rather than a channel.
    bool isDirect() const;
};
BRX_RECORD(SlackMessageEvent)

// The message subtypes still read as ordinary messages.
const QSet<QString>& slackKeptSubtypes();

// One frame of the Socket Mode connection.
struct SocketMessage {
    enum class Case {
        event,      // an envelope to acknowledge, with its message event if any
        disconnect, // Slack will end the connection
        hello,      // Slack greets a new connection
        other,      // anything else
    };
    Case kind = Case::other;
    QString envelopeId;                        // event
    std::optional<SlackMessageEvent> message;  // event
    QString reason;                            // disconnect

    // Never fails: a frame that cannot be read is `other`.
    static SocketMessage parse(QByteArrayView bytes);

    friend bool operator==(const SocketMessage&, const SocketMessage&) = default;
};

// A decimal number from outside, as Slack writes time stamps and headers
// write seconds: an optional "-", digits, optionally "." and digits, nothing
// else (no "nan", "inf", exponent, sign "+" or spaces); none when the text
// is not one or its value is not finite.
std::optional<double> slackDecimal(QStringView text);

// A Slack time stamp as a number for comparing; a text that does not read as
// a number counts as 0.
double slackTimeValue(QStringView ts);

} // namespace brx
