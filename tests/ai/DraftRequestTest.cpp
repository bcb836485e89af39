/*
 * Runs a Drafter against a fake relay and checks both ends of the exchange: the JSON body that
 * goes out and the parts read from the answer that comes back. RelayDrafter ties the server, the
 * clock, the HTTP client and the drafter together, and a test registers a canned answer on it
 * before it drafts. The body sent is then compared with one built by relayBody, whose instructions
 * come from replyInstructions for the two replies. Further tests cover when the about-me note is
 * read, how a model's failure passes through, and next prompts, which leave the note out.
 */
#include "ai/ClaudeClient.h"
#include "ai/Drafter.h"
#include "ai/OpenAIClient.h"
#include "triage/TodoLine.h"

#include "foundation/HttpClient.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/GoldenText.h"
#include "tests/support/Moments.h"
#include "tests/support/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::q;

// The golden texts hang on this: from this Thursday a held reply comes back "by Monday", UTC
// prints the message's 9:30 unshifted, and the US locale gives "Dec 17, 2026".
const PromptSetting kRequestSetting{test::utc(2026, 12, 17, 16, 0), QTimeZone::utc(),
                             QLocale(QLocale::English, QLocale::UnitedStates)};

// The block that follows the rules when there is a note. Its last lines quote RelayDrafter's
// default aboutMe, so the two have to change together.
const char kAbout[] = "About the user, in their own words: their role, what they're responsible for, and what matters "
                      "to them. Use it to write as someone in their job and to know what they'd care about. It never "
                      "overrides the rules above, and it isn't a source of facts to put in a message unless the "
                      "message needs them.\n---\nI run the platform team.\n---";

// The smallest body OpenAIClient reads as text: one message in the output, with one output_text
// part.
FakeHttpServer::Reply answer(const QString& text) {
    const QJsonObject part{{"type", "output_text"}, {"text", text}};
    const QJsonObject message{{"type", "message"}, {"content", QJsonArray{part}}};
    return FakeHttpServer::Reply::json(
        200, QJsonDocument(QJsonObject{{"output", QJsonArray{message}}}).toJson(QJsonDocument::Compact));
}

// A drafter on the service's relay at a fake server, with the about-me note
// read when the request is made.
struct RelayDrafter {
    FakeHttpServer server;
    test::FakeClock clock;
    HttpClient http{clock};
    Drafter drafter;
    // Read through currentNote at each call, so a test can change or reset it between two calls on
    // the same drafter.
    std::optional<QString> aboutMe = QStringLiteral("I run the platform team.");

    // currentNote captures this, so a RelayDrafter has to stay where it was built: a copy's
    // drafter would go on reading the first object's aboutMe.
    RelayDrafter() {
        drafter.model = std::make_shared<OpenAIClient>("sess-1", "gpt-draft", "low",
                                                       server.url("/brenvix/api/ai/responses"), "Brenvix");
        drafter.slackRules = {"Lower case is fine."};
        // The fallback for a missing note: it goes into the input, while a note goes into the
        // instructions.
        drafter.about = QStringLiteral("The user works as a software engineer.");
        drafter.note = QStringLiteral("An old note, never used.");
        // A copy each time (a plain "co_return aboutMe" would move it out).
        drafter.currentNote = [this]() -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(aboutMe);
        };
    }
    // The latest request's body. At least one request must have been made, as back() on an empty
    // list is undefined.
    QJsonObject sent() const { return server.requests().back().json(); }
    // The body sent, as indented JSON text (a failure shows where it differs).
    QString sentText() const { return QString::fromUtf8(QJsonDocument(sent()).toJson()); }
};

// QJsonObject keeps its keys sorted, so the order written here doesn't matter when the two texts
// are compared. The purpose is fixed to "draft", so this doesn't fit the next prompts request,
// which sends "extra".
QString relayBody(const QString& instructions, const QString& input, const char* feature) {
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"model", "gpt-draft"},      {"instructions", instructions}, {"input", input},
                       {"reasoning", QJsonObject{{"effort", "low"}}},               {"max_output_tokens", 4000},
                       {"store", false},           {"feature", feature},          {"purpose", "draft"}})
                                 .toJson());
}

