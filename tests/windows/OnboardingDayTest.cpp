/*
 * Exercises the day arc's geometry, then the day and midday pages on top of it. The arc functions
 * are checked as plain calculations: minutes after midnight become a fraction, and a fraction
 * becomes a point in a given size. The page tests share a fixture in which a view is handed a flow
 * over a real model, so a choice made in the view can be read back from the model's preferences.
 * The last two tests load the QML itself and look at the items it builds.
 */
#include "windows/OnboardingDay.h"
#include "model/AgentDecision.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"

#include "model/CoreState.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "windows/OnboardingFlow.h"

#include <QAccessible>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QUrl>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

namespace brx::windows {
namespace {

// Minutes count from midnight, so 8:45 is 525; the fraction runs from 0 at the arc's left end to 1
// at its right.
struct OnboardingDayFraction {
    double minutes;
    double fraction;
};

class OnboardingDayArcFraction : public ::testing::TestWithParam<OnboardingDayFraction> {};

// The defaults (8:45 and 16:30), and times before 5:00 and after 22:00,
// which stay at the ends of the arc.
TEST_P(OnboardingDayArcFraction, FollowsTheDayFromFiveToTwentyTwo) {
    // The span is 1020 minutes, so 525 gives (525 - 300) / 1020 = 0.22059. The tolerance covers
    // expected values rounded to four places.
    EXPECT_NEAR(dayFraction(GetParam().minutes), GetParam().fraction, 5e-5);
}

// 300 and 1320 are exactly the two ends of the day, while 240 and 1425 lie outside it and must
// give the same 0 and 1 instead of running off the arc.
INSTANTIATE_TEST_SUITE_P(Times, OnboardingDayArcFraction,
                         ::testing::Values(OnboardingDayFraction{525, 0.2206}, OnboardingDayFraction{990, 0.6765},
                                           OnboardingDayFraction{240, 0}, OnboardingDayFraction{1425, 1},
                                           OnboardingDayFraction{300, 0}, OnboardingDayFraction{1320, 1}));

// With a size of 400 by 84 the ends sit 18 in from each side at y 80, and the middle rises to y
// 18, since y grows downward.
TEST(OnboardingDayArc, BowsUpwardFromLeftToRightInsideItsMargins) {
    const QSizeF size(400, 84);
    const QPointF left = dayArcPoint(0, size);
    const QPointF top = dayArcPoint(0.5, size);
    const QPointF right = dayArcPoint(1, size);
    EXPECT_NEAR(left.x(), 18, 1e-9);
    EXPECT_NEAR(left.y(), 80, 1e-9);
    EXPECT_NEAR(top.x(), 200, 1e-9);
    EXPECT_NEAR(top.y(), 18, 1e-9);
    EXPECT_NEAR(right.x(), 382, 1e-9);
    EXPECT_NEAR(right.y(), 80, 1e-9);

    // The day's stretch: 61 points from sunrise to sunset.
    const QPainterPath day = dayArcPath(dayFraction(525), dayFraction(990), size);
    // Sixty segments need 61 points, so the last index is 60. This must stay an ASSERT, because
    // the checks below index into the path.
    ASSERT_EQ(day.elementCount(), 61);
    EXPECT_EQ(QPointF(day.elementAt(0)), dayArcPoint(dayFraction(525), size));
    EXPECT_EQ(QPointF(day.elementAt(60)), dayArcPoint(dayFraction(990), size));

    const auto suns = daySuns(525, 990);
    EXPECT_EQ(suns[0].symbol, u"sunrise.fill");
    // The middle sun stands halfway between the two ends of the day on the arc, here (0.2206 +
    // 0.6765) / 2, about 0.4485, and not at the arc's own top.
    EXPECT_NEAR(suns[1].fraction, (dayFraction(525) + dayFraction(990)) / 2, 1e-12);
    EXPECT_EQ(suns[1].frame, 24);
    EXPECT_EQ(suns[2].symbol, u"sunset.fill");
}

// Declaration order matters: the flow refers to the model and so comes after it, which also means
// it is destroyed first.
struct OnboardingDayPages : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    OnboardingFlow flow{model};
};

// A pick goes from the view into the preferences, and the view's start and end then come out
// changed without setting the flow again.
TEST_F(OnboardingDayPages, ATimePickedInATileMovesTheArc) {
    OnboardingDayView view;
    view.setFlow(&flow);
    EXPECT_EQ(view.start(), 525);
    EXPECT_EQ(view.end(), 990);
    const QVariantList tiles = view.tiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0].toMap()[QStringLiteral("firstHour")], 4);
    EXPECT_EQ(tiles[1].toMap()[QStringLiteral("lastHour")], 23);
    EXPECT_EQ(tiles[1].toMap()[QStringLiteral("help")], QStringLiteral("Choose the time for your wind-down"));

    QSignalSpy changed(&view, &OnboardingDayView::changed);
    view.pickTime(QStringLiteral("morning"), 9, 15);
    view.pickTime(QStringLiteral("windDown"), 23, 45);
    // A lower bound, because the test does not care whether one pick signals more than once, just
    // that the picks are announced.
    EXPECT_GE(changed.count(), 2);
    EXPECT_EQ(coreState(model).prefs().morningHour, 9);
    EXPECT_EQ(coreState(model).prefs().morningMinute, 15);
    // 9 * 60 + 15 = 555.
    EXPECT_EQ(view.start(), 555);
    EXPECT_EQ(view.end(), 1425);
    // The view keeps the picked 23:45 as 1425; the limit at 22:00 applies to the sun's position
    // alone, so a late time is not altered in the view.
    EXPECT_EQ(dayFraction(view.end()), 1);
}

