/*
 * Checks how JSON from Slack becomes records: socket frames, the message events inside them,
 * messages from a channel's history, and the decimal text Slack uses for times. Socket events are
 * tested through the whole frame parser, with eventOf wrapping a bare event in an envelope first,
 * while history messages go straight to their own reader. Edits and deletions arrive as nested
 * messages and are expected to come out flattened into one record. Malformed input is expected to
 * give an absent value or a harmless kind.
 */
#include "model/records/SlackMessageEvent.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

// Wraps the text in an optional, so that comparing with an optional field tells an absent value
// from an empty one.
std::optional<QString> q(const char* s) { return QString::fromUtf8(s); }

SocketMessage parse(const char* frame) { return SocketMessage::parse(QByteArray(frame)); }

// The message event of an events_api frame around `event`.
std::optional<SlackMessageEvent> eventOf(const QByteArray& event) {
    // The envelope id is needed: an events_api frame without one reads as other and its message is
    // dropped.
    const SocketMessage m = SocketMessage::parse(R"({"type":"events_api","envelope_id":"E1","payload":{"event":)" +
                                                 event + "}}");
    // An EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    EXPECT_EQ(m.kind, SocketMessage::Case::event);
    return m.message;
}

TEST(SocketMessageTest, FramesReadAsWhatTheSocketMustDo) {
    struct Case {
        const char* label;
        const char* frame;
        // An envelope id makes a frame an event even when its type is unknown or missing, since
        // Slack expects each envelope to be acknowledged. Without one, such a frame is other.
        SocketMessage::Case kind;
        // Empty when there is no usable id. An id that is a number counts as none, so that frame
        // reads as other.
        const char* envelope;
        const char* reason;
        // True only for a message event whose ts is text. A numeric ts loses the message, but the
        // frame stays an event with its envelope id E6.
        bool message;
    };
    const Case cases[] = {
        {"hello", R"({"type":"hello","num_connections":1})", SocketMessage::Case::hello, "", "", false},
        {"disconnect", R"({"type":"disconnect","reason":"refresh_requested"})", SocketMessage::Case::disconnect, "",
         "refresh_requested", false},
        {"disconnect without reason", R"({"type":"disconnect"})", SocketMessage::Case::disconnect, "", "", false},
        {"not json", "hello there", SocketMessage::Case::other, "", "", false},
        {"empty", "", SocketMessage::Case::other, "", "", false},
        {"json array", "[1,2]", SocketMessage::Case::other, "", "", false},
        {"unknown without envelope", R"({"type":"slash_commands"})", SocketMessage::Case::other, "", "", false},
        {"unknown with envelope", R"({"type":"interactive","envelope_id":"E2"})", SocketMessage::Case::event, "E2",
         "", false},
        {"no type with envelope", R"({"envelope_id":"E3"})", SocketMessage::Case::event, "E3", "", false},
        {"events_api without envelope",
         R"({"type":"events_api","payload":{"event":{"type":"message","channel":"C1","ts":"1.0"}}})",
         SocketMessage::Case::other, "", "", false},
        {"envelope id a number", R"({"type":"events_api","envelope_id":1e400})", SocketMessage::Case::other, "", "",
         false},
        {"not a message", R"({"type":"events_api","envelope_id":"E4","payload":{"event":{"type":"reaction_added"}}})",
         SocketMessage::Case::event, "E4", "", false},
        {"message", R"({"type":"events_api","envelope_id":"E5","payload":{"event":{"type":"message","channel":"C1","ts":"1.0"}}})",
         SocketMessage::Case::event, "E5", "", true},
        {"message without ts", R"({"type":"events_api","envelope_id":"E6","payload":{"event":{"type":"message","channel":"C1","ts":1}}})",
         SocketMessage::Case::event, "E6", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SocketMessage m = parse(c.frame);
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.envelopeId, QString::fromUtf8(c.envelope));
        EXPECT_EQ(m.reason, QString::fromUtf8(c.reason));
        EXPECT_EQ(m.message.has_value(), c.message);
    }
}

TEST(SlackMessageEventTest, APlainMessageTakesItsOwnMembers) {
    const auto e = eventOf(R"({"type":"message","channel":"D1","channel_type":"im","user":"U1","text":"hi <@U2>",
        "ts":"1712000000.000100","thread_ts":"1712000000.000001","bot_id":7,"user_team":"T1",
        "parent_user_id":"U3","subtype":"file_share"})");
    ASSERT_TRUE(e);
    // Compared as a whole record, so a field not set below must come out at its default.
    SlackMessageEvent expected;
    expected.channel = "D1";
    expected.channelType = "im";
    expected.user = q("U1");
    expected.text = "hi <@U2>";
    expected.ts = "1712000000.000100";
    expected.threadTs = q("1712000000.000001");
    expected.subtype = q("file_share");
    expected.userTeam = q("T1");
    expected.parentUserId = q("U3");
    EXPECT_EQ(*e, expected); // a bot id that is no text is absent

    const auto bare = eventOf(R"({"type":"message","channel":"C1","ts":"5.0"})");
    // A missing channel_type reads as an ordinary channel, and missing text as empty instead of
    // absent.
    EXPECT_EQ(bare->channelType, "channel");
    EXPECT_EQ(bare->text, "");
    EXPECT_EQ(bare->user, std::nullopt);
}