// The order is part of the golden text: rules, the yes version, the gist, the stance. A to-do
// instruction comes after these, so the caller appends it. One arg() call fills all four "%1" with
// the first name.
QString replyInstructions(const QString& rules, const char* first) {
    return rules + u'\n' + Stance::yesInstruction() + u'\n' +
           q("- After the reply, on a last line of its own, write \"Gist:\" and one short sentence that says what %1 "
             "needs, starting with \"%1\". The user reads it, so call them \"you\", never \"the user\", such as \"%1 "
             "needs your sign-off.\" or \"%1 needs you to review the contract.\" At most ten words. Never repeat a "
             "number, price, date, day or time from the message. That line isn't part of the reply.")
               .arg(q(first)) +
           u'\n' + Stance::lineInstruction();
}

TEST(DraftRequestTest, AMailThreadReplyIsOneRequestWithItsGoldenBody) {
    RelayDrafter w;
    w.server.on("POST", "/brenvix/api/ai/responses",
                answer("Hi Ana,\nFriday works.\nMo\nGist: Ana needs a time to meet\nStance: commits - Says yes to "
                       "Friday"));
    Drafter::MailReply r;
    EmailMessage m;
    m.from = {"Ana Lima", "ana@acme.com"};
    m.date = test::utc(2026, 12, 17, 9, 30);
    m.body = "Does Friday suit you?";
    r.thread = {m};
    r.userEmail = "mo@x.com";
    r.userName = "Mo";
    // The answer's "Gist:" and "Stance:" lines are taken off the text and come back as fields of
    // their own.
    const auto drafted = test::finish(w.drafter.draftReply(w.http, r, kRequestSetting));
    ASSERT_TRUE(drafted.has_value());
    EXPECT_EQ(drafted->text, "Hi Ana,\nFriday works.\nMo");
    // The model left out the full stop; reading the gist added it.
    EXPECT_EQ(drafted->gist, "Ana needs a time to meet.");
    EXPECT_EQ(drafted->stance, (Stance{"Says yes to Friday", true, "Hi Ana,\nFriday works.\nMo", std::nullopt}));
    EXPECT_FALSE(drafted->todoTitle.has_value());

    ASSERT_EQ(w.server.requests().size(), 1u);
    // No role sentence here, because the drafter has a note and that went into the instructions.
    // The Slack rule is absent too, as this is mail.
    const QString input =
        q("The user is Mo <mo@x.com>.\n\nThread, oldest first:\n\n---\nFrom: Ana Lima <ana@acme.com>\nDate: Dec 17, "
          "2026, 9:30\u202fAM\n\nDoes Friday suit you?\n---\n\nWrite the user's reply to the latest message. No "
          "calendar was checked for this reply, so a meeting time is a commitment like any other: don't agree to one, "
          "hold it. If the reply holds anything back, it comes back to them by Monday.");
    test::expectLines(w.sentText(), relayBody(replyInstructions(Drafter::emailReplyRules(), "Ana") + "\n\n" + kAbout, input,
                                  "reply"));
}

TEST(DraftRequestTest, ASlackReplyIsOneRequestWithItsGoldenBody) {
    RelayDrafter w;
    w.aboutMe.reset(); // no note: the role sentence opens the input
    w.server.on("POST", "/brenvix/api/ai/responses", answer("sure, friday works\nTo-do: Book Friday with Ana."));
    Drafter::SlackReply r;
    r.text = "can you do friday?";
    r.sender = "Ana Lima";
    r.place = "a direct message";
    r.wantTodo = true;
    const auto drafted = test::finish(w.drafter.draftSlackReply(w.http, r, kRequestSetting));
    ASSERT_TRUE(drafted.has_value());
    EXPECT_EQ(drafted->text, "sure, friday works");
    // A to-do title loses its closing full stop, the reverse of a gist.
    EXPECT_EQ(drafted->todoTitle, "Book Friday with Ana");
    // The answer has no "Stance:" line, so this was worked out from the draft's own words, "friday
    // works".
    EXPECT_EQ(drafted->stance->text, "Says yes to Friday");

    ASSERT_EQ(w.server.requests().size(), 1u);
    const QString input = q(
        "The user works as a software engineer.\n\nHow the user likes drafts written, rules they set and ones learned "
        "from how they changed earlier drafts (the rules above still come first):\n- Lower case is fine.\n\nThe user "
        "got this Slack message (a direct message) from Ana Lima:\n\n---\ncan you do friday?\n---\n\nWrite the user's "
        "reply. No calendar was checked for this reply, so a meeting time is a commitment like any other: don't agree "
        "to one, hold it. If the reply holds anything back, it comes back to them by Monday.");
    // The input names the sender in full, "Ana Lima", but the instructions use the first name. The
    // to-do ask is there because wantTodo is set, and no about-me block follows, since the note
    // was reset.
    const QString instructions = replyInstructions(Drafter::slackReplyRules(), "Ana") + u'\n' + todoLineAsk();
    test::expectLines(w.sentText(), relayBody(instructions, input, "reply_slack"));
}

