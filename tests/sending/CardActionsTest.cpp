/*
 * Three table-driven tests act on a model built by the test support and compare the state that
 * results. The first asks whether a card counts as being worked on, the second whether a connector
 * item loses its completed mark when its card is reopened, and the third presses the wind-down
 * toggle twice around the day's wind-down time. Cards and preferences are put into the model
 * first, since the functions under test read them from there. The first and third tests keep one
 * model for all their rows, so each row sets again the state that an earlier row may have left.
 */
#include "sending/CardActions.h"
#include "day/WindDown.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/AgentDraft.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Moment.h"
#include "model/records/SendReport.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::q;

// In the first test it matters only that this time is present on a draft. In the wind-down test it
// picks the day whose wind-down is worked out.
constexpr Timestamp kCardActionsNow{800000000};

TEST(CardActions, TheCardInHand) {
    struct Case {
        const char* name;
        Loop::Status status;
        bool editing;
        bool draftEdited;
        bool agentDraftEdited;
        std::optional<bool> interrupted;
        bool inHand;
    };
    // A finished card is in hand only while it is being edited: the row with status done, an
    // edited draft and an interrupted send expects false. On an open card either edit time or a
    // true interruption is enough, while an interruption stored as false counts like none.
    const Case cases[] = {
        {"sending, not edited", Loop::Status::sending, false, false, false, std::nullopt, true},
        {"done, being edited", Loop::Status::done, true, false, false, std::nullopt, true},
        {"done, draft edited", Loop::Status::done, false, true, false, true, false},
        {"open, draft edited", Loop::Status::open, false, true, false, std::nullopt, true},
        {"open, agent draft edited", Loop::Status::open, false, false, true, std::nullopt, true},
        {"open, send interrupted", Loop::Status::open, false, false, false, true, true},
        {"open, interrupted false", Loop::Status::open, false, false, false, false, false},
        {"open, nothing", Loop::Status::open, false, false, false, std::nullopt, false},
    };
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop card = test::loop(q("a"));
        card.status = c.status;
        if (c.draftEdited)
            card.draftEditedAt = kCardActionsNow;
        if (c.agentDraftEdited) {
            AgentDraft draft;
            draft.editedAt = kCardActionsNow;
            card.agentDraft = draft;
        }
        card.sendInterrupted = c.interrupted;
        // The model outlives the rows, so the id is written each time, also as nothing. Otherwise
        // the row being edited would leave card "a" in hand for the rows after it.
        coreState(model).setEditingLoopID(c.editing ? std::optional<QString>(q("a")) : std::nullopt);
        EXPECT_EQ(isWorkingOn(model, card), c.inHand);
    }
}

TEST(CardActions, AConnectorItemReopensOnlyAfterMarkedDone) {
    struct Case {
        const char* name;
        bool connector;
        const char* resolution;
        std::optional<bool> completedAfter;
    };
    const Case cases[] = {
        {"marked done", true, "Marked done", std::nullopt},
        {"dismissed", true, "Dismissed", true},
        {"no connector", false, "Marked done", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedModel modelOwned{test::modelEnv()};
        AppModel& model = *modelOwned;
        Loop card = test::loop(q("a"));
        if (c.connector)
            card.connector = ConnectorRef{q("c1"), q("Tasks"), q("checklist"), q("i1"), {}, true, {}};
        // The copy stands for the card as it was when finished. Its connector still says
        // completed, and its resolution decides what may be reopened.
        Loop replaced = card;
        replaced.status = Loop::Status::done;
        replaced.resolution = q(c.resolution);
        // The list holds the card with completed set to true. The call is judged by what it does
        // to this stored card, which is read back below.
        coreState(model).setLoops({card});
        sending::reopenConnectorItem(model, card, replaced);
        const Loop* after = findLoop(model, q("a"));
        ASSERT_NE(after, nullptr);
        // After "Marked done" the completed mark is cleared to nothing, not set to false. After
        // "Dismissed" it stays true. A card without a connector also reads as nothing here, so the
        // third row shows that none was added with a mark.
        EXPECT_EQ(after->connector ? after->connector->completed : std::nullopt, c.completedAfter);
    }
}

TEST(CardActions, WindDownFlipsAgainstTheClockForToday) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.shutdownHour = 16;
        p.shutdownMinute = 30;
    });
    test::setNow(model, kCardActionsNow);
    // The preferences above must be set before this, because the 16:30 they give is the base that
    // every row counts from.
    const Timestamp windDown = list::shutdownToday(model);
    const qint64 today = Calendar::current().dayNumber(windDown);
    const QString note = q("shutdown:") + QString::number(today);

    struct Step {
        std::optional<bool> override;
        bool noted;
    };
    struct Case {
        const char* name;
        double sinceWindDown;
        std::optional<bool> earlier; // an override of yesterday
        Step first, second;
    };
    const Case cases[] = {
        {"17:00", 1800, std::nullopt, {false, false}, {std::nullopt, true}},
        {"10:00", -6.5 * 3600, std::nullopt, {true, false}, {std::nullopt, false}},
        {"10:00 after ending yesterday by hand", -6.5 * 3600, true, {true, false}, {std::nullopt, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The names of the rows follow from 16:30: 1800 seconds later is 17:00, and 6.5 hours
        // earlier is 10:00.
        coreState(model).exactNow = windDown + c.sinceWindDown;
        dayState(model).notified.clear();
        dayState(model).setShutdownOverride(c.earlier);
        // An override counts for the day stored beside it. The last row stamps it with yesterday,
        // and expects the same results as the row with no override at all.
        dayState(model).setShutdownOverrideDay(c.earlier ? std::optional<qint64>(today - 1) : std::nullopt);
        // The two presses share their state, so the second undoes the first. At 17:00 the first
        // press overrides the ended day with false, and the second clears the override and notes
        // the day's shutdown as notified. At 10:00 the first press ends the day early with true,
        // and the second clears that without a note.
        for (const Step& step : {c.first, c.second}) {
            sending::toggleWindDown(model);
            EXPECT_EQ(dayState(model).shutdownOverride(), step.override);
            EXPECT_EQ(dayState(model).shutdownOverrideDay(),
                      step.override ? std::optional<qint64>(today) : std::nullopt);
            EXPECT_EQ(list::shutdownOverrideForToday(model), step.override);
            EXPECT_EQ(dayState(model).notified.contains(note), step.noted);
        }
    }
}

} // namespace
} // namespace brx
