// The records the saved state and the settings embed: their JSON form, which
// keys they cannot do without, and the few that read leniently.

#include "model/records/AgentWork.h"
#include "model/records/HoldStillOut.h"
#include "foundation/JSONValue.h"
#include "model/records/SlackCatchUpWork.h"
#include "model/records/SlackQuestion.h"
#include "model/records/Learned.h"
#include "model/records/LeftOut.h"
#include "model/records/MeetingFindings.h"
#include "model/records/ThreadBrief.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace brx {

namespace {

// One record type, with a text in which every field is present (in
// declaration order) and the keys a text must hold.
struct RecordCase {
    const char* name;
    // Compared with the encoder's output character by character, so key order, number format and
    // the lack of spaces all matter. Optional fields need values that differ from their defaults,
    // or leaving them out would change nothing.
    std::string full;
    std::set<QString> required;
    // Taken from the record type itself. A field added to the type but not to `full` makes the
    // counts differ, so the text cannot fall behind unnoticed.
    int fieldCount;
    // Decodes a text: the error message, or none when it decodes.
    std::function<std::optional<std::string>(const QByteArray&)> error;
    // Decodes a text and writes it again.
    std::function<std::string(const QByteArray&)> rewritten;
    // Whether two texts decode to equal values with equal hashes.
    std::function<bool(const QByteArray&, const QByteArray&)> same;
};

// Hides the record type behind three functions on plain text, so that cases for different types
// fit in one vector. T needs a kFieldCount, JSON decoding and encoding, equality and a hash.
template <class T>
RecordCase recordCase(const char* name, std::string full, std::initializer_list<const char*> required) {
    // The three functions start empty and are filled in below, where T is still known.
    RecordCase c{name, std::move(full), {}, T::kFieldCount, {}, {}, {}};
    for (const char* k : required)
        c.required.insert(QString::fromLatin1(k));
    c.error = [](const QByteArray& text) -> std::optional<std::string> {
        auto v = decodeJson<T>(text);
        if (v)
            return std::nullopt;
        return v.error().message().toStdString();
    };
    c.rewritten = [](const QByteArray& text) {
        auto v = decodeJson<T>(text);
        // A failure is returned as text rather than thrown. It cannot equal the expected JSON, so
        // the comparison fails and prints the reason.
        if (!v)
            return "decode failed: " + v.error().message().toStdString();
        auto out = encodeJson(*v);
        return out ? out->toStdString() : "encode failed: " + out.error().message.toStdString();
    };
    c.same = [](const QByteArray& a, const QByteArray& b) {
        auto x = decodeJson<T>(a);
        auto y = decodeJson<T>(b);
        // False as well when either text fails to decode, so two broken texts do not count as the
        // same. A test that expects false must check separately that both decode.
        return x && y && *x == *y && hashOf(*x) == hashOf(*y);
    };
    return c;
}

// Used for the ThreadFile case and again inside ThreadBrief. The times here and below end in .5,
// .25 or .75, which a double holds exactly, so they can be written back without rounding.
const std::string kThreadFile =
    R"({"id":"m1/Budget.xlsx","name":"Budget.xlsx","mimeType":"application/)"
    R"(vnd.ms-excel","link":"https://docs.google.com/spreadsheets/d/abcdefghijk/edit",)"
    R"("messageId":"m1","from":"You","at":700000000.5})";
const std::string kCatchUpThread =
    R"({"ts":"1700000000.000200","cursor":"c2","done":true,"waiting":true,"after":700000100.5})";
// Nests the thread text above and is itself nested in the SlackCatchUpWork case. It must stay
// below kCatchUpThread, because constants in one file are initialised in the order they are
// defined.
const std::string kConversation =
    R"({"id":"C1","isDirect":true,"user":"U2","extShared":true,"updated":700000000.5,"cursor":"c1",)"
    R"("latest":"1700000000.000900","historyDone":true,"headOldest":700000000.75,"backlogCursor":"bc",)"
    R"("backlogLatest":"1700000000.000100","backlogPending":true,"threads":[)" +
    kCatchUpThread + R"(],"unreadable":true})";

