// Chat records: their JSON form, the scope and failure objects, the activity
// texts of tool calls and the reading of cited item keys.

#include "chat/ChatThread.h"
#include "chat/CitedItems.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace brx::chat_thread_records_test {

using chat::ChatFailure;
using chat::ChatItemKey;

// Pins how a chat thread is written as JSON and read back, and the small parsers and labels around
// it. The record tests start from sampleThread, change one part and send it through
// encodeChatThread, decodeChatThread or both. withChange edits the encoded bytes instead, to
// produce input the encoder would not write. The remaining tests are tables for scope equality,
// tool labels, cited item keys and the links found in references.
const QString kThreadID = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
// Both ids are in upper case because that is how they come back from reading; in lower case the
// round trip would not compare equal.
const QString kMessageID = QStringLiteral("9A0C4F89-11D3-4F89-9A0C-0305E82C3301");

// The values here also serve as search text in withChange: changing the agent, the ids, the person
// or the message date means changing the cases of ThreadsThatDoNotRead too.
ChatThread sampleThread() {
    ChatThread thread;
    thread.id = kThreadID;
    thread.scope = ChatScope::ofPerson(QStringLiteral("dana@example.com"));
    thread.agent = ChatAgent::codex;
    thread.title = QStringLiteral("What do I owe Dana?");
    // The fractions used here, .25 and .5, are exact in binary, so times can be compared with ==
    // after the round trip.
    thread.createdAt = Timestamp{788000000.25};
    thread.updatedAt = Timestamp{788000060.5};
    ChatMessage answer;
    answer.id = kMessageID;
    answer.role = ChatMessage::Role::assistant;
    answer.text = QStringLiteral("The deck [[gmail:me@x.com:18c]]");
    answer.tools = {{QStringLiteral("t1"), QStringLiteral("search_context"), QStringLiteral("deck"),
                     ChatToolActivity::State::done}};
    answer.citedItemKeys = {QStringLiteral("gmail:me@x.com:18c")};
    // A whole number on purpose: it is written as 788000059, with no fraction, and the cases below
    // search for exactly that.
    answer.date = Timestamp{788000059};
    thread.messages = {answer};
    return thread;
}

// Text that isn't a JSON object gives an empty object, so a bad encoding shows up as failed value
// checks and not as a crash.
QJsonObject objectOf(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

TEST(ChatThreadRecords, RoundTripsEveryScopeAndFailure) {
    const std::vector<ChatScope> scopes = {ChatScope::ofDay(Timestamp{788000000.125}),
                                           ChatScope::ofPerson("p1"), ChatScope::ofMeeting("m1"),
                                           ChatScope::everything()};
    const std::vector<std::optional<ChatFailure>> failures = {
        std::nullopt,
        ChatFailure::notInstalled(ChatAgent::grok),
        ChatFailure::notSignedIn(ChatAgent::claudeCode),
        ChatFailure::brenvixUnreachable(ChatAgent::codex),
        ChatFailure::usageLimit(ChatAgent::antigravity),
        ChatFailure::timedOut(),
        ChatFailure::cancelled(),
        ChatFailure::agentError(ChatAgent::codex, QStringLiteral("exit 3: \"quoted\"")),
    };
    // Four scopes times eight failures, counting the absent one, make 32 threads. The quotes in
    // the last failure's text check the escaping as well.
    for (const ChatScope& scope : scopes)
        for (const auto& failure : failures) {
            ChatThread thread = sampleThread();
            thread.scope = scope;
            thread.messages[0].error = failure;
            const auto bytes = chat::encodeChatThread(thread);
            ASSERT_TRUE(bytes);
            const auto back = chat::decodeChatThread(*bytes);
            // The message is built only when the check fails, so error() is never asked of a good
            // result.
            ASSERT_TRUE(back) << back.error().toStdString() << " in " << bytes->toStdString();
            EXPECT_EQ(*back, thread) << bytes->toStdString();
        }
}

TEST(ChatThreadRecords, WrittenFormLeavesOutAbsentValues) {
    ChatThread thread = sampleThread();
    const QJsonObject plain = objectOf(*chat::encodeChatThread(thread));
    EXPECT_FALSE(plain.contains("sessionID"));
    EXPECT_FALSE(plain.value("messages").toArray().at(0).toObject().contains("error"));
    // A scope is an object whose single key names the kind, with the details below it. A kind
    // without details still gets an empty object, as with everything further down.
    EXPECT_EQ(plain.value("scope").toObject(), (QJsonObject{{"person", QJsonObject{{"id", "dana@example.com"}}}}));
    EXPECT_EQ(plain.value("agent").toString(), "codex");
    EXPECT_EQ(plain.value("updatedAt").toDouble(), 788000060.5);

    thread.scope = ChatScope::everything();
    thread.sessionID = QStringLiteral("s-1");
    thread.messages[0].error = ChatFailure::agentError(ChatAgent::grok, QStringLiteral("boom"));
    const QJsonObject full = objectOf(*chat::encodeChatThread(thread));
    EXPECT_EQ(full.value("sessionID").toString(), "s-1");
    EXPECT_EQ(full.value("scope").toObject(), (QJsonObject{{"everything", QJsonObject{}}}));
    // The two values of agentError have no names of their own and are stored by position: _0 is
    // the agent and _1 the text.
    EXPECT_EQ(full.value("messages").toArray().at(0).toObject().value("error").toObject(),
              (QJsonObject{{"agentError", QJsonObject{{"_0", "grok"}, {"_1", "boom"}}}}));
}

TEST(ChatThreadRecords, ReadsUuidsInAnyCaseAndWritesThemUpperCase) {
    ChatThread thread = sampleThread();
    thread.id = kThreadID.toLower();
    // The thread goes through both writing and reading, so this pins the outcome, lower case in
    // and upper case out, and not which of the two steps changes it.
    const auto back = chat::decodeChatThread(*chat::encodeChatThread(thread));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, kThreadID);
}

