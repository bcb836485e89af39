/*
 * Checks rewriting a card's draft by an instruction from the user, with a recording text model in
 * place of a real one. RewriteWorld puts one card into a model and hands the fake to a Drafter;
 * rewrite() runs the request, and the tests then read the card, the toast, the last error and the
 * tracked usage. The fake can fail or run a step while the request is under way, which is how
 * changes to the card during a rewrite are tried out.
 */
#include "sending/RewriteDraft.h"

#include "ai/Drafter.h"
#include "day/UndoLast.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/Toast.h"
#include "model/records/TrackedUsage.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/RecordingTextModel.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx {
namespace {

// The fake's one answer, so a draft with this text shows that the answer was taken over.
const QString kRewritten = QStringLiteral("Sorry, I can't make it.");

// The draft equals modelDraft, as with a card the user has not edited, and the address is one that
// can be replied to. Each case changes this card in one respect.
Loop draftedCard() {
    Loop l = test::loop(QStringLiteral("gmail:m1"));
    l.counterpart = QStringLiteral("Ana Lima");
    l.title = QStringLiteral("Dinner on Friday");
    l.draft = QStringLiteral("Yes, Friday works.");
    l.modelDraft = l.draft;
    l.gmail = GmailRef{};
    l.gmail->replyTo = QStringLiteral("ana@acme.com");
    return l;
}

// The members build on each other in this order: the owned model before the reference to it, and
// the fake before the constructor hands it to the drafter.
struct RewriteWorld {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    std::shared_ptr<test::RecordingTextModel> textModel = std::make_shared<test::RecordingTextModel>(kRewritten);
    Drafter drafter;
    RewriteWorld(Loop card = draftedCard()) {
        drafter.model = textModel;
        // A fixed clock, so that the time of the edit can be compared exactly afterwards.
        coreState(model).exactNow = Timestamp{800000000};
        coreState(model).setLoops({std::move(card)});
    }
    // Waits for the task to end, so the checks after it see the final state.
    void rewrite() {
        test::finish(sending::rewriteDraftWith(model, QStringLiteral("gmail:m1"), QStringLiteral("decline"), drafter));
    }
    // Needs the card to be in the model still; the table test, where one case removes it, looks it
    // up itself.
    const Loop& card() const { return *findLoop(model, QStringLiteral("gmail:m1")); }
    // No toast reads as empty text, which lets a table row say "no toast" with "".
    QString toast() const { return coreState(model).toast() ? coreState(model).toast()->text : QString(); }
};

TEST(RewriteDraft, TheRequestNamesTheUserTheCardTheDraftAndTheInstruction) {
    Loop card = draftedCard();
    card.source = LoopSource::slack; // a Slack draft is worded as an email too
    // Without a first name the text opens with "The user has"; with one it is set between commas,
    // as in "The user, Ines, has".
    EXPECT_EQ(sending::rewriteInput(card, QString(), QStringLiteral("make it shorter")),
              "The user has a draft email to Ana Lima about \"Dinner on Friday\":\n\n---\nYes, Friday works.\n---\n\n"
              "Rewrite the draft following this instruction from the user: make it shorter\n\n"
              "Keep every fact, date, and [bracketed placeholder] unless the instruction says otherwise. "
              "Write only the new draft.");
    EXPECT_TRUE(sending::rewriteInput(card, QStringLiteral("Ines"), QStringLiteral("x"))
                    .startsWith("The user, Ines, has a draft email to Ana Lima about"));

    RewriteWorld w;
    // The name reaches the request through the preferences, not as an argument of the rewrite.
    coreState(w.model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral("Ines"); });
    w.rewrite();
    ASSERT_EQ(w.textModel->asked->size(), 1u);
    const test::RecordingTextModel::Asked& asked = w.textModel->asked->front();
    // A rewrite follows the same rules as a first email reply but is booked under its own feature,
    // revise.
    EXPECT_EQ(asked.instructions, Drafter::emailReplyRules());
    EXPECT_EQ(asked.feature, AIFeature::revise);
    EXPECT_EQ(asked.input, sending::rewriteInput(draftedCard(), QStringLiteral("Ines"), QStringLiteral("decline")));
}

