// Cards that came back because their person wrote, as the user hears of
// them: one plain notice for a lone card, one group notice that keeps its id
// while cards keep coming within a minute, and the group's words.

#include "triage/TheyWrote.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTypes.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "ui/Notifier.h"

#include <gtest/gtest.h>
#include <vector>

namespace brx::they_wrote_test {
namespace {

using triage::TheyWroteNote;
using Weight = Notifier::Weight;

QString q(const char* s) { return QString::fromUtf8(s); }

const Timestamp kStart{1'800'000'000};

struct Wrote : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    std::vector<Notifier::Notification> posted;
    std::set<NotifierKind> muted;
    bool inMeeting = false;

    Wrote() {
        coreState(model).savingStopped = true;
        Notifier& notifier = *listState(model).notifier;
        notifier.deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
        notifier.muted = [this] { return muted; };
        notifier.inMeeting = [this] { return inMeeting; };
        std::vector<Loop> cards;
        for (const char* id : {"gmail:a", "gmail:b", "gmail:c", "gmail:d", "agent:e"}) {
            Loop card = test::loop(q(id));
            card.title = q("Title of ") + q(id).mid(q(id).indexOf(u':') + 1);
            cards.push_back(card);
        }
        coreState(model).setLoops(cards);
    }
    // Hands over one note per card `at` seconds after the start.
    void wrote(double at, std::vector<std::pair<const char*, const char*>> cards) {
        test::setNow(model, Timestamp{kStart.seconds + at});
        std::vector<TheyWroteNote> notes;
        for (const auto& [card, writer] : cards)
            notes.push_back({q(card), q(writer), q("T ") + q(card), q("B ") + q(card)});
        triage::notifyTheyWrote(model, notes);
    }
    std::vector<QString> groupCards() const {
        std::vector<QString> ids;
        for (const auto& pair : dayState(model).theyWroteTogether->cards)
            ids.push_back(pair.card);
        return ids;
    }
};

TEST_F(Wrote, AGroupGrowsWithinAMinuteOfItsLastGrowthAndKeepsItsId) {
    triage::notifyTheyWrote(model, {});
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(dayState(model).theyWroteTogether);

    // A lone card: its own notice under its own id, with sound.
    wrote(0, {{"gmail:a", "Ann"}});
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].identifier, q("gmail:a"));
    EXPECT_EQ(posted[0].title, q("T gmail:a"));
    EXPECT_EQ(posted[0].body, q("B gmail:a"));
    EXPECT_EQ(posted[0].weight, Weight::needsYou);
    EXPECT_TRUE(posted[0].group.empty());
    EXPECT_FALSE(dayState(model).theyWroteTogether->banner);

    // 30 s later another card: one group notice replaces the first, no sound.
    wrote(30, {{"gmail:b", "Bo"}});
    ASSERT_EQ(posted.size(), 2u);
    const QString banner = posted[1].identifier;
    EXPECT_TRUE(banner.startsWith(q("they-wrote:"))) << banner.toStdString();
    EXPECT_EQ(banner, banner.toUpper().replace(q("THEY-WROTE:"), q("they-wrote:")));
    EXPECT_EQ(posted[1].group, (std::vector<QString>{q("gmail:a"), q("gmail:b")}));
    EXPECT_EQ(posted[1].weight, Weight::again);
    EXPECT_EQ(posted[1].title, q("Ann and Bo wrote"));
    EXPECT_EQ(posted[1].body, q("Back on your list: Title of a and Title of b"));
    EXPECT_EQ(dayState(model).theyWroteTogether->banner, banner);

    // 40 s after that (70 s after the first): still the same group, updated quietly.
    wrote(70, {{"gmail:c", "Ann"}});
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[2].identifier, banner);
    EXPECT_EQ(posted[2].weight, Weight::news);
    EXPECT_EQ(posted[2].title, q("Ann and Bo wrote"));
    EXPECT_EQ(posted[2].body, q("Back on your list: Title of a, Title of b and 1 more"));

    // The same card again moves to the end, counted once; a closed card falls out.
    changeLoop(model, q("gmail:b"), [](Loop& l) { l.status = Loop::Status::done; });
    wrote(100, {{"gmail:a", "Ann"}});
    EXPECT_EQ(groupCards(), (std::vector<QString>{q("gmail:c"), q("gmail:a")}));
    EXPECT_EQ(posted.back().identifier, banner);
    EXPECT_EQ(posted.back().title, q("Ann wrote"));
    EXPECT_EQ(dayState(model).theyWroteTogether->lastAt, Timestamp{kStart.seconds + 100});

    // 61 s after the last growth: a fresh group, a lone card's notice again.
    wrote(161, {{"gmail:d", "Di"}});
    EXPECT_EQ(posted.back().identifier, q("gmail:d"));
    EXPECT_EQ(posted.back().weight, Weight::needsYou);
    EXPECT_FALSE(dayState(model).theyWroteTogether->banner);

    // Two at once in a fresh group: a new id, with sound.
    wrote(300, {{"gmail:a", "Ann"}, {"gmail:c", "Cy"}});
    EXPECT_TRUE(posted.back().identifier.startsWith(q("they-wrote:")));
    EXPECT_NE(posted.back().identifier, banner);
    EXPECT_EQ(posted.back().weight, Weight::needsYou);
}

TEST_F(Wrote, MutedStillRecordsAndAMeetingQuietsAllButAgents) {
    muted = {NotifierKind::theyWrote};
    wrote(0, {{"gmail:a", "Ann"}});
    wrote(10, {{"gmail:b", "Bo"}});
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(groupCards(), (std::vector<QString>{q("gmail:a"), q("gmail:b")}));
    EXPECT_TRUE(dayState(model).theyWroteTogether->banner);

    muted.clear();
    inMeeting = true;
    wrote(100, {{"gmail:a", "Ann"}});
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted.back().weight, Weight::news);
    wrote(200, {{"agent:e", "Ann"}});
    EXPECT_EQ(posted.back().weight, Weight::needsYou);
    wrote(220, {{"gmail:c", "Cy"}});
    EXPECT_EQ(posted.back().weight, Weight::news);
}

TEST(TheyWroteText, TitlesAndBodies) {
    const struct {
        std::vector<const char*> writers;
        std::vector<const char*> asks;
        const char* title;
        const char* body;
    } rows[] = {
        {{"A"}, {"x"}, "A wrote", "Back on your list: x"},
        {{"A", "B", "A"}, {"", "", ""}, "A and B wrote", "Back on your list: 3 things"},
        {{"B", "A"}, {"x", "y"}, "B and A wrote", "Back on your list: x and y"},
        {{"B", "A", "A"}, {"x", "", ""}, "A and B wrote", "Back on your list: x"},
        {{"A", "B", "C", "D"}, {"x", "", "y", "z"}, "A and 3 others wrote", "Back on your list: x, y and 1 more"},
        {{"A", "B", "C"}, {"x", "y", "z"}, "A and 2 others wrote", "Back on your list: x, y and 1 more"},
    };
    for (const auto& r : rows) {
        std::vector<QString> writers, asks;
        for (const char* w : r.writers) writers.push_back(q(w));
        for (const char* a : r.asks) asks.push_back(q(a));
        const triage::TheyWroteText got = triage::theyWroteText(writers, asks);
        EXPECT_EQ(got.title, q(r.title)) << r.title;
        EXPECT_EQ(got.body, q(r.body)) << r.body;
    }
}

} // namespace
} // namespace brx::they_wrote_test
