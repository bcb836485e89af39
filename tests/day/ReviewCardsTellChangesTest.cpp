// The list's day cards (the week review, the day review and the rest of
// today) follow every change of the cards, but tell their views, and so the
// list around them, only when what they show changed.

#include "day/DayReviewCard.h"
#include "day/RestOfTodayStrip.h"
#include "day/WeekReviewCard.h"
#include "day/WindDown.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "state/Preferences.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace review_cards_tell_changes_test {
namespace {

// 2025-06-11 is a Wednesday.
const QDate kTellDay(2025, 6, 11);

Timestamp tellAt(int h, int mi = 0) { return test::local(kTellDay, h, mi); }

// Three open replies: "old" waited nine days, "b" and "c" came this morning.
std::vector<Loop> tellCards() {
    // Nine days of 86400 seconds lead back to June 2 at 9:00, well over the week that the walk
    // looks for. With ranks 0.5, 0.4 and 0.3 the list starts as b, c, old.
    Loop old = test::rankedReply(QStringLiteral("old"), 0.3, tellAt(9) - 9 * 86400.0);
    Loop b = test::rankedReply(QStringLiteral("b"), 0.5, tellAt(9));
    Loop c = test::rankedReply(QStringLiteral("c"), 0.4, tellAt(9, 30));
    // Loops over pointers so that the three locals themselves are changed; a list of values would
    // only change copies.
    for (Loop* l : {&old, &b, &c}) {
        l->title = QStringLiteral("About ") + l->id;
        l->counterpart = QStringLiteral("Ann Lee");
    }
    return {old, b, c};
}

void changeCard(AppModel& model, const char* id, const std::function<void(Loop&)>& change) {
    changeLoop(model, QString::fromLatin1(id), change);
}

// Each case makes one change to a model watched by all three cards, then checks which of them
// emitted changed.
TEST(ReviewCardsTellChanges, OnlyAChangeOfWhatACardShowsIsTold) {
    struct Case {
        const char* name;
        int hour; // 11: the day runs; 19: it has wound down
        std::function<void(AppModel&)> change;
        // Whether each card must emit changed at least once after the change.
        bool weekTold;
        bool dayTold;
        bool restTold;
    };
    // Raising c from 0.4 to 0.9 puts it above b, yet no card shows that order. Moving b's arrival
    // back eight days, to June 3, gives the week review a second old card. Asking for c by 17:00
    // today makes it due, which only the strip counts. Ending the day early brings in the day
    // review and takes the strip away, so both tell.
    const std::vector<Case> cases = {
        {"a card moves up the list", 11,
         [](AppModel& m) { changeCard(m, "c", [](Loop& l) { l.rank = 0.9; }); }, false, false, false},
        {"a card is retitled", 11,
         [](AppModel& m) { changeCard(m, "b", [](Loop& l) { l.title = QStringLiteral("Budget"); }); }, false,
         false, false},
        {"a card turns a week old", 11,
         [](AppModel& m) { changeCard(m, "b", [](Loop& l) { l.receivedAt = tellAt(9) - 8 * 86400.0; }); },
         true, false, false},
        {"a card is asked for by today", 11,
         [](AppModel& m) { changeCard(m, "c", [](Loop& l) { l.askedBy = tellAt(17); }); }, false, false,
         true},
        {"the classic look hides the walk", 11,
         [](AppModel& m) { coreState(m).mutatePrefs([](Preferences& p) { p.classicLook = true; }); }, true,
         false, false},
        {"the user ends the day early", 11, [](AppModel& m) { sending::toggleWindDown(m); }, false, true,
         true},
        {"after hours a card moves up the list", 19,
         [](AppModel& m) { changeCard(m, "c", [](Loop& l) { l.rank = 0.9; }); }, false, false, false},
        {"after hours the old card is closed", 19,
         [](AppModel& m) {
             // The closing time equals the case's clock, 19:00, so the card counts as closed
             // today. Both reviews change, while the strip, already gone since 16:30, has nothing
             // to tell.
             changeCard(m, "old", [](Loop& l) {
                 l.status = Loop::Status::done;
                 l.closedAt = tellAt(19);
                 l.resolution = QStringLiteral("Sent");
             });
         },
         true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::DayWorld w("America/New_York");
        w.start(tellAt(c.hour));
        markPlanStarted(*w.model);
        coreState(*w.model).setMeetings({test::halfHourMeeting(QStringLiteral("review"), tellAt(14))});
        coreState(*w.model).setLoops(tellCards());
        // Built after the meetings and cards are in place, so filling the model isn't itself the
        // change under test.
        day::WeekReviewCardModel week(*w.model);
        day::DayReviewCardModel dayCard(*w.model);
        day::RestOfTodayStripModel rest(*w.model);
        QSignalSpy weekTold(&week, &day::WeekReviewCardModel::changed);
        QSignalSpy dayTold(&dayCard, &day::DayReviewCardModel::changed);
        QSignalSpy restTold(&rest, &day::RestOfTodayStripModel::changed);
        // What the cards show as they stand; then they settle.
        const QString walk = week.walkText();
        // Kept from before the change, to compare with the text of a card that stays silent.
        const QString closed = dayCard.closedCount();
        const QString summary = rest.summary();
        // Lets the event loop deliver notices still pending from the setup.
        QTest::qWait(0);
        // Without clearing, a signal from the setup would count as an answer to the change.
        weekTold.clear();
        dayTold.clear();
        restTold.clear();

        c.change(*w.model);
        QTest::qWait(0);
        // Asks only whether a signal came, not how many; several for one change would pass too.
        EXPECT_EQ(!weekTold.isEmpty(), c.weekTold);
        EXPECT_EQ(!dayTold.isEmpty(), c.dayTold);
        EXPECT_EQ(!restTold.isEmpty(), c.restTold);
        // A card that said nothing shows what it showed.
        if (!c.weekTold) {
            // Catches the opposite mistake, a card whose text changed without a signal, which
            // would leave its view out of date.
            EXPECT_EQ(week.walkText(), walk);
        }
        if (!c.dayTold) {
            EXPECT_EQ(dayCard.closedCount(), closed);
        }
        if (!c.restTold) {
            EXPECT_EQ(rest.summary(), summary);
        }
    }
}

} // namespace
} // namespace review_cards_tell_changes_test
} // namespace brx