// A thread whose JSON differs from a good one in one place.
QByteArray withChange(const char* from, const char* to) {
    QByteArray json = *chat::encodeChatThread(sampleThread());
    // The search is byte for byte and takes the first match, so it relies on JSON without spaces
    // and on a key standing right where the case expects it.
    const qsizetype at = json.indexOf(from);
    // Must be an EXPECT: the ASSERT macros return without a value, which a function returning a
    // QByteArray can't do.
    EXPECT_GE(at, 0) << from;
    return json.replace(at, qsizetype(std::strlen(from)), to);
}

TEST(ChatThreadRecords, ThreadsThatDoNotRead) {
    struct Case {
        const char* what;
        QByteArray json;
        const char* error; // part of the error, or "" for a thread that reads
    };
    // For scopes only the known keys are counted. "later" beside "person" counts as one and reads,
    // "day" beside "person" counts as two, and {} as none; the last two give the same error. A
    // renamed key, as in "tidle", is reported as the missing one.
    const Case cases[] = {
        {"scope with a known and an unknown key", withChange("{\"person\":{", "{\"later\":1,\"person\":{"), ""},
        {"person payload with an unknown key", withChange("{\"id\":\"dana", "{\"x\":[1],\"id\":\"dana"), ""},
        {"scope with two known keys", withChange("{\"person\":{", "{\"day\":{\"_0\":1},\"person\":{"),
         "Invalid number of keys found, expected one."},
        {"empty scope", withChange("{\"person\":{\"id\":\"dana@example.com\"}}", "{}"),
         "Invalid number of keys found, expected one."},
        {"unknown agent", withChange("\"codex\"", "\"cursor\""), "unknown value"},
        {"malformed thread id", withChange("3F2504E0-4F89", "3F2504E0-XF89"), "not a UUID"},
        {"malformed message id", withChange("9A0C4F89-11D3", "9A0C4F89_11D3"), "not a UUID"},
        {"missing title", withChange("\"title\":", "\"tidle\":"), "missing"},
        {"date as text", withChange("\"date\":788000059", "\"date\":\"788000059\""), "date"},
        {"unknown tool state", withChange("\"done\"", "\"paused\""), "unknown value"},
        {"failure of two cases",
         withChange("\"date\":788000059", "\"date\":788000059,\"error\":{\"cancelled\":{},\"timedOut\":{}}"),
         "Invalid number of keys found, expected one."},
        {"agent error without its text",
         withChange("\"date\":788000059", "\"date\":788000059,\"error\":{\"agentError\":{\"_0\":\"codex\"}}"),
         "_1"},
    };
    for (const Case& c : cases) {
        const auto read = chat::decodeChatThread(c.json);
        if (!*c.error) {
            EXPECT_TRUE(read) << c.what << ": " << (read ? "" : read.error().toStdString());
        } else {
            // Stops here if the thread did read, because the next line needs an error to look at.
            ASSERT_FALSE(read) << c.what;
            // Looks for a part of the text only, so the wording around it may change.
            EXPECT_TRUE(read.error().contains(QLatin1String(c.error))) << c.what << ": " << read.error().toStdString();
        }
    }
}

TEST(ChatThreadRecords, ScopesAreEqualOnlyForTheSameInstant) {
    // One second apart is already another scope, even within a day. ofDay doesn't round, so
    // whoever looks up a day's chat must pass the very same instant.
    EXPECT_NE(ChatScope::ofDay(Timestamp{100}), ChatScope::ofDay(Timestamp{101}));
    // The same id under another kind is another scope.
    EXPECT_NE(ChatScope::ofPerson("a"), ChatScope::ofMeeting("a"));
    EXPECT_EQ(ChatScope::ofDay(Timestamp{100.5}), ChatScope::ofDay(Timestamp{100.5}));
    // Equal hashes would be legal, but this asks for the kind to be mixed in, so that a person and
    // a meeting with the same id don't collide.
    EXPECT_NE(std::hash<ChatScope>{}(ChatScope::ofPerson("a")), std::hash<ChatScope>{}(ChatScope::ofMeeting("a")));
}

