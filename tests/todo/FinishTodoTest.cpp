/*
 * Checks how finishing one to-do row closes every open card of the same task, and how a single
 * undo reopens them. Cards are tied together by `sameAs`, which holds the id of the task's lead
 * card. The first test asks for those cards from a plain list; the others load cards into a model
 * with a set time, finish a row by id, and read the outcome from the cards and the toast.
 */
#include "todo/FinishTodo.h"

#include "day/UndoLast.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

constexpr Timestamp kFinishNow{800000000};

// A null `sameAs` leaves the card unlinked, as a lead or a task of its own; `receivedAt` decides
// its place among the task's cards.
Loop taskCard(const char* id, const char* sameAs, double receivedAt) {
    Loop l = test::loop(QString::fromLatin1(id));
    if (sameAs)
        l.sameAs = QString::fromLatin1(sameAs);
    l.receivedAt = Timestamp{receivedAt};
    return l;
}

// Empty for an unknown id, for a card that is not done, and for a done card without a resolution.
std::optional<QString> resolutionOf(const AppModel& model, const char* id) {
    const Loop* loop = findLoop(model, QString::fromLatin1(id));
    return loop && loop->status == Loop::Status::done ? loop->resolution : std::nullopt;
}

TEST(FinishTodo, TheSameTaskCardsAreTheOpenRealOnesOldestFirst) {
    Loop done = taskCard("done", "lead", 10);
    done.status = Loop::Status::done;
    Loop sample = taskCard("sample", "lead", 10);
    sample.isDemo = true;
    // "late" (30) stands before "early" (20), so list order alone would give the wrong answer;
    // "done" and "sample" (10) would come first if they were let in.
    const std::vector<Loop> loops{taskCard("lead", nullptr, 5), taskCard("late", "lead", 30),
                                  taskCard("early", "lead", 20), done,
                                  sample, taskCard("other", "elsewhere", 1), taskCard("self", "self", 1)};
    EXPECT_EQ(test::ids(list::todoAlso(QStringLiteral("lead"), loops)),
              (std::vector<QString>{QStringLiteral("early"), QStringLiteral("late")}));
    // A card that names itself is not counted as its own other card.
    EXPECT_TRUE(list::todoAlso(QStringLiteral("self"), loops).empty());
}

TEST(FinishTodo, TickingOrDismissingClosesTheTaskAndOneUndoBringsItBack) {
    for (const bool done : {true, false}) {
        // A new world each round, so no card or toast of the first carries over.
        test::ModelWorld world;
        OwnedModel modelOwned(world.env());
        AppModel& model = *modelOwned;
        test::setNow(model, kFinishNow);
        coreState(model).setLoops({taskCard("lead", nullptr, 5), taskCard("mail", "lead", 7),
                                   taskCard("slack", "lead", 6), taskCard("apart", nullptr, 8)});

        list::finishTodo(model, QStringLiteral("lead"), done);
        const QString resolution = done ? QStringLiteral("Marked done") : QStringLiteral("Dismissed");
        for (const char* id : {"mail", "slack"})
            EXPECT_EQ(resolutionOf(model, id), resolution) << id << " done " << done;
        // The lead only has to be closed; its wording is left open here.
        EXPECT_TRUE(resolutionOf(model, "lead").has_value());
        EXPECT_FALSE(resolutionOf(model, "apart").has_value());
        ASSERT_TRUE(coreState(model).toast().has_value());
        // The toast names the cards closed beside the lead, oldest first: slack (6), then mail
        // (7), though mail was stored first.
        EXPECT_EQ(test::ids(coreState(model).toast()->undoAlso),
                  (std::vector<QString>{QStringLiteral("slack"), QStringLiteral("mail")}));

        // No id is passed: this one call has to reopen all three.
        sending::undoLast(model);
        for (const char* id : {"lead", "mail", "slack"})
            EXPECT_FALSE(resolutionOf(model, id).has_value()) << id << " done " << done;
    }
}

TEST(FinishTodo, AnUnknownOrAlreadyClosedIdDoesNothing) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    test::setNow(model, kFinishNow);
    // A row ticked off after its card was closed elsewhere: the card keeps
    // how it was closed, and its task's other card stays open.
    Loop closed = taskCard("closed", nullptr, 4);
    closed.status = Loop::Status::done;
    closed.resolution = QStringLiteral("Answered");
    // A minute before the model's time (799999940), so closing it again at the present time would
    // show.
    closed.closedAt = Timestamp{kFinishNow.seconds - 60};
    coreState(model).setLoops({taskCard("a", nullptr, 5), taskCard("b", "missing", 6), closed,
                               taskCard("c", "closed", 7)});
    // Both rounds share one model, since neither may change anything.
    for (const bool done : {true, false}) {
        // Card "b" names this id as its lead, but no such card exists, so "b" must stay open.
        list::finishTodo(model, QStringLiteral("missing"), done);
        list::finishTodo(model, QStringLiteral("closed"), done);
        EXPECT_FALSE(resolutionOf(model, "b").has_value());
        EXPECT_FALSE(resolutionOf(model, "c").has_value());
        EXPECT_EQ(resolutionOf(model, "closed"), QStringLiteral("Answered"));
        EXPECT_EQ(findLoop(model, QStringLiteral("closed"))->closedAt, closed.closedAt);
        EXPECT_FALSE(coreState(model).toast().has_value());
    }
}

} // namespace
} // namespace brx
