// The times an untouched draft offers that were taken since, and the rewrite
// of such a draft through the AI relay.

#include "day/OpenSlots.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"

#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/RelayAnswer.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::offered_slots_test {
namespace {

using test::FakeHttpServer;

const Timestamp kNow{800'000'000};
constexpr double kHour = 3600;

// A card with a draft that isn't blank and no edit time set here, so a row that wants an edited or
// blank draft has to change that one field itself.
Loop offering(std::vector<DateInterval> offered) {
    Loop card = test::requiredOnlyLoop();
    card.id = QStringLiteral("slack:C1:1.5");
    card.draft = QStringLiteral("Would Tuesday at 10 work?");
    card.offeredSlots = std::move(offered);
    return card;
}

TEST(TakenOfferedSlot, ReportsTheFirstOfferedTimeTakenSince) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).exactNow = kNow;
    const DateInterval past{kNow - kHour, kHour};
    const DateInterval first{kNow + 2 * kHour, kHour};
    const DateInterval second{kNow + 5 * kHour, kHour};
    Meeting meeting;
    meeting.start = kNow - 2 * kHour;
    // The meeting runs from two hours before now to three hours after it, ending exactly when the
    // first slot does. The second slot, five to six hours ahead, stays free.
    meeting.end = kNow + 3 * kHour; // covers the past time and the first
    HeldTime touching;
    // Starts at the very instant the second slot ends, six hours from now: a shared edge is no
    // overlap.
    touching.start = second.end();
    touching.end = second.end() + kHour;
    BusyBlock block;
    // Starts 30 minutes into the second slot and runs an hour past its end, so a partial overlap
    // is enough to count as taken.
    block.start = second.start + 1800;
    block.end = second.end() + kHour;

    struct Row {
        const char* name;
        Loop card;
        std::function<void(AppModel&)> calendar;
        std::optional<DateInterval> taken;
    };
    Loop edited = offering({first});
    // The slot is still covered by the meeting in this row; the edit time alone has to silence the
    // report.
    edited.draftEditedAt = kNow;
    Loop blank = offering({first});
    // Whitespace only, not an empty string, so the check has to trim the text before it calls a
    // draft blank.
    blank.draft = QStringLiteral("  \n");
    const std::vector<Row> rows = {
        {"a meeting on the first", offering({past, first, second}),
         [&](AppModel& m) { coreState(m).setMeetings({meeting}); }, first},
        {"a week meeting counts too", offering({first}),
         [&](AppModel& m) { dayState(m).setWeekMeetings({meeting}); }, first},
        {"the past is never reported", offering({past}),
         [&](AppModel& m) { coreState(m).setMeetings({meeting}); }, std::nullopt},
        {"a hold that only touches", offering({second}),
         [&](AppModel& m) { dayState(m).setHeldTimes({touching}); }, std::nullopt},
        {"a busy block inside", offering({first, second}),
         [&](AppModel& m) { dayState(m).setBusyBlocks({block}); }, second},
        {"a draft the user edited", edited, [&](AppModel& m) { coreState(m).setMeetings({meeting}); },
         std::nullopt},
        {"a blank draft", blank, [&](AppModel& m) { coreState(m).setMeetings({meeting}); }, std::nullopt},
    };
    for (const Row& row : rows) {
        // The rows share one model, so all four lists are emptied first. Otherwise a meeting left
        // by an earlier row would take the slot in a row that expects nothing.
        coreState(model).setMeetings({});
        dayState(model).setWeekMeetings({});
        dayState(model).setHeldTimes({});
        dayState(model).setBusyBlocks({});
        row.calendar(model);
        EXPECT_EQ(day::takenOfferedSlot(model, row.card), row.taken) << row.name;
    }
}

const QString kRelayPath = QStringLiteral("/brenvix/api/ai/responses");