// An empty choice means not answered yet, which differs from a stored false.
struct OnboardingMiddayCase {
    std::optional<bool> choice;
    bool classicLook;
    bool answer;
};

class OnboardingMiddayShown : public OnboardingDayPages, public ::testing::WithParamInterface<OnboardingMiddayCase> {};

// Before an answer the classic look stands in for it.
TEST_P(OnboardingMiddayShown, SelectsTheTileAndLineOfTheAnswer) {
    coreState(model).mutatePrefs([&](Preferences& p) {
        p.middayCheckInChoice = GetParam().choice;
        p.classicLook = GetParam().classicLook;
    });
    OnboardingMiddayView view;
    view.setFlow(&flow);
    const bool yes = GetParam().answer;
    EXPECT_EQ(view.answer(), yes);
    const QVariantList tiles = view.tiles();
    // The first tile is yes and the second no, and exactly one of them is selected, even before an
    // answer is stored.
    EXPECT_EQ(tiles[0].toMap()[QStringLiteral("selected")].toBool(), yes);
    EXPECT_EQ(tiles[1].toMap()[QStringLiteral("selected")].toBool(), !yes);
    EXPECT_EQ(view.reflection(),
              yes ? QStringLiteral("Brenvix checks in once, when a free stretch begins, so the afternoon holds no "
                                   "surprises.")
                  : QStringLiteral("Your plan as the day starts, and wind-down before it ends. Nothing in between."));
}

// The first two cases have no answer and follow the look. The last two pair an answer with the
// opposite look, which shows that a stored answer wins.
INSTANTIATE_TEST_SUITE_P(Answers, OnboardingMiddayShown,
                         ::testing::Values(OnboardingMiddayCase{std::nullopt, false, false},
                                           OnboardingMiddayCase{std::nullopt, true, true},
                                           OnboardingMiddayCase{true, false, true},
                                           OnboardingMiddayCase{false, true, false}));

