// Closing a card that something outside the app settled: the brought-back
// guard, the parked copy, the quiet close and the history entry.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/MailReads.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Interaction.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

// Stands for the moment the outside event happened; cards below are brought back shortly before,
// at or after it.
const Timestamp kEvidence{780000000};

Loop settledCard(const QString& id, std::optional<Timestamp> broughtBackAt = std::nullopt,
          LoopSource source = LoopSource::gmail) {
    Loop l = test::loop(id, Loop::Kind::reply, source);
    l.broughtBackAt = broughtBackAt;
    return l;
}

class CloseOnItsOwn : public ::testing::Test {
protected:
  // The clock runs a minute past the evidence, so the evidence lies in the past, and so does a
  // card brought back 30 seconds after it.
  void SetUp() override { coreState(model).exactNow = kEvidence + 60; }
  // Stores a separate copy under the card's id in the deferred map and does not add a card to the
  // model, so a copy can be parked for a card the model lacks.
  void park(const QString& id) {
      coreState(model).mutateDeferredIncoming([&](TextMap<Loop>& m) { m[id] = settledCard(id); });
    }
    // Filters by kind, so that other history entries cannot disturb the counts in the tests.
    std::vector<Activity> entriesOfKind(Activity::Kind kind) const {
        std::vector<Activity> out;
        for (const Activity& a : listState(model).activity())
            if (a.kind == kind)
                out.push_back(a);
        return out;
    }
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// Evidence closes an open card only if it is strictly newer than the moment the card was brought
// back. At the same second the answer is no, so a tie favours the user's choice. Without a time
// for the evidence, the brought-back guard does not apply and "after" may close, but a card
// already done or an unknown id is refused either way.
TEST_F(CloseOnItsOwn, MayCloseFollowsDoneStateAndBroughtBackTime) {
    addLoop(model, settledCard("never"));
    addLoop(model, settledCard("before", kEvidence - 1));
    addLoop(model, settledCard("same", kEvidence));
    addLoop(model, settledCard("after", kEvidence + 1));
    Loop done = settledCard("done");
    done.status = Loop::Status::done;
    addLoop(model, done);
    struct Case {
        const char* id;
        std::optional<Timestamp> evidence;
        bool may;
    };
    const Case cases[] = {
        {"never", kEvidence, true},      {"before", kEvidence, true},   {"same", kEvidence, false},
        {"after", kEvidence, false},     {"after", std::nullopt, true}, {"done", kEvidence, false},
        {"done", std::nullopt, false},   {"missing", kEvidence, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(google::mayCloseOnItsOwn(model, c.id, c.evidence), c.may);
    }
}

TEST_F(CloseOnItsOwn, CardBroughtBackAfterTheEvidenceStaysOpenWithItsParkedCopy) {
    // Brought back 30 seconds after the evidence, so the evidence is stale: the user has already
    // overruled it. The whole call must then do nothing, and dropping the parked copy while the
    // card stays open would lose it.
    addLoop(model, settledCard("a", kEvidence + 30));
    park("a");
    google::closeOnItsOwn(model, "a", "Replied in Gmail", kEvidence, Interaction::Outcome::answered);
    EXPECT_EQ(findLoop(model, "a")->status, Loop::Status::open);
    EXPECT_TRUE(coreState(model).deferredIncoming().contains("a"));
    EXPECT_TRUE(entriesOfKind(Activity::Kind::closedOnItsOwn).empty());
}

TEST_F(CloseOnItsOwn, ClosesQuietlyDropsTheParkedCopyAndWritesOneEntry) {
    // Here the order is reversed, with the card brought back 30 seconds before the evidence, so
    // the close goes through.
    addLoop(model, settledCard("a", kEvidence - 30));
    // A bystander with its own parked copy, which shows that only the named card and its copy are
    // touched.
    addLoop(model, settledCard("b"));
    park("a");
    park("b");
    google::closeOnItsOwn(model, "a", "Replied in Gmail", kEvidence, Interaction::Outcome::answered);

    const Loop* a = findLoop(model, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->status, Loop::Status::done);
    EXPECT_FALSE(coreState(model).deferredIncoming().contains("a"));
    EXPECT_TRUE(coreState(model).deferredIncoming().contains("b"));
    // Quiet means that no toast announces the close; the history entry with the given text is the
    // only notice.
    EXPECT_FALSE(coreState(model).toast().has_value());
    std::vector<Activity> entries = entriesOfKind(Activity::Kind::closedOnItsOwn);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, std::optional<QString>("Replied in Gmail"));

    // Already done: left alone, no second entry.
    google::closeOnItsOwn(model, "a", "Archived in Gmail", kEvidence + 10, std::nullopt);
    EXPECT_EQ(entriesOfKind(Activity::Kind::closedOnItsOwn).size(), 1u);
    EXPECT_EQ(findLoop(model, "b")->status, Loop::Status::open);
}

TEST_F(CloseOnItsOwn, CodingAgentCardClosesWithoutAnEntry) {
    for (LoopSource source : {LoopSource::claudeCode, LoopSource::codex, LoopSource::cursor}) {
        // The id is made from the source's number, so the three cards stay apart in the one model.
        const QString id = QStringLiteral("agent-%1").arg(int(source));
        addLoop(model, settledCard(id, std::nullopt, source));
        google::closeOnItsOwn(model, id, "Archived in Gmail", kEvidence, std::nullopt);
        EXPECT_EQ(findLoop(model, id)->status, Loop::Status::done);
    }
    // Checked once after the loop, so a single entry from any of the three sources fails the test.
    EXPECT_TRUE(entriesOfKind(Activity::Kind::closedOnItsOwn).empty());
}

TEST_F(CloseOnItsOwn, UnknownCardChangesNothing) {
    addLoop(model, settledCard("a"));
    // Parks a copy for an id that has no card. The copy must survive the call, because dropping it
    // belongs to a close that actually happened.
    park("gone");
    google::closeOnItsOwn(model, "gone", "Archived in Gmail", kEvidence, std::nullopt);
    EXPECT_TRUE(coreState(model).deferredIncoming().contains("gone"));
    EXPECT_EQ(findLoop(model, "a")->status, Loop::Status::open);
    EXPECT_TRUE(listState(model).activity().empty());
}

} // namespace
} // namespace brx
