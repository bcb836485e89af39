// The reasons an item shows: an agent's ask whose relay to the phone failed
// says that it waits here, on the card and in the item panel, and stops
// saying it once the relay goes through; a card whose Linear issue is due
// says so beside its reason.
#include "card/CardView.h"
#include "card/ItemReasons.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/records/LinearDueIssue.h"
#include "trackers/LinearSync.h"
#include "ui/CardReasons.h"
#include "ui/Paper.h"
#include "ui/PaperColors.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QDate>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using test::str;

class ItemReasonsTest : public ::testing::Test {
  protected:
    ItemReasonsTest() : model(world.env()) { test::setNow(model, world.clock.now()); }

    void show(Loop::Kind kind, bool unreachable) {
        Loop l = test::loop(q("claude:1"), kind, Loop::Source::claudeCode);
        l.title = q("Run the migration");
        l.why = q("Claude Code in app");
        model.core().setLoops({l});
        model.agents().mutatePhoneUnreachable([&](TextSet& ids) {
            ids.clear();
            if (unreachable)
                ids.insert(l.id);
        });
    }
    void setUnreachable(bool on) {
        model.agents().mutatePhoneUnreachable([&](TextSet& ids) {
            if (on)
                ids.insert(q("claude:1"));
            else
                ids.erase(q("claude:1"));
        });
    }
    const Loop& shown() const { return model.core().loops().front(); }

    test::ModelWorld world;
    AppModel model;
};

TEST_F(ItemReasonsTest, OnlyAnAgentsAskThatMissedThePhoneSaysItWaitsHere) {
    const QString waitsHere = q("Claude Code in app \u00B7 Couldn't reach your iPhone \u00B7 waiting here");
    const struct {
        Loop::Kind kind;
        bool unreachable;
        QString line;
    } rows[] = {
        {Loop::Kind::approval, true, waitsHere},
        {Loop::Kind::question, true, waitsHere},
        {Loop::Kind::approval, false, q("Claude Code in app")},
        {Loop::Kind::question, false, q("Claude Code in app")},
        // Only asks go to the phone; another card in the set says nothing.
        {Loop::Kind::waiting, true, q("Claude Code in app")},
        {Loop::Kind::reply, true, q("Claude Code in app")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.kind) << " unreachable " << row.unreachable);
        show(row.kind, row.unreachable);
        EXPECT_EQ(str(list::reasonLine(model, shown(), q("Run the migration"), std::nullopt).value_or(QString())),
                  str(row.line));
    }
    show(Loop::Kind::approval, true);
    const std::vector<list::ReasonChip> chips = list::reasonChips(shown(), model, list::reasonChipCount(true));
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[1].tint, toQColor(Paper::duskColor));
    EXPECT_FALSE(chips[0].tint);
}

QStringList chipTexts(const LoopCardView& view) {
    QStringList texts;
    for (const QVariant& chip : view.chips())
        texts << chip.toMap().value(QStringLiteral("text")).toString();
    return texts;
}

TEST_F(ItemReasonsTest, TheCardFollowsTheRelaysOutcome) {
    show(Loop::Kind::approval, false);
    LoopCardView view(model, q("claude:1"));
    QSignalSpy changed(&view, &LoopCardView::changed);
    EXPECT_EQ(chipTexts(view), QStringList{q("Claude Code in app")});

    setUnreachable(true);
    EXPECT_EQ(chipTexts(view), (QStringList{q("Claude Code in app"), list::phoneUnreachableReason()}));
    EXPECT_GE(changed.count(), 1);

    setUnreachable(false);
    EXPECT_EQ(chipTexts(view), QStringList{q("Claude Code in app")});
}

// The Linear issue a card names (the last part of its reason) carries its
// due word as a chip after the reason, on the card as the due list changes.
TEST_F(ItemReasonsTest, ACardsDueLinearIssueSaysWhenItIsDue) {
    test::ScopedTimeZone zone("UTC");
    Loop l = test::loop(q("linear:n1"), Loop::Kind::reply, Loop::Source::linear);
    l.why = q("Assigned to you \u00B7 E-1");
    model.core().setLoops({l});
    const QString today = trackers::linearDay(model.core().exactNow);
    const QString yesterday = QDate::fromString(today, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    const struct {
        QString issue;
        QString due;
        QStringList chips;
    } rows[] = {
        {q("E-1"), yesterday, {q("Assigned to you \u00B7 E-1"), q("Overdue")}},
        {q("E-1"), today, {q("Assigned to you \u00B7 E-1"), q("Due today")}},
        // Another issue due says nothing on this card.
        {q("E-12"), today, {q("Assigned to you \u00B7 E-1")}},
    };
    LoopCardView view(model, q("linear:n1"));
    for (const auto& row : rows) {
        SCOPED_TRACE(str(row.issue + u' ' + row.due));
        model.agents().setLinearDue({LinearDueIssue{row.issue, q("Ship it"), Url(q("https://linear.app/e")), row.due}});
        QStringList texts;
        for (const list::ReasonChip& chip : list::reasonChips(shown(), model, 0))
            texts << chip.text;
        EXPECT_EQ(texts, row.chips);
        EXPECT_EQ(chipTexts(view), row.chips);
    }
}

} // namespace
} // namespace brx