TEST(ChatThreadRecords, ToolActivityLabels) {
    // Only search_context and get_context put the summary into their label; read_item, get_list
    // and set_label_colors are given one and ignore it. Names are matched with their case, so
    // "Search_context" gets the general "Using ..." text with the name as it came.
    const struct {
        const char* name;
        const char* summary;
        const char* label;
    } rows[] = {
        {"search_context", "", "Searching…"},
        {"search_context", "deck", "Searching for “deck”…"},
        {"get_context", "", "Looking them up…"},
        {"get_context", "Dana", "Looking up Dana…"},
        {"read_item", "gmail:1", "Reading…"},
        {"get_list", "x", "Reading your list…"},
        {"get_today", "", "Reading your day…"},
        {"get_label_colors", "", "Reading your label colors…"},
        {"set_label_colors", "soft", "Changing your label colors…"},
        {"Search_context", "deck", "Using Search_context…"},
        {"web_fetch", "", "Using web_fetch…"},
    };
    for (const auto& row : rows) {
        // Id and state are the same for all rows, leaving name and summary as the only things that
        // vary. The labels contain curly quotes and an ellipsis, hence fromUtf8.
        const ChatToolActivity activity{"t", QString::fromUtf8(row.name), QString::fromUtf8(row.summary),
                                        ChatToolActivity::State::running};
        EXPECT_EQ(activity.label(), QString::fromUtf8(row.label)) << row.name << " / " << row.summary;
    }
}

TEST(ChatThreadRecords, ItemKeys) {
    using S = ChatItemKey::Source;
    const struct {
        const char* key;
        // Absent for an unknown prefix, though the rest is still read: drive:doc1 has no source
        // but has the id doc1.
        std::optional<S> source;
        std::optional<QString> account;
        const char* id;
    } rows[] = {
        {"gmail:me@x.com:18c2f0a", S::email, "me@x.com", "18c2f0a"},
        {"GMAIL:18c2f0a", S::email, std::nullopt, "18c2f0a"},
        {"gcal:me@x.com:ev1", S::calendar, "me@x.com", "ev1"},
        {"cal:ev1", S::calendar, std::nullopt, "ev1"},
        {"slack:C1:1700000000.1", S::slack, std::nullopt, "C1:1700000000.1"},
        {"sf:006:x", S::salesforce, std::nullopt, "006:x"},
        {"card", S::card, std::nullopt, ""},
        {"meeting:m-1", S::meeting, std::nullopt, "m-1"},
        {"granola:g", S::granola, std::nullopt, "g"},
        {"hubspot:h", S::hubspot, std::nullopt, "h"},
        {"drive:doc1", std::nullopt, std::nullopt, "doc1"},
        {"", std::nullopt, std::nullopt, ""},
        {":gmail:x", S::email, std::nullopt, "x"},
    };
    for (const auto& row : rows) {
        const ChatItemKey key = ChatItemKey::parse(QString::fromUtf8(row.key));
        EXPECT_EQ(key.source, row.source) << row.key;
        EXPECT_EQ(key.account, row.account) << row.key;
        EXPECT_EQ(key.id, QString::fromUtf8(row.id)) << row.key;
        // sourceOf has to agree with parse on every key, including those without a source.
        EXPECT_EQ(ChatItemKey::sourceOf(QString::fromUtf8(row.key)), row.source) << row.key;
    }
}

TEST(ChatThreadRecords, LinksFromReferences) {
    const struct {
        // The raw strings need the delimiter j because alert(1)" contains the very characters that
        // would end a plain one.
        const char* ref;
        // Only http and https links count, in any case, and they come back unchanged. An unfit
        // value is passed over for the next key: the javascript permalink gives way to url. With
        // two fit ones, link wins over webLink although it is written second.
        std::optional<QString> link;
    } rows[] = {
        {R"j({"permalink":"javascript:alert(1)","url":"https://x.slack.com/a"})j", "https://x.slack.com/a"},
        {R"j({"webLink":"http://h/p","link":"https://first/"})j", "https://first/"},
        {R"j({"url":"file:///etc/passwd","htmlLink":"HTTPS://cal/e"})j", "HTTPS://cal/e"},
        {R"j({"url":42,"webLink":"notalink"})j", std::nullopt},
        {R"j(["https://x/"])j", std::nullopt},
        {"not json", std::nullopt},
    };
    // A number, text without a scheme, an array and text that isn't JSON all give no link rather
    // than an error.
    for (const auto& row : rows)
        EXPECT_EQ(ChatItemKey::linkFromRef(QString::fromUtf8(row.ref)), row.link) << row.ref;
}

} // namespace brx::chat_thread_records_test
