// Where an agent's draft may go: the verdict on a card, and the id of a
// draft card of its own.
#include "agents/AgentDrafts.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/AgentDraft.h"
#include "model/records/PeopleBook.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx::agents {
namespace {

// Tries one incoming draft against differently prepared cards, then again while the user is
// editing the card, which only the model knows.
TEST(AgentDraftPlacing, CardFit) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    AgentDraft fresh;
    fresh.requestID = QStringLiteral("a");
    // The change runs last, so a row can override the open status set here.
    auto card = [&](auto change) {
        Loop l;
        l.id = QStringLiteral("promise:1");
        l.status = LoopStatus::open;
        change(l);
        return l;
    };
    // Equal to the fresh draft, so a card carrying it holds the same untouched proposal. The two
    // drafts below each differ from it in one field.
    AgentDraft held = fresh;
    AgentDraft edited = fresh;
    edited.editedAt = Timestamp{3};
    AgentDraft otherID = fresh;
    otherID.requestID = QStringLiteral("b");
    struct Row {
        const char* what;
        Loop card;
        CardFit fit;
    };
    const Row rows[] = {
        {"an open card", card([](Loop&) {}), CardFit::onCard},
        {"a closed card", card([](Loop& l) { l.status = LoopStatus::done; }), CardFit::ownCard},
        {"its own reply draft", card([](Loop& l) { l.draft = QStringLiteral("Mine"); }), CardFit::ownCard},
        {"a blank reply draft", card([](Loop& l) { l.draft = QStringLiteral(" \n"); }), CardFit::onCard},
        {"its own reply draft and an agent run", card([](Loop& l) {
             // The reply draft alone gives ownCard, as in an earlier row; with an agent run beside
             // it the verdict is onCard.
             l.draft = QStringLiteral("Mine");
             l.agentRun = AgentRun{};
         }),
         CardFit::onCard},
        {"the same untouched draft", card([&](Loop& l) { l.agentDraft = held; }), CardFit::onCard},
        {"another request id", card([&](Loop& l) { l.agentDraft = otherID; }), CardFit::ownCard},
        {"the same draft, edited", card([&](Loop& l) { l.agentDraft = edited; }), CardFit::userHasIt},
        {"the same draft, sending", card([&](Loop& l) {
             // The held draft alone would give onCard; the sending status is what makes it
             // userHasIt.
             l.agentDraft = held;
             l.status = LoopStatus::sending;
         }),
         CardFit::userHasIt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(cardFit(model, fresh, row.card), row.fit);
    }
    // Has to follow the loop: the cards there share this id, so set earlier it would turn the
    // untouched draft's row from onCard to userHasIt.
    coreState(model).setEditingLoopID(QStringLiteral("promise:1"));
    EXPECT_EQ(cardFit(model, fresh, card([&](Loop& l) { l.agentDraft = held; })), CardFit::userHasIt);
}

TEST(AgentDraftPlacing, DraftCardIDs) {
    struct Row {
        std::optional<QString> id;
        QString slug; // empty: a fresh UUID
    };
    // Outer dashes go before the cut to 64 units: 63 letters, a dash and a "b" make 65, and the
    // cut leaves the dash at the end. Vowel signs stay in the slug, and an id that yields no slug
    // is treated like a missing one.
    const Row rows[] = {
        {QStringLiteral("Fix is live!"), QStringLiteral("fix-is-live")},
        {QStringLiteral("--fix--is__live--"), QStringLiteral("fix-is-live")},
        {QStringLiteral("\u0915\u093f\u0924\u093e\u092c v2"), QStringLiteral("\u0915\u093f\u0924\u093e\u092c-v2")},
        {QString(70, u'a'), QString(64, u'a')},
        {QString(63, u'a') + QStringLiteral(" b"), QString(63, u'a') + u'-'},
        {QStringLiteral("!!!"), QString()},
        {std::nullopt, QString()},
    };
    for (const Row& row : rows) {
        const QString id = draftCardID(LoopSource::codex, row.id);
        ASSERT_TRUE(id.startsWith(QStringLiteral("agent-draft:codex:")));
        // The prefix "agent-draft:codex:" is 18 characters long, so this leaves just the slug.
        const QString slug = id.mid(18);
        if (row.slug.isEmpty()) {
            // A UUID without braces has 36 characters: 32 hex digits and four dashes.
            EXPECT_EQ(slug.size(), 36) << slug.toStdString();
            EXPECT_NE(slug, draftCardID(LoopSource::codex, row.id).mid(18)) << "each such proposal makes a new card";
        } else {
            EXPECT_EQ(slug, row.slug);
        }
    }
}

} // namespace
} // namespace brx::agents