// A Slack card whose draft offers a time that was taken since.
struct RewriteWorld : test::ServedModel {
    RewriteWorld() {
        agree(true);
        sourcesState(*model).setSecrets({{QString(Keychain::brenvixSession), "sess-1"}});
        // The one offered slot starts an hour from now, and timesOffered below names the same
        // start. Both must be gone after a rewrite.
        Loop card = offering({{kNow + kHour, kHour}});
        card.source = LoopSource::slack;
        card.counterpart = QStringLiteral("Bo");
        card.message = QStringLiteral("When can we meet?");
        card.slack = SlackRef{};
        card.slack->channel = QStringLiteral("C1");
        card.slack->ts = QStringLiteral("1.5");
        card.gist = QStringLiteral("Bo wants to meet.");
        card.originalDraft = QStringLiteral("Would Tuesday at 10 work?");
        card.timesOffered = kNow + kHour;
        coreState(*model).setLoops({card});
    }
    // Looks the card up anew on each call and returns a reference into the model, so a test that
    // wants the state before a change must copy it. The card has to be in the list, as the result
    // isn't checked.
    const Loop& card() const { return *findLoop(*model, QStringLiteral("slack:C1:1.5")); }
};

TEST(RewriteWithFreeTimes, ReplacesTheDraftAndForgetsTheOldTimes) {
    RewriteWorld w;
    w.server.on("POST", kRelayPath, test::relayAnswer("Let's find another time."));
    test::finish(day::rewriteWithFreeTimes(w.model.get(), QStringLiteral("slack:C1:1.5")));
    EXPECT_EQ(w.card().draft, "Let's find another time.");
    EXPECT_EQ(w.card().gist, "Bo wants to meet.") << "no gist written keeps the old one";
    // The new text no longer names the old times. Were they kept, the card would go on being
    // checked for a taken slot that its draft doesn't offer.
    EXPECT_FALSE(w.card().offeredSlots);
    EXPECT_FALSE(w.card().timesOffered);
    EXPECT_FALSE(w.card().originalDraft);
    EXPECT_TRUE(listState(*w.model).draftingLoopIDs().empty());
}

TEST(RewriteWithFreeTimes, ACardEditedMeanwhileKeepsTheEdit) {
    RewriteWorld w;
    w.server.on("POST", kRelayPath, test::relayAnswer("Let's find another time."));
    // A QCoro task starts running when it is called, so the rewrite is already under way here. It
    // is finished only after the edit below, which puts the edit between the request and the
    // handling of its answer.
    QCoro::Task<> rewrite = day::rewriteWithFreeTimes(w.model.get(), QStringLiteral("slack:C1:1.5"));
    // The recipients change while the draft is written: the text stays, the
    // card is marked edited.
    changeLoop(*w.model, QStringLiteral("slack:C1:1.5"), [](Loop& l) { l.draftEditedAt = kNow; });
    // A copy, taken after the edit. A reference would compare the card with itself further down
    // and could never fail.
    const Loop edited = w.card();
    test::finish(std::move(rewrite));
    // Compares the whole card, so the offered times and the gist must survive as well as the text.
    EXPECT_EQ(w.card(), edited);
    EXPECT_TRUE(listState(*w.model).draftingLoopIDs().empty());
}

TEST(RewriteWithFreeTimes, AFailureIsAProblemAndLeavesTheCard) {
    RewriteWorld w;
    const Loop before = w.card();
    w.server.on("POST", kRelayPath, FakeHttpServer::Reply::json(400, R"({"error":"bad request"})"));
    test::finish(day::rewriteWithFreeTimes(w.model.get(), QStringLiteral("slack:C1:1.5")));
    EXPECT_EQ(w.card(), before);
    ASSERT_TRUE(listState(*w.model).lastError());
    EXPECT_TRUE(listState(*w.model).lastError()->startsWith("Couldn't draft: "))
        << listState(*w.model).lastError()->toStdString();
    // The mark that a draft is being written has to go on failure too, or the card would stay
    // listed as drafting with nothing under way.
    EXPECT_TRUE(listState(*w.model).draftingLoopIDs().empty());
}

} // namespace
} // namespace brx::offered_slots_test