TEST(RewriteDraft, OutcomesOfARewrite) {
    // card changes the card before the model gets it, and meanwhile runs during the request.
    // draftAfter is the draft expected at the end, and asked tells whether the text model may be
    // called at all.
    struct Case {
        const char* name;
        std::function<void(Loop&)> card;
        std::function<void(RewriteWorld&)> meanwhile;
        bool fails;
        const char* toast;
        std::optional<QString> draftAfter;
        bool asked;
    };
    const QString before = QStringLiteral("Yes, Friday works.");
    // The answer is used only if the card is still there, open and with the draft it had at the
    // start; otherwise the user's version wins and the toast says so. A missing draft or a
    // no-reply address ends it before the model is asked, without a toast or an error.
    const Case cases[] = {
        {"rewritten", {}, {}, false, "Draft rewritten", kRewritten, true},
        {"the user typed meanwhile",
         {},
         [](RewriteWorld& w) {
             changeLoop(w.model, QStringLiteral("gmail:m1"),
                        [](Loop& l) { l.draft = QStringLiteral("Mine."); });
         },
         false,
         "Kept your version; the draft changed while rewriting",
         QStringLiteral("Mine."),
         true},
        {"sent meanwhile",
         {},
         [](RewriteWorld& w) {
             changeLoop(w.model, QStringLiteral("gmail:m1"), [](Loop& l) { l.status = LoopStatus::sending; });
         },
         false,
         "Kept your version; the draft changed while rewriting",
         before,
         true},
        {"gone meanwhile",
         {},
         [](RewriteWorld& w) { coreState(w.model).setLoops({}); },
         false,
         "Kept your version; the draft changed while rewriting",
         std::nullopt,
         true},
        {"the model failed", {}, {}, true, "", before, true},
        {"no draft", [](Loop& l) { l.draft.reset(); }, {}, false, "", std::nullopt, false},
        {"to a no-reply address",
         [](Loop& l) { l.gmail->replyTo = QStringLiteral("noreply@acme.com"); },
         {},
         false,
         "",
         before,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop card = draftedCard();
        if (c.card)
            c.card(card);
        // The world stores the card in its model, so the changes to the card have to come first.
        RewriteWorld w(card);
        if (c.fails)
            w.textModel->failure = RequestError{APIError::http(QStringLiteral("OpenAI"), 500, QString())};
        if (c.meanwhile) {
            RewriteWorld* world = &w;
            // The pointer and the reference stay good because the step runs inside w.rewrite()
            // below. It also checks that the card is marked as being rewritten while the request
            // is open.
            w.textModel->meanwhile = [world, &c] {
                EXPECT_EQ(listState(world->model).rewritingLoopID(), QStringLiteral("gmail:m1"));
                c.meanwhile(*world);
            };
        }
        w.rewrite();
        EXPECT_EQ(w.textModel->asked->size(), c.asked ? 1u : 0u);
        EXPECT_EQ(w.toast(), QString::fromUtf8(c.toast));
        // For the card that is gone there is no draft to compare, and the check is passed over.
        if (const Loop* after = findLoop(w.model, QStringLiteral("gmail:m1"))) {
            EXPECT_EQ(after->draft, c.draftAfter);
        }
        // The mark must go on every way out, failure and removed card included; SendLoop holds
        // back a card for as long as it is set.
        EXPECT_FALSE(listState(w.model).rewritingLoopID().has_value());
        const bool problem = listState(w.model).lastError().has_value();
        EXPECT_EQ(problem, c.fails);
        // A failure is reported as the last error with the AI as its source, not as a toast, and
        // the old draft stays.
        if (c.fails) {
            EXPECT_TRUE(listState(w.model).lastError()->startsWith("Couldn't rewrite: "));
            EXPECT_EQ(listState(w.model).lastErrorSource, (ErrorSource{ErrorSource::Kind::ai, {}}));
        }
    }
}

TEST(RewriteDraft, TheFirstAITextIsKeptAndUndoBringsTheEarlierDraftBack) {
    RewriteWorld w;
    // 1000 before the world's clock, so the old edit time and the one set by the rewrite cannot be
    // confused.
    const Timestamp edited{799999000};
    changeLoop(w.model, QStringLiteral("gmail:m1"), [&](Loop& l) {
        // An original is already on record, so the rewrite must leave it alone rather than store
        // "Yes, Friday works." over it.
        l.originalDraft = QStringLiteral("AI text");
        l.draftEditedAt = edited;
    });
    w.rewrite();
    EXPECT_EQ(w.card().draft, kRewritten);
    // The model's text is stored in both fields, so the new draft again counts as unedited model
    // text.
    EXPECT_EQ(w.card().modelDraft, kRewritten);
    EXPECT_EQ(w.card().originalDraft, "AI text");
    EXPECT_EQ(w.card().draftEditedAt, coreState(w.model).exactNow);
    ASSERT_EQ(usageTracked(w.model).size(), 1u);
    EXPECT_EQ(usageTracked(w.model)[0].name, "draft_rewritten");
    // The event tells the source, the kind and that there is a draft, but none of the texts.
    EXPECT_EQ(usageTracked(w.model)[0].properties, (UsageProperties{{"source", QStringLiteral("gmail")},
                                                                    {"kind", QStringLiteral("reply")},
                                                                    {"has_draft", true}}));

    // The undo brings back the time of the edit along with the text.
    sending::undoLast(w.model);
    EXPECT_EQ(w.card().draft, "Yes, Friday works.");
    EXPECT_EQ(w.card().originalDraft, "AI text");
    EXPECT_EQ(w.card().draftEditedAt, edited);

    // A first rewrite keeps the draft before it as the original; a sample
    // card reports no usage.
    Loop sample = draftedCard();
    sample.isDemo = true;
    RewriteWorld s(sample);
    s.rewrite();
    // No original was set on this card, so the draft from before the rewrite takes that place.
    EXPECT_EQ(s.card().originalDraft, "Yes, Friday works.");
    EXPECT_TRUE(usageTracked(s.model).empty());
}

} // namespace
} // namespace brx