// The tests on full texts and on required keys run over this whole list, so a new record type gets
// both by adding one case with all its fields and its required keys.
std::vector<RecordCase> records() {
    return {
        recordCase<Learned>("Learned",
                            R"({"person":"org:acme.com","name":"Acme","kind":"closer","at":700000000.5})",
                            {"person", "name", "kind", "at"}),
        recordCase<LeftOut>(
            "LeftOut",
            R"({"id":"slack:C1:1.2","threadId":"slack:C1:1.2","account":"slack","from":"Mara","email":"mara@x.com",)"
            R"("subject":"Lunch?","at":700000000.25,"reason":"noReply","detail":"#general",)"
            R"("slack":{"channel":"C1","ts":"1.2","place":"#general"},"text":"Lunch? Anyone",)"
            R"("slackChannelType":"channel"})",
            {"id", "threadId", "account", "from", "email", "subject", "at", "reason"}),
        recordCase<ThreadFile>("ThreadFile", kThreadFile,
                               {"id", "name", "mimeType", "messageId", "from", "at"}),
        recordCase<ThreadBrief>("ThreadBrief",
                                R"({"messageId":"m2","messages":4,"files":[)" + kThreadFile +
                                    R"(],"facts":["Budget approved at 40k","Still open: venue"]})",
                                {"messageId", "messages", "files"}),
        recordCase<ThreadBriefs>(
            "ThreadBriefs",
            R"({"briefs":{"gmail:t1":{"messageId":"m2","messages":4,"files":[],"facts":[]}},"day":738000,"written":3})",
            {"briefs", "day", "written"}),
        recordCase<MeetingFindings::Outcome>("MeetingFindings.Outcome",
                                             R"({"person":"Mara","what":"Ship Friday"})", {"person", "what"}),
        recordCase<MeetingFindings>(
            "MeetingFindings",
            R"({"title":"Planning","start":700000000.5,"end":700003600.5,"attendees":["a@x.com","b@y.com"],)"
            R"("settled":[{"person":"Mara","what":"Ship Friday"}]})",
            {"title", "start", "end", "attendees", "settled"}),
        recordCase<SlackQuestion>(
            "SlackQuestion",
            R"({"channel":"D1","ts":"1700000000.000100","text":"Can you send the deck?","askedAt":700000000.5,)"
            R"("partner":"U2","checkedAt":700000100.5,"thread":"1700000000.000050","place":"#design"})",
            {"channel", "ts", "text", "askedAt"}),
        recordCase<SlackCatchUpThread>("SlackCatchUpThread", kCatchUpThread, {"ts", "done", "waiting"}),
        recordCase<SlackCatchUpConversation>("SlackCatchUpConversation", kConversation, {"id", "isDirect"}),
        recordCase<SlackCatchUpWork>(
            "SlackCatchUpWork",
            R"({"since":700000000.5,"through":700172800.5,"directCursor":"dc","directsListed":true,)"
            R"("channelCursor":"cc","channelsListed":true,"conversations":[)" +
                kConversation + R"(],"rereadAfter":700100000.5})",
            {"since", "through"}),
        recordCase<HoldStillOut>(
            "HoldStillOut",
            R"({"eventID":"ev1","account":"me@x.com","tries":3,"title":"Hold: call","end":700003600.5,)"
            R"("gaveUpAt":700100000.5})",
            {"eventID", "account", "tries"}),
        recordCase<AgentWork>(
            "AgentWork",
            R"({"source":"claudeCode","project":"brenvix","since":700000000.5,"heardAt":700000060.5})",
            {"source", "project", "since", "heardAt"}),
        recordCase<AgentRelay>(
            "AgentRelay",
            R"({"channel":"D0","ts":"1.3","questions":[{"question":"Which?","options":[{"label":"A"}],)"
            R"("multiSelect":false}],"nextPrompt":true,"askedAt":700000000.5,"settled":"Allowed","toldSettled":true})",
            {"channel", "ts", "nextPrompt", "askedAt", "toldSettled"}),
    };
}

// The text of an object with one member removed, or set to null.
QByteArray withMember(const JSONValue& object, const QString& key, std::optional<JSONValue> value) {
    // Copies every member except `key`, keeping their order. A replacement is added at the end, so
    // the result suits decoding by key but not a comparison of texts.
    std::vector<JSONValue::Member> members;
    for (const auto& m : *object.asObject())
        if (m.first != key)
            members.push_back(m);
    // None and a JSON null are different here: std::nullopt leaves the key out, while
    // JSONValue::null() writes the key with the value null.
    if (value)
        members.emplace_back(key, *value);
    return JSONValue::object(std::move(members)).toJson();
}