TEST(SlackMessageEventTest, EditsAndTombstonesFoldIntoOneRecord) {
    // The outer event has its own time, 9.0; the message that was edited has 8.0. User, thread,
    // bot and team stand only in the inner message.
    const auto edit = eventOf(R"({"type":"message","subtype":"message_changed","channel":"C1","ts":"9.0",
        "message":{"user":"U1","text":"new","ts":"8.0","thread_ts":"7.0","bot_id":"B1","user_team":"T1"},
        "previous_message":{"text":"old","ts":"8.0"}})");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text, "new");
    EXPECT_EQ(edit->previousText, q("old"));
    // Names the edited message by the inner time, while ts keeps the time of the change event
    // itself.
    EXPECT_EQ(edit->editedTs, q("8.0"));
    EXPECT_EQ(edit->ts, "9.0");
    EXPECT_EQ(edit->subtype, q("message_changed"));
    EXPECT_EQ(edit->user, q("U1"));
    EXPECT_EQ(edit->threadTs, q("7.0"));
    EXPECT_EQ(edit->botId, q("B1"));
    EXPECT_EQ(edit->userTeam, q("T1"));
    EXPECT_EQ(edit->deletedTs, std::nullopt);

    // Slack can report a deletion as a change whose new message is a tombstone. The inner subtype
    // decides, not the outer one.
    const auto tombstone = eventOf(R"({"type":"message","subtype":"message_changed","channel":"C1","ts":"9.0",
        "message":{"subtype":"tombstone","user":"U1","text":"This message was deleted.","ts":"8.0","thread_ts":"7.0"},
        "previous_message":{"text":"old"}})");
    ASSERT_TRUE(tombstone);
    // Rewritten to the subtype of a real deletion, with the inner time 8.0 as the deleted message,
    // so both forms can be handled alike.
    EXPECT_EQ(tombstone->subtype, q("message_deleted"));
    EXPECT_EQ(tombstone->deletedTs, q("8.0"));
    EXPECT_EQ(tombstone->text, "This message was deleted.");
    EXPECT_EQ(tombstone->editedTs, std::nullopt);
    // The old text, the user and the thread are dropped for a tombstone although the frame has
    // them.
    EXPECT_EQ(tombstone->previousText, std::nullopt);
    EXPECT_EQ(tombstone->user, std::nullopt);
    EXPECT_EQ(tombstone->threadTs, std::nullopt);

    const auto deleted =
        eventOf(R"({"type":"message","subtype":"message_deleted","channel":"C1","ts":"9.0","deleted_ts":"8.0"})");
    EXPECT_EQ(deleted->deletedTs, q("8.0"));

    // A change without its message is a plain event.
    const auto changed = eventOf(R"({"type":"message","subtype":"message_changed","channel":"C1","ts":"9.0","text":"t"})");
    EXPECT_EQ(changed->text, "t");
    EXPECT_EQ(changed->editedTs, std::nullopt);
}

TEST(SlackMessageEventTest, HistoryMessagesAndThreadRoots) {
    // History messages don't name their channel, so the caller passes it in along with the
    // channel's type.
    const auto message = [](const char* json, const char* type = "channel") {
        return SlackMessageEvent::fromHistoryMessage(*JSONValue::parse(json), QStringLiteral("C1"),
                                                     QString::fromUtf8(type));
    };
    EXPECT_EQ(message(R"({"text":"no ts"})"), std::nullopt);
    // thread_ts equal to ts marks a thread's first message. It gets no threadTs, yet in a channel
    // its root is its own time, 5.0.
    const auto parent = message(R"({"ts":"5.0","thread_ts":"5.0","user":"U1","subtype":"thread_broadcast"})");
    EXPECT_EQ(parent->threadTs, std::nullopt);
    EXPECT_EQ(parent->subtype, q("thread_broadcast"));
    EXPECT_EQ(parent->threadRoot(), q("5.0"));
    const auto reply = message(R"({"ts":"6.0","thread_ts":"5.0"})", "im");
    EXPECT_EQ(reply->threadRoot(), q("5.0"));
    // In direct and group messages a message outside a thread has no root, unlike one in a
    // channel.
    EXPECT_EQ(message(R"({"ts":"6.0"})", "im")->threadRoot(), std::nullopt);
    EXPECT_EQ(message(R"({"ts":"6.0"})", "mpim")->threadRoot(), std::nullopt);
    EXPECT_TRUE(slackKeptSubtypes().contains("file_share"));
    EXPECT_FALSE(slackKeptSubtypes().contains("bot_message"));
}

TEST(SlackNumbersTest, OnlyPlainDecimalsReadAsNumbers) {
    EXPECT_EQ(slackDecimal(u"1712000000.000100"), 1712000000.0001);
    EXPECT_EQ(slackDecimal(u"2"), 2.0);
    EXPECT_EQ(slackDecimal(u"-3.5"), -3.5);
    // Refused are words, exponents, a plus sign, spaces, a point without digits on both sides, hex
    // and digits outside ASCII. Several of these would pass a general number parser.
    for (const char16_t* bad : {u"", u"nan", u"NaN", u"inf", u"-inf", u"1e3", u"+2", u" 2", u"2 ", u"1.", u".5",
                                u"-", u"1.2.3", u"0x10", u"١٢"})
        EXPECT_EQ(slackDecimal(bad), std::nullopt) << QString::fromUtf16(bad).toStdString();
    // 400 nines are well formed but too large for a double, whose limit is near 1.8e308, so the
    // result is absent and not infinity.
    EXPECT_EQ(slackDecimal(QString(400, u'9')), std::nullopt);
    // Unreadable times count as 0, which sorts them before real ones and keeps NaN out of
    // comparisons.
    EXPECT_EQ(slackTimeValue(u"nan"), 0);
    // Neighbouring stamps differ by a microsecond. Doubles of this size are about 0.24
    // microseconds apart, so the order survives the conversion.
    EXPECT_LT(slackTimeValue(u"1712000000.000100"), slackTimeValue(u"1712000000.000101"));
}

} // namespace
} // namespace brx