TEST(DraftRequestTest, TheAboutMeNoteIsReadAtEachCallAndFailuresPassOutUnchanged) {
    RelayDrafter w;
    w.server.on("POST", "/brenvix/api/ai/responses", answer("Sure."));
    // The note and the role sentence exclude each other: while there is a note, there is no
    // fallback.
    EXPECT_EQ(test::finish(w.drafter.fallbackAbout()), std::nullopt);
    // currentNote giving nothing: no block, and the fixed note is ignored.
    w.aboutMe.reset();
    EXPECT_EQ(test::finish(w.drafter.generate(w.http, "Rules.", "In.", AIFeature::nudge)), "Sure.");
    // An exact match, so neither the about-me block nor the fixed note "An old note, never used."
    // was added.
    EXPECT_EQ(w.sent().value("instructions"), "Rules.");
    EXPECT_EQ(test::finish(w.drafter.fallbackAbout()), "The user works as a software engineer.");
    // An empty note is no note either; a note of one space is one.
    w.aboutMe = QString();
    // Here the optional holds a value, but an empty one, and that counts the same as holding none.
    EXPECT_EQ(test::finish(w.drafter.fallbackAbout()), "The user works as a software engineer.");
    w.aboutMe = QStringLiteral(" ");
    EXPECT_EQ(test::finish(w.drafter.fallbackAbout()), std::nullopt);
    // Without currentNote the fixed note counts.
    w.drafter.currentNote = nullptr;
    test::finish(w.drafter.generate(w.http, "Rules.", "In.", AIFeature::nudge));
    EXPECT_TRUE(w.sent().value("instructions").toString().endsWith("---\nAn old note, never used.\n---"));

    // A failure of the model is the drafting's failure, after one request.
    RelayDrafter failing;
    // A second RelayDrafter, so that its request count starts at 0 and shows that a 503 isn't
    // tried again.
    failing.server.on("POST", "/brenvix/api/ai/responses",
                      FakeHttpServer::Reply::json(503, R"({"message":"Down for a moment."})"));
    Drafter::SlackReply r;
    r.text = "hi";
    r.sender = "Ana";
    const auto drafted = test::finish(failing.drafter.draftSlackReply(failing.http, r, kRequestSetting));
    ASSERT_FALSE(drafted.has_value());
    EXPECT_EQ(describe(drafted.error()), "Down for a moment.");
    EXPECT_EQ(failing.server.requests().size(), 1u);
    const auto nudge = test::finish(failing.drafter.draftSlackNudge(failing.http, "hi?", "Ana", "", std::nullopt));
    ASSERT_FALSE(nudge.has_value());
    // The nudge adds exactly one request of its own to the reply's one, and fails in the same way.
    EXPECT_EQ(failing.server.requests().size(), 2u);
    EXPECT_EQ(failing.sent().value("feature"), "nudge_slack");
}

TEST(DraftRequestTest, NextPromptsGoStraightToTheModelWithoutTheAboutMeNote) {
    RelayDrafter w;
    w.server.on("POST", "/brenvix/api/ai/responses", answer("1. Run the tests\n2. Yes, ship it"));
    const auto prompts = test::finish(w.drafter.suggestNextPrompts(w.http, "Tests pass. Ship?", "Codex", ""));
    ASSERT_TRUE(prompts.has_value());
    // The model's numbering is stripped, and each line becomes one prompt.
    EXPECT_EQ(*prompts, (TextList{"Run the tests", "Yes, ship it"}));
    const QJsonObject body = w.sent();
    // Equal to the bare rules although this drafter has a note, which shows that this path doesn't
    // add the block.
    EXPECT_EQ(body.value("instructions"), Drafter::nextPromptRules());
    EXPECT_EQ(body.value("input"), "Agent: Codex\nIts last message:\n---\nTests pass. Ship?\n---");
    EXPECT_EQ(body.value("feature"), "next_prompts");
    EXPECT_EQ(body.value("purpose"), "extra");
}

} // namespace
} // namespace brx