TEST(SavedRecords, FullyPopulatedRecordsWriteBackTheSameText) {
    for (const RecordCase& c : records()) {
        SCOPED_TRACE(c.name);
        const QByteArray full = QByteArray::fromStdString(c.full);
        // Parsed without the record type, so that the members of the text itself can be counted.
        // Keys that a record ignores would be counted too.
        const auto object = JSONValue::parse(full);
        ASSERT_TRUE(object);
        ASSERT_NE(object->asObject(), nullptr);
        // Counts top-level members only; nested records such as ThreadFile have their own case in
        // the list.
        EXPECT_EQ(int(object->asObject()->size()), c.fieldCount); // every field is in the text
        EXPECT_EQ(c.rewritten(full), c.full);
        // Equal text alone would not show that equality and hash agree, so the value decoded from
        // the rewritten text is compared with the first one.
        EXPECT_TRUE(c.same(full, QByteArray::fromStdString(c.rewritten(full))));
    }
}

TEST(SavedRecords, RequiredKeysFailWhenMissingOrNullAndTheOthersMayBeLeftOut) {
    for (const RecordCase& c : records()) {
        SCOPED_TRACE(c.name);
        const QByteArray full = QByteArray::fromStdString(c.full);
        const JSONValue object = *JSONValue::parse(full);
        std::set<QString> keys;
        // Takes the keys from the text instead of a list, so each field of each record is tried
        // once as missing and once as null.
        for (const auto& [key, value] : *object.asObject()) {
            keys.insert(key);
            const std::string k = key.toStdString();
            const QByteArray missing = withMember(object, key, std::nullopt);
            const QByteArray null = withMember(object, key, JSONValue::null());
            if (c.required.contains(key)) {
                // The message starts with the key, as in "person: missing", and a null adds
                // "(null)" so that the two causes can be told apart.
                EXPECT_EQ(c.error(missing), k + ": missing");
                EXPECT_EQ(c.error(null), k + ": missing (null)");
            } else {
                // Checked before the comparison below, which would also pass if the shortened text
                // failed to decode.
                EXPECT_EQ(c.error(missing), std::nullopt) << k;
                // Leaving the key out must change the value, which shows that the field is really
                // read and compared. This is why directsListed is true in its full text: its
                // default is false, and the two would otherwise be equal.
                EXPECT_FALSE(c.same(missing, full)) << k << " left out still gives the same value";
                EXPECT_TRUE(c.same(null, missing)) << k << ": null reads differently from a missing key";
            }
        }
        // The loop above goes by the keys in the text, so a required key that is misspelled or
        // absent there would go untested without this check.
        for (const QString& key : c.required)
            EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    }
}

