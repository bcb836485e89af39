#include "data/Focus.h"
#include "itempanel/ItemSkyHeader.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "people/PersonPage.h"
#include "shell/MenuCommands.h"
#include "tests/shell/OpenMainWindow.h"
#include "ui/RowMenus.h"

#include <QQuickItem>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <optional>

namespace brx::everythingWithDemoTest {
namespace {

// The texts drawn in `item` and under it.
QStringList drawnTexts(QQuickItem* item) {
    QStringList out;
    if (!item->isVisible()) return out;
    if (item->inherits("QQuickText")) out << item->property("text").toString();
    for (QQuickItem* child : item->childItems())
        out << drawnTexts(child);
    return out;
}

// The person page drawn in `item` or under it; none while none shows.
QQuickItem* shownPersonPage(QQuickItem* item) {
    if (!item->isVisible()) return nullptr;
    if (QByteArray(item->metaObject()->className()).startsWith("PersonPage_QML")) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* page = shownPersonPage(child)) return page;
    return nullptr;
}

// The first sample card of someone with an address.
std::optional<Loop> demoCardWithSomeone(const AppModel& model) {
    for (const Loop& loop : coreState(model).loops())
        if (loop.isDemo && loop.counterpartEmail && loop.person() && !loop.person()->domain) return loop;
    return std::nullopt;
}

// The ways a card offers everything with its person.
enum class Route { cardMenu, itemHeader, menuBar };

class EverythingWithDemo : public test::MainWindowTest, public testing::WithParamInterface<Route> {};

// In demo mode, "Everything with" on a sample card opens the page of the
// card's person beside the list, whichever way it is asked.
TEST_P(EverythingWithDemo, OpensThatPersonsPage) {
    test::useSampleDay(model);
    const std::optional<Loop> card = demoCardWithSomeone(model);
    ASSERT_TRUE(card);
    const Person person = *card->person();
    list::focusLoop(model, card->id);
    ASSERT_TRUE(open());
    ASSERT_EQ(state->focusedId(), card->id);
    ASSERT_NE(state->paneShows(), QStringLiteral("person"));
    ASSERT_FALSE(shownPersonPage(window->contentItem()));

    switch (GetParam()) {
    case Route::cardMenu: {
        ItemContextMenu menu(model, *card, [] {});
        int everything = -1;
        for (const QVariant& entry : menu.entries())
            if (entry.toMap().value(QStringLiteral("title")).toString() ==
                QStringLiteral("Everything with ") + person.firstName())
                everything = entry.toMap().value(QStringLiteral("action")).toInt();
        ASSERT_NE(everything, -1);
        menu.choose(everything);
        break;
    }
    case Route::itemHeader:
        ASSERT_EQ(state->skyHeader()->everythingName(), QStringLiteral("Everything with ") + person.firstName());
        state->skyHeader()->everythingWith();
        break;
    case Route::menuBar:
        shell::runMenuCommand(model, MenuCommand::everything);
        break;
    }
    test::settleWindow();

    EXPECT_EQ(listState(model).personOpen(), person);
    EXPECT_EQ(state->paneShows(), QStringLiteral("person"));
    ASSERT_TRUE(state->personPage()->person());
    EXPECT_EQ(state->personPage()->person()->key(), person.key());
    QQuickItem* page = shownPersonPage(window->contentItem());
    ASSERT_TRUE(page);
    EXPECT_TRUE(drawnTexts(page).contains(person.name)) << person.name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, EverythingWithDemo, testing::Values(Route::cardMenu, Route::itemHeader, Route::menuBar));

} // namespace
} // namespace brx::everythingWithDemoTest
