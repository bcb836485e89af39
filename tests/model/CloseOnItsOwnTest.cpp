// Closing a card that something outside the app settled: the brought-back
// guard, the parked copy, the quiet close and the history entry.

#include "google/MailReads.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

const Timestamp kEvidence{780000000};

Loop settledCard(const QString& id, std::optional<Timestamp> broughtBackAt = std::nullopt,
          LoopSource source = LoopSource::gmail) {
    Loop l = test::loop(id, Loop::Kind::reply, source);
    l.broughtBackAt = broughtBackAt;
    return l;
}

class CloseOnItsOwn : public ::testing::Test {
protected:
    void SetUp() override { model.core().exactNow = kEvidence + 60; }
    void park(const QString& id) {
        model.core().mutateDeferredIncoming([&](TextMap<Loop>& m) { m[id] = settledCard(id); });
    }
    std::vector<Activity> entriesOfKind(Activity::Kind kind) const {
        std::vector<Activity> out;
        for (const Activity& a : model.list().activity())
            if (a.kind == kind)
                out.push_back(a);
        return out;
    }
    AppModel model{test::modelEnv()};
};

TEST_F(CloseOnItsOwn, MayCloseFollowsDoneStateAndBroughtBackTime) {
    model.addLoop(settledCard("never"));
    model.addLoop(settledCard("before", kEvidence - 1));
    model.addLoop(settledCard("same", kEvidence));
    model.addLoop(settledCard("after", kEvidence + 1));
    Loop done = settledCard("done");
    done.status = Loop::Status::done;
    model.addLoop(done);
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
    model.addLoop(settledCard("a", kEvidence + 30));
    park("a");
    google::closeOnItsOwn(model, "a", "Replied in Gmail", kEvidence, Interaction::Outcome::answered);
    EXPECT_EQ(model.findLoop("a")->status, Loop::Status::open);
    EXPECT_TRUE(model.core().deferredIncoming().contains("a"));
    EXPECT_TRUE(entriesOfKind(Activity::Kind::closedOnItsOwn).empty());
}

TEST_F(CloseOnItsOwn, ClosesQuietlyDropsTheParkedCopyAndWritesOneEntry) {
    model.addLoop(settledCard("a", kEvidence - 30));
    model.addLoop(settledCard("b"));
    park("a");
    park("b");
    google::closeOnItsOwn(model, "a", "Replied in Gmail", kEvidence, Interaction::Outcome::answered);

    const Loop* a = model.findLoop("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->status, Loop::Status::done);
    EXPECT_FALSE(model.core().deferredIncoming().contains("a"));
    EXPECT_TRUE(model.core().deferredIncoming().contains("b"));
    EXPECT_FALSE(model.core().toast().has_value());
    std::vector<Activity> entries = entriesOfKind(Activity::Kind::closedOnItsOwn);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, std::optional<QString>("Replied in Gmail"));

    // Already done: left alone, no second entry.
    google::closeOnItsOwn(model, "a", "Archived in Gmail", kEvidence + 10, std::nullopt);
    EXPECT_EQ(entriesOfKind(Activity::Kind::closedOnItsOwn).size(), 1u);
    EXPECT_EQ(model.findLoop("b")->status, Loop::Status::open);
}

TEST_F(CloseOnItsOwn, CodingAgentCardClosesWithoutAnEntry) {
    for (LoopSource source : {LoopSource::claudeCode, LoopSource::codex, LoopSource::cursor}) {
        const QString id = QStringLiteral("agent-%1").arg(int(source));
        model.addLoop(settledCard(id, std::nullopt, source));
        google::closeOnItsOwn(model, id, "Archived in Gmail", kEvidence, std::nullopt);
        EXPECT_EQ(model.findLoop(id)->status, Loop::Status::done);
    }
    EXPECT_TRUE(entriesOfKind(Activity::Kind::closedOnItsOwn).empty());
}

TEST_F(CloseOnItsOwn, UnknownCardChangesNothing) {
    model.addLoop(settledCard("a"));
    park("gone");
    google::closeOnItsOwn(model, "gone", "Archived in Gmail", kEvidence, std::nullopt);
    EXPECT_TRUE(model.core().deferredIncoming().contains("gone"));
    EXPECT_EQ(model.findLoop("a")->status, Loop::Status::open);
    EXPECT_TRUE(model.list().activity().empty());
}

} // namespace
} // namespace brx
