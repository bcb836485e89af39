// Chat failures: the sentence shown, the recognition of agents' failure
// texts (first group that matches wins) and the saved form.

#include "chat/ChatFailure.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace brx::chat_failure_test {

using namespace brx::chat;
using F = ChatFailure;

// Takes ChatFailure through its three forms: recognised from an agent's raw text, worded as a
// sentence, and saved as JSON. classify gives no value for text it doesn't know, and fromAgentText
// builds on that by wrapping such text in an agentError. The saved form must read back to an equal
// failure, while malformed JSON gives an error instead of a guess.
TEST(ChatFailureClassify, GroupsInOrderOnLowerCasedText) {
    struct Row {
        const char* text;
        std::optional<F> expected;
    };
    const ChatAgent a = ChatAgent::codex;
    // Two rows hold phrases of two groups. The one with the MCP server and a rate limit is an
    // unreachable search, and the one with a rate limit and a missing login is a usage limit, so
    // reordering the groups changes results. The app's name alone matches nothing.
    for (const Row& row : {
             Row{"Rate Limit exceeded", F::usageLimit(a)},
             Row{"INVALID API KEY", F::notSignedIn(a)},
             Row{"MCP server 'brenvix' failed: rate limit", F::brenvixUnreachable(a)},
             Row{"brenvix crashed", std::nullopt},
             Row{"rate limit hit; also not logged in", F::usageLimit(a)},
             Row{"Request failed (HTTP 429)", F::usageLimit(a)},
             Row{"Please run /login", F::notSignedIn(a)},
             Row{"  \n\t ", std::nullopt},
             Row{"something else broke", std::nullopt},
         })
        EXPECT_EQ(F::classify(QString::fromUtf8(row.text), a), row.expected) << row.text;
    // Blank text still has to give a failure, so "no answer" stands in for it. Other unknown text
    // is trimmed before it is kept.
    EXPECT_EQ(F::fromAgentText(u" \n ", a), F::agentError(a, "no answer"));
    EXPECT_EQ(F::fromAgentText(u"\n boom \n", a), F::agentError(a, "boom"));
    EXPECT_EQ(F::fromAgentText(u"quota used", a), F::usageLimit(a));
}

TEST(ChatFailureMessage, SentencesInThisSystemsWords) {
    struct Row {
        F failure;
        const char* sentence;
    };
    // The sign-in command differs by agent, hence a row for each of the four.
    for (const Row& row : {
             Row{F::notInstalled(ChatAgent::grok),
                 "Brenvix can't find Grok Build on this computer. Install it, or set where it is in Settings."},
             Row{F::notSignedIn(ChatAgent::claudeCode),
                 "Claude Code isn't signed in. Run claude in a terminal and sign in, then ask again."},
             Row{F::notSignedIn(ChatAgent::codex), "Codex isn't signed in. Run codex login in a terminal, then ask again."},
             Row{F::notSignedIn(ChatAgent::grok), "Grok Build isn't signed in. Run grok login in a terminal, then ask again."},
             Row{F::notSignedIn(ChatAgent::antigravity),
                 "Antigravity isn't signed in. Run agy in a terminal and sign in, then ask again."},
             Row{F::brenvixUnreachable(ChatAgent::codex), "Codex couldn't reach Brenvix's search. Ask again in a moment."},
             Row{F::usageLimit(ChatAgent::antigravity), "Antigravity has reached its usage limit. Ask again once it resets."},
             Row{F::agentError(ChatAgent::codex, "\n\n  it broke \n"), "Codex stopped with an error: it broke"},
             Row{F::timedOut(), "No answer in time, so Brenvix stopped it."},
             Row{F::cancelled(), "Stopped."},
         })
        EXPECT_EQ(row.failure.message(), QString::fromUtf8(row.sentence));
    const QString prefix = "Codex stopped with an error: ";
    // Exactly 300 characters pass uncut.
    EXPECT_EQ(F::agentError(ChatAgent::codex, QString(300, u'x')).message(), prefix + QString(300, u'x'));
    // This text has 299 + 2 = 301 characters, one too many. The result ends in the 299th x and the
    // ellipsis, with no space left between them.
    EXPECT_EQ(F::agentError(ChatAgent::codex, QString(299, u'x') + " y").message(),
              prefix + QString(299, u'x') + QChar(0x2026));
}

TEST(ChatFailureSaved, RoundTripsAndRefusesOtherShapes) {
    for (const F& failure : {F::notInstalled(ChatAgent::grok), F::notSignedIn(ChatAgent::codex),
                             F::brenvixUnreachable(ChatAgent::claudeCode), F::usageLimit(ChatAgent::antigravity),
                             F::timedOut(), F::cancelled(), F::agentError(ChatAgent::codex, "it \"broke\"")}) {
        // Going through real bytes, not just the object, also tests the escaping of the quotes in
        // the last failure.
        const QByteArray saved = QJsonDocument(failure.toJson()).toJson(QJsonDocument::Compact);
        EXPECT_EQ(F::fromJson(QJsonDocument::fromJson(saved).object()), failure) << saved.toStdString();
    }
    // The case name is the single key and its value sits under "_0". Saved chats depend on these
    // exact names, so renaming a case would make them unreadable.
    EXPECT_EQ(QJsonDocument(F::notSignedIn(ChatAgent::codex).toJson()).toJson(QJsonDocument::Compact),
              R"({"notSignedIn":{"_0":"codex"}})");
    EXPECT_EQ(QJsonDocument(F::timedOut().toJson()).toJson(QJsonDocument::Compact), R"({"timedOut":{}})");
    const QString wrong = "Invalid number of keys found, expected one.";
    // No key, two keys and one unknown key all give the same error text.
    for (const char* json : {R"({})", R"({"timedOut":{},"cancelled":{}})", R"({"lost":{}})"})
        EXPECT_EQ(F::fromJson(QJsonDocument::fromJson(json).object()).error(), wrong) << json;
    // Here the case is known but its content is not usable: no agent, an unknown agent, an agent
    // error without its text, and a bare string where an object belongs. Only the refusal is
    // checked, not its wording.
    for (const char* json : {R"({"notSignedIn":{}})", R"({"notSignedIn":{"_0":"gemini"}})",
                             R"({"agentError":{"_0":"codex"}})", R"({"usageLimit":"codex"})"})
        EXPECT_FALSE(F::fromJson(QJsonDocument::fromJson(json).object()).has_value()) << json;
}

} // namespace brx::chat_failure_test