// The tiles' numbers are their digit keys: 1 stores yes and 2 stores no,
// also when that answer is already shown; other digits store nothing.
TEST_F(OnboardingDayPages, KeysOneAndTwoStoreTheMiddayAnswer) {
    OnboardingMiddayView view;
    view.setFlow(&flow);
    const QVariantList tiles = view.tiles();
    EXPECT_EQ(tiles[0].toMap()[QStringLiteral("number")], 1);
    EXPECT_EQ(tiles[1].toMap()[QStringLiteral("number")], 2);

    // Tried first, while the choice is still empty, so that a stray write of either answer would
    // show.
    view.chooseTile(3);
    EXPECT_EQ(coreState(model).prefs().middayCheckInChoice, std::nullopt);
    view.chooseTile(2);
    EXPECT_EQ(coreState(model).prefs().middayCheckInChoice, std::optional<bool>(false));
    view.chooseTile(1);
    EXPECT_EQ(coreState(model).prefs().middayCheckInChoice, std::optional<bool>(true));
    EXPECT_TRUE(view.answer());
    view.chooseTile(2);
    EXPECT_EQ(coreState(model).prefs().middayCheckInChoice, std::optional<bool>(false));
}

// The ChoiceTiles of `item`, in the order they are drawn.
void onboardingDayTiles(QQuickItem* item, QList<QQuickItem*>& tiles) {
    // Visits a child before its own children, which gives the tiles in tree order.
    for (QQuickItem* child : item->childItems()) {
        // QML adds a generated suffix to the class name of a type defined in QML, so only the
        // start of the name can be compared.
        if (QString::fromLatin1(child->metaObject()->className()).startsWith(QLatin1String("ChoiceTile")))
            tiles << child;
        onboardingDayTiles(child, tiles);
    }
}

// A tile chosen (by a click or its digit key) stores its answer, and the
// tiles follow in place rather than being made again.
TEST_F(OnboardingDayPages, TheMiddayPagesTilesStoreTheirAnswerAndStay) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Brenvix/windows/qml/OnboardingMiddayPage.qml")));
    // The page is declared after the engine and so is destroyed before it. The flow goes in as an
    // initial property so that it is there while the page is being created.
    std::unique_ptr<QObject> page(
        component.createWithInitialProperties({{QStringLiteral("flow"), QVariant::fromValue(&flow)}}));
    ASSERT_TRUE(page) << component.errorString().toStdString();
    QList<QQuickItem*> tiles;
    onboardingDayTiles(qobject_cast<QQuickItem*>(page.get()), tiles);
    ASSERT_EQ(tiles.size(), 2);
    // A QPointer turns null when its item is deleted, so the check after the first choice fails if
    // the tiles were rebuilt.
    const QPointer<QQuickItem> yes = tiles[0];
    EXPECT_FALSE(yes->property("selected").toBool());

    // The page is in no window here, so `chosen` is invoked by name in place of a click.
    QMetaObject::invokeMethod(yes, "chosen");
    EXPECT_EQ(coreState(model).prefs().middayCheckInChoice, std::optional<bool>(true));
    ASSERT_TRUE(yes);
    EXPECT_TRUE(yes->property("selected").toBool());
    QMetaObject::invokeMethod(tiles[1], "chosen");
    EXPECT_EQ(coreState(model).prefs().middayCheckInChoice, std::optional<bool>(false));
    EXPECT_FALSE(yes->property("selected").toBool());
}

// Each tile's time menu is named by the tile's title for a screen reader,
// its label hidden (the tile shows the title beside it).
TEST_F(OnboardingDayPages, EachTimeMenuIsNamedByItsTilesTitle) {
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: shown
    required property OnboardingFlow flow
    width: 560; height: 520; visible: true
    OnboardingDayPage { width: 520; flow: shown.flow }
})",
                      {{QStringLiteral("flow"), QVariant::fromValue(&flow)}});
    ASSERT_NE(w.window, nullptr) << w.error;
    w.layOut();
    QStringList menus;
    // A std::function, because the lambda has to call itself by name for the children.
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
            iface && iface->role() == QAccessible::ComboBox)
            menus << iface->text(QAccessible::Name);
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(w.window->contentItem());
    // Comparing the whole list checks the order and the number of menus as well as their names.
    EXPECT_EQ(menus, (QStringList{QStringLiteral("Morning plan"), QStringLiteral("Wind-down")}));
    for (QObject* menu : test::madeOf(w.window, "TimeMenu"))
        EXPECT_TRUE(menu->property("labelHidden").toBool());
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::windows
