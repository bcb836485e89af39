// A Slack message edited or deleted after it was read: its cards, the
// user's questions asked with it, and the note left for a card still being
// made.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/SlackPendingChange.h"

#include "foundation/Keychain.h"
#include "slack/SlackEdits.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::slack_edits {
namespace {

using test::FakeHttpServer;
using test::q;

// In the edit test, the number of requests to this path tells whether a draft was made again.
const QString kRelayPath = QStringLiteral("/brenvix/api/ai/responses");
const QString kEllipsis(QChar(0x2026));
// The model's clock is pinned here, so the time stored in a pending change can be compared for
// equality.
const Timestamp kNow{800000000};

// The id and the message time are separate arguments, so several cards can point at one message in
// channel C1 and still have distinct ids.
Loop slackCard(const char* id, const char* ts, Loop::Kind kind = Loop::Kind::reply) {
    Loop l = test::loop(q(id), kind, Loop::Source::slack);
    l.counterpart = "Bo";
    l.preview = q("Can you ship it?");
    l.draft = q("Shipping today.");
    l.slack = SlackRef{};
    l.slack->channel = "C1";
    l.slack->ts = q(ts);
    l.slack->place = "#launch";
    return l;
}

// The question starts its own thread: ts and thread are equal. The tests store it under "C1:" plus
// that ts, the key the edit and the deletion have to find.
SlackQuestion question(const char* ts, const char* text) {
    SlackQuestion question;
    question.channel = "C1";
    question.ts = q(ts);
    question.thread = q(ts);
    question.text = q(text);
    return question;
}

// A model that drafts through the relay, which answers "Fresh draft.".
class SlackEdits : public ::testing::Test, protected test::ServedModel {
  protected:
    // Consent, a session and the relay route are in place before each test, so a missing redraft
    // comes from the rule under test and not from missing access.
    SlackEdits() {
        agree(true);
        sourcesState(*model).setSecrets({{QString(Keychain::brenvixSession), "sess-1"}});
        // Lets the mention <@U2> in an edited text be read as @Bo.
        sourcesState(*model).slackNames = {{"U2", "Bo"}};
        test::setNow(*model, kNow);
        const QJsonObject part{{"type", "output_text"}, {"text", "Fresh draft."}};
        const QJsonObject message{{"type", "message"}, {"content", QJsonArray{part}}};
        server.on("POST", kRelayPath,
                  FakeHttpServer::Reply::json(200, QJsonDocument(QJsonObject{{"output", QJsonArray{message}}})
                                                       .toJson(QJsonDocument::Compact)));
    }
    // The id must belong to a card in the model, since the lookup is dereferenced directly. Call
    // it after the change under test, to see the card as it then stands.
    const Loop& card(const QString& id) const { return *findLoop(*model, id); }
};

// Five cards differ in one respect each: two are open cards of the message, one has another ts,
// one is already done and one comes from mail. Only the first two may close.
TEST_F(SlackEdits, ADeletionClosesEveryOpenSlackCardOfTheMessageAndForgetsItsQuestions) {
    Loop broughtBack = slackCard("slack:C1:1.5", "1.5");
    // Having been brought back earlier does not shield a card: it closes like the promise card.
    broughtBack.broughtBackAt = kNow - 100;
    const Loop promise = slackCard("promise:slack:C1:1.5", "1.5", Loop::Kind::promise);
    const Loop otherMessage = slackCard("slack:C1:2.5", "2.5");
    Loop done = slackCard("slack:C1:1.5:old", "1.5");
    done.status = Loop::Status::done;
    // This card keeps the same channel and ts in its Slack reference, so only its source can keep
    // it open.
    Loop mail = slackCard("gmail:1", "1.5");
    mail.source = Loop::Source::gmail;
    coreState(*model).setLoops({broughtBack, promise, otherMessage, done, mail});
    sourcesState(*model).slackQuestions = {{"C1:1.5", question("1.5", "Ship it?")},
                                           {"C1:2.5", question("2.5", "And the notes?")}};

    slack::slackMessageDeleted(*model, "C1", "1.5");

    for (const char* id : {"slack:C1:1.5", "promise:slack:C1:1.5"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(card(id).status, Loop::Status::done);
        EXPECT_EQ(card(id).resolution, q("Deleted in Slack"));
    }
    for (const char* id : {"slack:C1:2.5", "gmail:1"})
        EXPECT_EQ(card(id).status, Loop::Status::open) << id;
    EXPECT_FALSE(coreState(*model).toast().has_value());
    const std::vector<Activity>& history = listState(*model).activity();
    // One entry for each of the two cards closed. The card that was already done adds none, so it
    // is not closed a second time.
    ASSERT_EQ(history.size(), 2u);
    for (const Activity& entry : history) {
        EXPECT_EQ(entry.kind, Activity::Kind::closedOnItsOwn);
        EXPECT_EQ(entry.text, q("Deleted in Slack"));
    }
    // The closing goes into the history but is not recorded as an interaction of the user.
    EXPECT_EQ(listState(*model).interactions().size(), 0u);
    EXPECT_EQ(sourcesState(*model).slackQuestions.size(), 1u);
    EXPECT_TRUE(sourcesState(*model).slackQuestions.contains("C1:2.5"));
    // The note a card still being judged finds.
    EXPECT_EQ(sourcesState(*model).slackPendingChanges,
              (TextMap<SlackPendingChange>{{"C1:1.5", SlackPendingChange{std::nullopt, kNow}}}));
}

// Each row applies one edit to a single card and then checks the card, the relay traffic, both
// questions and the note. A redraft needs a preview that really changed, an existing draft the
// user has not edited, and a card not open in the editor.
TEST_F(SlackEdits, AnEditGivesTheReplyCardItsNewTextAndRedraftsOnlyAnAIDraft) {
    const QString words = QStringLiteral("word ").repeated(1000); // 5,000 characters
    // 600 words of 5 characters are 3,000. Trimming the last space leaves 2,999, and the ellipsis
    // makes the preview 3,000 long.
    const QString cutWords = QStringLiteral("word ").repeated(600).trimmed() + kEllipsis;
    // The title is cut the same way at 140: 28 words give 140 characters, 139 after trimming, and
    // 140 with the ellipsis.
    const QString cutTitle = QStringLiteral("word ").repeated(28).trimmed() + kEllipsis;
    Loop longCard = slackCard("slack:C1:1.5", "1.5");
    // The preview already holds the cut form, so text added after character 5,000 gives the same
    // preview again. The card counts as unchanged and keeps its draft, while the question takes
    // the full text.
    longCard.preview = cutWords;
    Loop editedByUser = slackCard("slack:C1:1.5", "1.5");
    // An edit time on the draft marks it as the user's own words, which a new message text must
    // not overwrite.
    editedByUser.draftEditedAt = kNow - 60;
    Loop noDraft = slackCard("slack:C1:1.5", "1.5");
    noDraft.draft.reset();
    Loop noPreview = slackCard("slack:C1:1.5", "1.5");
    // Without a preview the card is left as it is, even though it has a draft. The question is
    // still updated and no note is left.
    noPreview.preview.reset();
    struct Case {
        const char* what;
        Loop card;
        QString text;
        bool inEditor;
        std::optional<QString> title; // the card's afterwards, none when unchanged
        // Unlike the title, these two are the full expected values: an empty optional means the
        // card has none afterwards.
        std::optional<QString> preview;
        std::optional<QString> draft;
        QString question;            // the question's text afterwards
        std::optional<QString> note; // the edit note left, if any
    };
    // The link in the second row reads as plain "it", so the text equals the old preview and
    // nothing is redone. The zero-width space stays in title and preview but is dropped from the
    // question. The follow-up card is left alone, and the note keeps the raw <@U2> while the
    // question reads @Bo.
    const Case cases[] = {
        {"a new text, with the AI's draft", slackCard("slack:C1:1.5", "1.5"), "Can you ship it by noon?",
         false, q("Can you ship it by noon?"), q("Can you ship it by noon?"), q("Fresh draft."),
         "Can you ship it by noon?", std::nullopt},
        {"markup that reads the same", slackCard("slack:C1:1.5", "1.5"),
         "Can you ship <https://x.example|it>?", false, std::nullopt, q("Can you ship it?"),
         q("Shipping today."), "Can you ship it?", std::nullopt},
        {"5,000 characters", slackCard("slack:C1:1.5", "1.5"), words, false, cutTitle, cutWords,
         q("Fresh draft."), words, std::nullopt},
        {"a change past the cut", longCard, words + QStringLiteral("more"), false, std::nullopt, cutWords,
         q("Shipping today."), words + QStringLiteral("more"), std::nullopt},
        {"the user's edited draft", editedByUser, "Ship it by noon?", false, q("Ship it by noon?"),
         q("Ship it by noon?"), q("Shipping today."), "Ship it by noon?", std::nullopt},
        {"the card open in the editor", slackCard("slack:C1:1.5", "1.5"), "Ship it by noon?", true,
         q("Ship it by noon?"), q("Ship it by noon?"), q("Shipping today."), "Ship it by noon?",
         std::nullopt},
        {"no draft to redo", noDraft, "Ship it by noon?", false, q("Ship it by noon?"), q("Ship it by noon?"),
         std::nullopt, "Ship it by noon?", std::nullopt},
        {"a card without a preview", noPreview, "Ship it by noon?", false, std::nullopt, std::nullopt,
         q("Shipping today."), "Ship it by noon?", std::nullopt},
        {"invisible characters stay on the card only", slackCard("slack:C1:1.5", "1.5"),
         QStringLiteral("Ship\u200Bit?"), false, QStringLiteral("Ship\u200Bit?"),
         QStringLiteral("Ship\u200Bit?"), q("Fresh draft."), "Shipit?", std::nullopt},
        {"a follow-up is no reply card", slackCard("slack:C1:1.5", "1.5", Loop::Kind::followUp),
         "Ship <@U2>?", false, std::nullopt, q("Can you ship it?"), q("Shipping today."), "Ship @Bo?",
         q("Ship <@U2>?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows' cards share one id, so each replaces the list. The row keeps its own copy,
        // which still has the old title for the comparison below.
        coreState(*model).setLoops({c.card});
        coreState(*model).setEditingLoopID(c.inEditor ? std::optional<QString>(c.card.id) : std::nullopt);
        sourcesState(*model).slackQuestions = {{"C1:1.5", question("1.5", "Can you ship it?")},
                                               {"C1:2.5", question("2.5", "And the notes?")}};
        // Notes stay in the model between calls; clearing them ties the last check to this row.
        sourcesState(*model).slackPendingChanges.clear();
        server.clearRequests();

        // An edit may wait for the relay, so it is run to its end before anything is read.
        test::finish(slack::slackMessageEdited(*model, "C1", "1.5", c.text));

        const Loop& after = card(c.card.id);
        EXPECT_EQ(after.preview, c.preview);
        EXPECT_EQ(after.draft, c.draft);
        // The cards start with "Shipping today." or no draft, so "Fresh draft." can only have come
        // from the relay.
        const bool redrafted = c.draft == q("Fresh draft.");
        EXPECT_EQ(server.count(kRelayPath), redrafted ? 1 : 0);
        if (redrafted) {
            // The prompt must carry the new preview, which shows that the card was updated before
            // the draft was requested.
            EXPECT_TRUE(server.requests().back().json().value("input").toString().contains(*c.preview));
        }
        EXPECT_EQ(after.title, c.title.value_or(c.card.title));
        // The question is not cut: in the 5,000-character row it keeps the whole text while the
        // card holds 3,000.
        EXPECT_EQ(sourcesState(*model).slackQuestions.at("C1:1.5").text, c.question);
        EXPECT_EQ(sourcesState(*model).slackQuestions.at("C1:2.5").text, q("And the notes?"));
        const auto& notes = sourcesState(*model).slackPendingChanges;
        if (c.note) {
            // An edit's note carries the raw new text, where a deletion's note has no text at all.
            EXPECT_EQ(notes, (TextMap<SlackPendingChange>{{"C1:1.5", SlackPendingChange{c.note, kNow}}}));
        } else {
            EXPECT_TRUE(notes.empty());
        }
    }
}

} // namespace
} // namespace brx::slack_edits
