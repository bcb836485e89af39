// The add field of the to-do window: what Return adds, what it says, and
// how long it says it.
#include "todo/TodoAddField.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

class TodoAddFieldTest : public ::testing::Test {
  protected:
    void SetUp() override { test::setNow(model, Timestamp{800000000}); }
    void submit(const char* line) {
        field.setLine(QString::fromUtf8(line));
        field.submit();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    std::vector<const Loop*> added() const {
        std::vector<const Loop*> found;
        for (const Loop& loop : coreState(model).loops())
            if (loop.source == Loop::Source::added)
                found.push_back(&loop);
        return found;
    }

    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    list::TodoAddFieldModel field{model};
};

TEST_F(TodoAddFieldTest, ReturnAddsAPromiseAndSaysSoForTwoSeconds) {
    submit("  send Ines the deck ");
    EXPECT_EQ(field.line(), QString());
    EXPECT_EQ(field.said(), QStringLiteral("Added to your list"));
    const std::vector<const Loop*> cards = added();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->title, QStringLiteral("Send Ines the deck"));
    EXPECT_EQ(cards[0]->kind, Loop::Kind::promise);
    EXPECT_EQ(cards[0]->status, Loop::Status::open);
    EXPECT_TRUE(cards[0]->id.startsWith(QStringLiteral("added:")));

    // A second add a second later: its words replace the first's, and the
    // first add's two seconds clear them.
    world.clock.advance(1);
    submit("book the room");
    EXPECT_EQ(added().size(), 2u);
    world.clock.advance(1.01);
    EXPECT_EQ(field.said(), QString());
    // Its words stay while it fades out.
    EXPECT_EQ(field.saidWords(), QStringLiteral("Added to your list"));
}

TEST_F(TodoAddFieldTest, ALineWithoutALetterStaysAndAnAddThatDidNotRunComesBack) {
    submit("12:30 -- !!");
    EXPECT_EQ(field.line(), QStringLiteral("12:30 -- !!"));
    EXPECT_TRUE(added().empty());
    EXPECT_EQ(field.said(), QString());

    field.setLine(QString());
    field.confirm(QStringLiteral("call the bank"), QString());
    EXPECT_EQ(field.line(), QStringLiteral("call the bank"));
    EXPECT_EQ(field.said(), QString());
    // A line typed meanwhile is not overwritten.
    field.setLine(QStringLiteral("new"));
    field.confirm(QStringLiteral("call the bank"), QString());
    EXPECT_EQ(field.line(), QStringLiteral("new"));
}

// A line that also reads as a wait on someone (a plan or a rule alike) is
// added as a to-do all the same: the field adds what the line owes.
TEST_F(TodoAddFieldTest, ALineThatAlsoReadsAsAWaitIsAddedAsAToDo) {
    test::ScopedLocale english;
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    Loop dana = test::loop(QStringLiteral("gmail:dana"));
    dana.counterpart = QStringLiteral("Dana Scully");
    dana.counterpartEmail = QStringLiteral("dana@acme.example");
    addLoop(model, dana);
    submit("if Dana hasn't replied by Friday");
    const std::vector<const Loop*> cards = added();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->kind, Loop::Kind::promise);
    EXPECT_TRUE(field.said().startsWith(u"Added")) << field.said().toStdString();
}

} // namespace
} // namespace brx