TEST(SavedRecords, ANestedRecordsFailureNamesItsPath) {
    struct Case {
        std::function<std::optional<std::string>(const QByteArray&)> error;
        const char* json;
        const char* message;
    };
    // Only the decoder is wanted from these cases, so the text and the required keys stay empty.
    const auto briefs = recordCase<ThreadBriefs>("", "", {}).error;
    const auto work = recordCase<SlackCatchUpWork>("", "", {}).error;
    const auto findings = recordCase<MeetingFindings>("", "", {}).error;
    const auto relay = recordCase<AgentRelay>("", "", {}).error;
    // The path joins object keys with dots and gives list positions in brackets, counted from 0.
    // In the first case the file has an id only, and of its several absent keys the message names
    // just `name`.
    const Case cases[] = {
        {briefs,
         R"({"briefs":{"gmail:t1":{"messageId":"m","messages":1,"files":[{"id":"x"}]}},"day":0,"written":0})",
         "briefs.gmail:t1.files[0].name: missing"},
        {briefs, R"({"briefs":{"gmail:t1":{"messageId":"m","messages":1.5,"files":[]}},"day":0,"written":0})",
         "briefs.gmail:t1.messages: expected a whole number"},
        {work,
         R"({"since":1.5,"through":2.5,"conversations":[{"id":"C1","isDirect":true,"threads":[{"ts":"1.0","done":true}]}]})",
         "conversations[0].threads[0].waiting: missing"},
        {work, R"({"since":1.5,"through":2.5,"conversations":[{"isDirect":true}]})",
         "conversations[0].id: missing"},
        {findings, R"({"title":"t","start":1.5,"end":2.5,"attendees":[],"settled":[{"person":"p"}]})",
         "settled[0].what: missing"},
        {relay,
         R"({"channel":"D","ts":"1","questions":[{"options":[],"multiSelect":false}],"nextPrompt":false,)"
         R"("askedAt":1.5,"toldSettled":false})",
         "questions[0].question: missing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error(QByteArray(c.json)), c.message) << c.json;
}

TEST(SavedRecords, AnUnknownLeftOutReasonReadsAsAutomated) {
    // `reason` is pasted in as raw JSON, so callers bring their own quotes. That lets the same
    // helper produce text, a number or null.
    const auto text = [](const char* reason) {
        return QByteArray(
                   R"({"id":"m1","threadId":"t1","account":"me@x.com","from":"Ann","email":"ann@x.com",)"
                   R"("subject":"Hi","at":700000000.5,"reason":)") +
               reason + "}";
    };
    struct Case {
        const char* raw;
        LeftOut::Reason reason;
    };
    // The match is exact: "NoReply" with a capital N is as unknown as "spam", and both become
    // automated, as does the empty text.
    const Case cases[] = {
        {R"("automated")", LeftOut::Reason::automated}, {R"("bulk")", LeftOut::Reason::bulk},
        {R"("noReply")", LeftOut::Reason::noReply},     {R"("muted")", LeftOut::Reason::muted},
        {R"("spam")", LeftOut::Reason::automated},      {R"("NoReply")", LeftOut::Reason::automated},
        {R"("")", LeftOut::Reason::automated},
    };
    for (const Case& c : cases) {
        const auto v = decodeJson<LeftOut>(text(c.raw));
        // Stops before the value is read, since `v` holds no record after a failure. The error
        // message is only built in that case.
        ASSERT_TRUE(v) << c.raw << ": " << v.error().message().toStdString();
        EXPECT_EQ(v->reason, c.reason) << c.raw;
        EXPECT_EQ(v->subject, QStringLiteral("Hi")); // the rest of the record is read as usual
    }
    const auto unknown = decodeJson<LeftOut>(text(R"("spam")"));
    // The unknown word is not kept: a record read with "spam" is written back with "automated", so
    // saving it loses the original reason.
    EXPECT_NE(encodeJson(*unknown)->indexOf(R"("reason":"automated")"), -1);

    // Only the text is forgiven: another type or a missing reason still fails the record.
    EXPECT_EQ(decodeJson<LeftOut>(text("3")).error().message(),
              QStringLiteral("reason: expected text, found a number"));
    // A null counts as a missing required key and does not fall back to automated.
    EXPECT_EQ(decodeJson<LeftOut>(text("null")).error().message(), QStringLiteral("reason: missing (null)"));
}

TEST(SavedRecords, CatchUpKeysLeftOutTakeTheirStartingValues) {
    // Holds only the two required keys, so everything checked below comes from the record's own
    // defaults.
    const auto conversation = decodeJson<SlackCatchUpConversation>(R"({"id":"C1","isDirect":false})");
    ASSERT_TRUE(conversation) << conversation.error().message().toStdString();
    EXPECT_EQ(conversation->updated, Timestamp{-63114076800.0}); // the distant past
    EXPECT_FALSE(conversation->extShared || conversation->historyDone || conversation->backlogPending ||
                 conversation->unreadable);
    EXPECT_TRUE(conversation->threads.empty());
    // These have no default value, only the state of not being set, which is also how they are
    // left out of the text below.
    EXPECT_FALSE(conversation->user || conversation->cursor || conversation->headOldest);
    // Flags, lists and `updated` are written even at their defaults, while unset optional fields
    // are omitted. Two keys thus go in and eight come out, and the other six of the full
    // conversation are absent.
    EXPECT_EQ(encodeJson(*conversation)->toStdString(),
              R"({"id":"C1","isDirect":false,"extShared":false,"updated":-63114076800,"historyDone":false,)"
              R"("backlogPending":false,"threads":[],"unreadable":false})");

    // The same rule one level up: both flags and the empty list are written, while the two cursors
    // and rereadAfter stay out of the text.
    const auto work = decodeJson<SlackCatchUpWork>(R"({"since":700000000.5,"through":700000001.5})");
    ASSERT_TRUE(work) << work.error().message().toStdString();
    EXPECT_FALSE(work->directsListed || work->channelsListed);
    EXPECT_TRUE(work->conversations.empty());
    EXPECT_EQ(encodeJson(*work)->toStdString(),
              R"({"since":700000000.5,"through":700000001.5,"directsListed":false,"channelsListed":false,)"
              R"("conversations":[]})");

    // A key that may be left out must still have the right type when present.
    EXPECT_EQ(decodeJson<SlackCatchUpWork>(R"({"since":1.5,"through":2.5,"directsListed":"yes"})")
                  .error()
                  .message(),
              QStringLiteral("directsListed: expected true/false, found text"));
}

} // namespace

} // namespace brx
