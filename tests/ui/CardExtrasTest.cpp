/*
 * Checks which of a card's extra actions stays in view as a control and which go into the More
 * menu. The bare functions choose a candidate and fit it to a width; CardExtrasLayout gives the
 * same choice from variant maps and widths set on it, with -1 where the functions give no index.
 */
#include "ui/CardExtras.h"

#include <QSignalSpy>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace brx {
namespace {

CardExtraInfo plain(const char* title, const char* symbol = "star") {
    return {QString::fromUtf8(title), QString::fromUtf8(symbol), false};
}
CardExtraInfo withChoices(const char* title, const char* symbol = "clock") {
    return {QString::fromUtf8(title), QString::fromUtf8(symbol), true};
}

TEST(CardExtras, ThePrimaryIsTheLastSettlingExtraWithoutChoices) {
    // An extra counts as settling by its symbol or by its title: "Stop waiting" is found though it
    // carries the default star. With choices it is passed over, and of two that settle the later
    // wins.
    EXPECT_EQ(primaryExtra({plain("Done", "checkmark"), plain("Also", "checkmark.circle"), plain("X")}), 1);
    EXPECT_EQ(primaryExtra({withChoices("Stop waiting"), plain("X")}), std::nullopt);
    EXPECT_EQ(primaryExtra({withChoices("Later"), plain("Stop waiting")}), 1);
    EXPECT_EQ(primaryExtra({}), std::nullopt);
}

TEST(CardExtras, TheFirstCandidateThatFitsIsShown) {
    const double more = 26;
    // One plain extra: inline when it fits, else alone in the menu.
    const std::vector<CardExtraInfo> one{plain("Snooze")};
    EXPECT_EQ(chooseCardExtras(one, 100, 60, more), (CardExtrasChoice{0, {}}));
    EXPECT_EQ(chooseCardExtras(one, 59, 60, more), (CardExtrasChoice{std::nullopt, {0}}));

    // A choice extra and "Stop waiting": the settling one stays in view.
    const std::vector<CardExtraInfo> two{withChoices("Later"), plain("Stop waiting")};
    EXPECT_EQ(extrasCandidateControl(two), 1);
    EXPECT_EQ(chooseCardExtras(two, 1000, 90, more), (CardExtrasChoice{1, {0}}));
    EXPECT_EQ(moreMenuHelp(two, {0}), QStringLiteral("More: Later"));
    // The menu needs room beside the control: 90 + 26 = 116, one more than the 115 offered, so
    // both extras go into the menu. The lone extra above needs no menu beside it, only its own 60.
    EXPECT_EQ(chooseCardExtras(two, 115, 90, more), (CardExtrasChoice{std::nullopt, {0, 1}}));
    EXPECT_EQ(moreMenuHelp(two, {0, 1}), QStringLiteral("More: Later, Stop waiting"));

    // Two extras without a primary: only the menu, however wide.
    const std::vector<CardExtraInfo> none{plain("A"), plain("B")};
    EXPECT_EQ(extrasCandidateControl(none), std::nullopt);
    EXPECT_EQ(chooseCardExtras(none, 1000, 0, more), (CardExtrasChoice{std::nullopt, {0, 1}}));
}

TEST(CardExtrasLayout, FollowsItsWidthAndReportsTheChoice) {
    CardExtrasLayout layout;
    layout.setExtras({QVariantMap{{"title", "Later"}, {"symbol", "clock"}, {"choices", QVariantList{"1 hour"}}},
                      QVariantMap{{"title", "Stop waiting"}, {"symbol", "xmark"}}});
    layout.setControlWidth(90);
    layout.setOfferedWidth(400);
    EXPECT_EQ(layout.candidateControl(), 1);
    EXPECT_EQ(layout.control(), 1);
    EXPECT_EQ(layout.menu().size(), 1);
    EXPECT_EQ(layout.moreHelp(), QStringLiteral("More: Later"));
    // 100 is wide enough for the control of 90 by itself, but not for the menu beside it.
    layout.setOfferedWidth(100);
    EXPECT_EQ(layout.control(), -1);
    QSignalSpy triggered(&layout, &CardExtrasLayout::triggered);
    layout.run(QStringLiteral("Later"), QStringLiteral("1 hour"));
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered[0][1].toString(), QStringLiteral("1 hour"));
}

} // namespace
} // namespace brx
