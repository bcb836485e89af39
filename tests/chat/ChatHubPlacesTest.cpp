// The chat places' rules: the height of the chat beside the beach, the
// meeting corner's form and panel, the bar under the item, the person
// section's heading, today's scope at midnight; and the places' open state
// kept in the hub, written once per change and cleared with the chats.

#include "chat/ChatHubPlaces.h"

#include "chat/ChatHub.h"
#include "chat/ChatLibrary.h"
#include "chat/ChatThreadList.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "tests/support/ChatModelHome.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>

namespace brx::chat_hub_places_test {

using namespace brx::chat;

// Tests the chat places from two sides. Plain functions are checked with tables of sizes, titles,
// people and times. The models are then driven on a real model, where the open state lives in the
// ChatHub and the places derive what is visible from it, the room and the context search setting.
// Hiding a place therefore leaves the hub's flag alone, and the place returns when the reason for
// hiding it ends.
TEST(TodayChatBeside, TheChatTakesTheRoomLeftUnderTheTopBetweenItsFloorAndCap) {
    struct Row {
        double offered;
        double height;
    };
    // Up to 688 the chat gets all but 128: 688 - 128 = 560. At 690 it falls to 520, so the height
    // does not simply grow with the room. It is 532 at 800 and stays at 640 from 1000 on. With 128
    // or less nothing is left, and the result is 0, not a negative height.
    const Row rows[] = {{600, 472}, {688, 560}, {690, 520}, {800, 532}, {1000, 640}, {2000, 640}, {128, 0}, {100, 0}};
    for (const Row& row : rows) EXPECT_EQ(todayChatBesideHeight(row.offered), row.height) << row.offered;
}

TEST(MeetingChatCorner, TheFormThePanelAndWhereTheChatOpensFollowTheRoom) {
    using Form = MeetingCornerForm;
    struct Row {
        const char* what;
        double width, height, bar;
        QMarginsF insets;
        Form form;
        bool fits;
        double gap, panelHeight, buttonBottom, buttonWidth;
    };
    const QMarginsF none;
    // The bar is centred, so the room beside it is (width - bar) / 2: 200 shows the symbol, 250
    // the label, 50 lifts the button to 70. The panel needs 360 + 2 * 16 = 392. At 1200 each side
    // has 400 and the gap stays 16; at 1100 it has 350, so the panel goes above the bar at 72. Its
    // height is the room less the gap and 16, at most 440: 500 - 72 - 16 = 412. Side insets come
    // off first: 442 - 201 = 241, one short of the label.
    const Row rows[] = {
        {"no bar, just too narrow for the label", 241, 600, 0, none, Form::symbol, false, 16, 440, 18, 42},
        {"no bar, room for the label", 242, 600, 0, none, Form::labelled, false, 16, 440, 18, 0},
        {"the chat fits from 392 by 320", 392, 320, 0, none, Form::labelled, true, 16, 288, 18, 0},
        {"one point short in width", 391, 320, 0, none, Form::labelled, false, 16, 288, 18, 0},
        {"one point short in height", 392, 319, 0, none, Form::labelled, false, 16, 287, 18, 0},
        {"a bar leaving 200 each side", 800, 700, 400, none, Form::symbol, true, 72, 440, 18, 42},
        {"a bar leaving 250 each side", 900, 700, 400, none, Form::labelled, true, 72, 440, 18, 0},
        {"a bar leaving 50 each side", 500, 700, 400, none, Form::raised, true, 72, 440, 70, 42},
        {"the panel clears the bar sideways", 1200, 700, 400, none, Form::labelled, true, 16, 440, 18, 0},
        {"the panel sits above the bar", 1100, 700, 400, none, Form::labelled, true, 72, 440, 18, 0},
        {"above the bar in a low page", 1100, 500, 400, none, Form::labelled, true, 72, 412, 18, 0},
        {"too narrow for the chat", 380, 600, 0, none, Form::labelled, false, 16, 440, 18, 0},
        {"the insets are kept clear", 442, 600, 0, QMarginsF(100, 0, 101, 40), Form::symbol, false, 16, 440, 58, 42},
    };
    for (const Row& row : rows) {
        // Adds the row's description to each failed check, as six of them share a row.
        SCOPED_TRACE(row.what);
        const MeetingCornerLayout layout = meetingCornerLayout(row.width, row.height, row.insets, row.bar);
        EXPECT_EQ(layout.form, row.form);
        EXPECT_EQ(layout.fits, row.fits);
        EXPECT_EQ(layout.panelGap, row.gap);
        EXPECT_EQ(layout.panelHeight, row.panelHeight);
        EXPECT_EQ(layout.buttonBottom, row.buttonBottom);
        EXPECT_EQ(layout.buttonWidth, row.buttonWidth);
    }
    // The panel is at most 360 wide and otherwise leaves 16 on each side: 380 - 32 = 348. The
    // width is given even where the chat does not fit.
    EXPECT_EQ(meetingCornerLayout(1200, 700, {}, 400).panelWidth, 360);
    EXPECT_EQ(meetingCornerLayout(380, 700, {}, 0).panelWidth, 348);
}

TEST(TodayChatBar, ItNamesTodaysChatItCarriesOn) {
    struct Row {
        const char* what;
        std::optional<QString> title;
        QString continues;
        QString help;
    };
    // An empty title is not the same as none: the chat exists, so the help still says it carries
    // on, with empty quotes.
    const Row rows[] = {
        {"a saved chat", QString("Budget with Noor"), "Budget with Noor",
         "Ask about today. Carries on from \u201CBudget with Noor\u201D."},
        {"a saved chat without a title", QString(""), "", "Ask about today. Carries on from \u201C\u201D."},
        {"no chat today", std::nullopt, "", "Ask about today: your meetings, what's due and who's waiting on you"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TodayChatBarTexts texts = todayChatBar(row.title);
        EXPECT_EQ(texts.label, "Ask about today");
        EXPECT_EQ(texts.accessible, "Ask about today");
        EXPECT_EQ(texts.continues, row.continues);
        EXPECT_EQ(texts.help, row.help);
    }
}

TEST(PersonChatSection, TheHeadingGreetsThePersonOrNamesTheCompany) {
    struct Row {
        const char* what;
        Person person;
        QString heading;
    };
    Person company;
    company.name = "Acme Widgets";
    company.domain = "acme.io";
    Person dana;
    dana.name = "Dana Whit";
    dana.email = "dana@acme.io";
    Person nameless;
    // The company is built with a domain and no email, and keeps its whole name; Dana is cut to
    // the first word. A person without a name leaves the heading ending in a space.
    const Row rows[] = {
        {"a company by its whole name", company, "Ask about Acme Widgets"},
        {"a person by first name", dana, "Ask about Dana"},
        {"nobody to name", nameless, "Ask about "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(personChatHeading(row.person), row.heading);
    }
}

TEST(TodayScope, ItIsTheLocalStartOfTheDayAndMovesAtMidnight) {
    // A named zone, passed in, keeps the result independent of the computer the test runs on.
    const QTimeZone zone("Europe/Berlin");
    const auto at = [&](int day, int hour, int minute) {
        return Timestamp::fromUnixSeconds(
            double(QDateTime(QDate(2026, 3, day), QTime(hour, minute), zone).toSecsSinceEpoch()));
    };
    EXPECT_EQ(todayScope(at(4, 23, 59), zone), ChatScope::ofDay(at(4, 0, 0)));
    EXPECT_EQ(todayScope(at(5, 0, 1), zone), ChatScope::ofDay(at(5, 0, 0)));
    // Midnight itself already belongs to the day it starts.
    EXPECT_EQ(todayScope(at(4, 0, 0), zone), ChatScope::ofDay(at(4, 0, 0)));
}

TEST(ChatPaneFrames, EachPlaceFramesThePaneAsItsTableSays) {
    // The help text mentions esc in exactly the frames whose second and fourth values are true, so
    // text and flags have to change together.
    EXPECT_EQ(chatPaneFrame(ChatPaneSpot::sheet), (ChatPaneFrame{true, true, "Close the chat (esc)", true, false, 340}));
    EXPECT_EQ(chatPaneFrame(ChatPaneSpot::todayBeside), (ChatPaneFrame{true, false, "Close the chat", false, false, 340}));
    EXPECT_EQ(chatPaneFrame(ChatPaneSpot::todayOverItem),
              (ChatPaneFrame{true, true, "Back to the item (esc)", true, false, 340}));
    EXPECT_EQ(chatPaneFrame(ChatPaneSpot::person), (ChatPaneFrame{false, false, "Close the chat", false, false, 340}));
    EXPECT_EQ(chatPaneFrame(ChatPaneSpot::meetingPanel),
              (ChatPaneFrame{true, true, "Close the chat (esc)", true, false, 340}));
    EXPECT_TRUE(chatPaneFrame(ChatPaneSpot::book).newChatFromBook);
}

// The places' models on a model whose chat is allowed.
using ChatPlaceModels = test::ChatModelHome;

TEST_F(ChatPlaceModels, TheTodayPlacesWriteTheHubOncePerChangeAndClearingTheChatsClosesThem) {
    ChatPlacesModel places(*model);
    ChatHub& hub = agentsState(*model).chats();
    // Spying on the hub, not on the places model, counts the writes themselves.
    QSignalSpy told(&hub, &ChatHub::placesChanged);
    places.openToday();
    places.openToday();
    places.setTodaySheet(true);
    places.setTodaySheet(true);
    // Four calls, two changes: repeating a value that is already set must not signal again.
    EXPECT_EQ(told.count(), 2);
    EXPECT_TRUE(hub.todayExpanded);
    EXPECT_TRUE(hub.todaySheet);

    // A page beside the glass view, or context search turned off, hides the
    // chat over the item without closing it.
    allowContextSearch(true);
    // The checks of todayOpen below mean something only if the chat may be shown at all, so the
    // test stops here if not.
    ASSERT_TRUE(places.todayShown());
    EXPECT_TRUE(places.todayOpen());
    places.setPageBeside(true);
    EXPECT_FALSE(places.todayOpen());
    // The flag survives, which is what lets the chat reopen by itself when the page goes.
    EXPECT_TRUE(hub.todayExpanded);
    places.setPageBeside(false);
    EXPECT_TRUE(places.todayOpen());
    allowContextSearch(false);
    EXPECT_FALSE(places.todayShown());
    EXPECT_TRUE(hub.todayExpanded);
    allowContextSearch(true);

    clearChats(*model);
    EXPECT_FALSE(hub.todayExpanded);
    EXPECT_FALSE(hub.todaySheet);
    // The places model reads the cleared state too, without being told separately.
    EXPECT_FALSE(places.todaySheet());
}

TEST_F(ChatPlaceModels, TheBarTakesTodaysChatTitleWhenTheChatIsSaved) {
    ChatPlacesModel places(*model);
    EXPECT_EQ(places.barContinues(), "");
    QSignalSpy told(&places, &ChatPlacesModel::changed);
    // The scope comes from the model's own clock and the system's zone. A thread made for another
    // day would not be today's chat, and the bar would stay empty.
    ChatThread thread = newChatThread(todayScope(coreState(*model).exactNow, QTimeZone::systemTimeZone()),
                                      ChatAgent::claudeCode, coreState(*model).exactNow);
    thread.title = QStringLiteral("Budget with Noor");
    agentsState(*model).chats().library().save(thread);
    // Saving to the library is enough to make the bar update; nothing calls the places model
    // directly.
    EXPECT_GE(told.count(), 1);
    EXPECT_EQ(places.barContinues(), "Budget with Noor");
}

TEST_F(ChatPlaceModels, TheMeetingCornerOpensInPlaceWhenTheChatFitsElseAsASheet) {
    allowContextSearch(true);
    MeetingChatCornerModel corner(*model);
    ChatHub& hub = agentsState(*model).chats();
    corner.setMeeting(QStringLiteral("m1"));
    EXPECT_EQ(corner.scope(), ChatScope::ofMeeting("m1"));
    EXPECT_EQ(corner.help(), "Ask about this meeting and the people in it");

    // Narrow, the button shows the symbol alone but keeps the label's spoken name.
    corner.setArea(200, 600, 0, 0, 0, 0);
    // 200 is under the 242 the label needs, so the visible text is empty.
    EXPECT_EQ(corner.label(), "");
    EXPECT_EQ(corner.accessible(), "Ask about this meeting");
    // 380 is short of the 392 the chat needs, so pressing opens the sheet and leaves the expanded
    // flag alone.
    corner.setArea(380, 600, 0, 0, 0, 0);
    corner.press();
    EXPECT_TRUE(hub.meetingSheet);
    EXPECT_FALSE(hub.meetingExpanded);
    // Closes the sheet first, so that the next press starts with nothing open.
    corner.setSheet(false);

    // With 900 by 700 the same press takes the other way and sets only the expanded flag.
    corner.setArea(900, 700, 0, 0, 0, 0);
    corner.press();
    EXPECT_TRUE(hub.meetingExpanded);
    EXPECT_FALSE(hub.meetingSheet);
    EXPECT_TRUE(corner.showsPanel());
    // Shrunk, the panel gives way to the button and comes back with the room.
    corner.setArea(380, 700, 0, 0, 0, 0);
    EXPECT_FALSE(corner.showsPanel());
    EXPECT_TRUE(corner.showsButton());
    // Resizing changes what is drawn, not what is open; otherwise the panel could not come back
    // below.
    EXPECT_TRUE(hub.meetingExpanded);
    corner.setArea(900, 700, 0, 0, 0, 0);
    EXPECT_TRUE(corner.showsPanel());
    corner.setHidden(true);
    // Hidden takes away the panel and the button alike, whereas lack of room swaps one for the
    // other.
    EXPECT_FALSE(corner.showsPanel());
    EXPECT_FALSE(corner.showsButton());
    corner.setHidden(false);
    corner.collapse();
    EXPECT_FALSE(hub.meetingExpanded);
    EXPECT_TRUE(corner.showsButton());

    corner.setMeeting(std::nullopt);
    // Without a meeting the corner falls back to the scope of everything, and its label changes
    // with it.
    EXPECT_EQ(corner.scope(), ChatScope::everything());
    EXPECT_EQ(corner.label(), "Ask about your meetings");
}

TEST_F(ChatPlaceModels, ThePersonSectionShowsNothingWhileContextSearchIsOff) {
    PersonChatSectionModel section(*model);
    Person dana;
    dana.name = "Dana Whit";
    // The capital letter is deliberate: the scope below must hold the address in lower case, so
    // that one person does not end up with two chats.
    dana.email = "Dana@acme.io";
    section.setPerson(dana);
    // The scope is there before context search is allowed; only showing the section depends on the
    // setting.
    EXPECT_EQ(section.scope(), std::optional(ChatScope::ofPerson("dana@acme.io")));
    allowContextSearch(false);
    EXPECT_FALSE(section.shown());
    allowContextSearch(true);
    EXPECT_TRUE(section.shown());
    EXPECT_EQ(section.heading(), "Ask about Dana");
}

} // namespace brx::chat_hub_places_test
