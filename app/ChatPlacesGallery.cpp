// The gallery's pictures of the chat places: the sheet, the bar under the
// item carrying on today's chat, the chat beside the beach, the day book's
// index of chats with none and with three, the book's chat page in its own
// column, the person section, and the
// meeting corner in its three forms. Each place shows the slot where the
// chat pane goes.

#include "app/GalleryStillClock.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "chat/ChatHub.h"
#include "chat/ChatHubPlaces.h"
#include "chat/ChatLibrary.h"
#include "context/ContextIndexState.h"
#include "day/BookChatIndex.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include <memory>
#include <vector>

namespace chatplacesgallery {

using brx::ChatScope;
using brx::ChatThread;
using brx::Timestamp;

// A model on the still clock (whose time the saved chats' ages are read
// against) with context search allowed.
brx::AppModel* chatDay(QObject& owner) {
    // Held by the picture's view model (see `heldBy`) once that is made.
    brx::AppModel* model = newStillModel();
    model->setParent(&owner);
    coreState(*model).savingStopped = true;
    coreState(*model).mutatePrefs([](brx::Preferences& p) {
        p.contextSearch = true;
        p.dataSharingAgreedAt = Timestamp{1};
        p.dataSharingVersion = 1000;
    });
    // Chat stays on, so that the saved chats are not cleared.
    auto index = std::make_shared<brx::ContextIndexState>();
    index->gateOverride = true;
    agentsState(*model).contextIndex = index;
    return model;
}

// The model goes after the view made on it, as its child.
QObject* heldBy(QObject* view, brx::AppModel* model) {
    model->setParent(view);
    return view;
}

void save(brx::AppModel& model, const ChatScope& scope, const char* title, double hoursAgo) {
    ChatThread thread = brx::chat::newChatThread(scope, brx::ChatAgent::claudeCode,
                                                 coreState(model).exactNow - hoursAgo * 3600);
    thread.title = QString::fromUtf8(title);
    brx::ChatMessage asked;
    asked.text = thread.title;
    thread.messages = {asked};
    agentsState(model).chats().library().save(thread);
}

QVariantMap placesFixture(QObject& owner, bool saved) {
    brx::AppModel* model = chatDay(owner);
    if (saved)
        save(*model, brx::chat::todayScope(coreState(*model).exactNow, QTimeZone::systemTimeZone()),
             "What do I owe Priya before the board meeting?", 1);
    auto* places = new brx::chat::ChatPlacesModel(*model, &owner);
    return QVariantMap{{QStringLiteral("places"), QVariant::fromValue(heldBy(places, model))}};
}

const char* kSheetQml = R"(Item {
    id: root
    property var places
    width: 620
    height: 680
    Rectangle { anchors.fill: parent; color: Paper.panelOpaqueSurface }
    ChatSheet {
        looks: root.places.looks
        closeHelp: root.places.sheetCloseHelp
        scopeTitle: root.places.todayScopeTitle
        place: root.places
        visible: true
    }
})";

const char* kBarQml = R"(Item {
    id: root
    property var places
    width: 460
    height: 74
    TodayChatBar { x: 20; y: 20; width: 420; places: root.places }
})";

const char* kBesideQml = R"(Item {
    id: root
    property var places
    width: 420
    height: 800
    GlassSeaScene { anchors.fill: parent; now: new Date(2026, 5, 10, 10, 0) }
    TodayChatBeside { anchors.fill: parent; places: root.places }
})";

QVariantMap bookFixture(QObject& owner, bool three) {
    brx::AppModel* model = chatDay(owner);
    if (three) {
        save(*model, ChatScope::ofPerson(QStringLiteral("priya@firm.example")), "Priya's board deck", 1);
        save(*model, brx::chat::todayScope(coreState(*model).exactNow, QTimeZone::systemTimeZone()),
             "What's due before Friday?", 3);
        save(*model, ChatScope::everything(), "Offsite dates and who's coming", 30);
    }
    auto* index = new brx::day::BookChatIndexModel(*model, [] {}, &owner);
    index->setSelected(three);
    return QVariantMap{{QStringLiteral("index"), QVariant::fromValue(heldBy(index, model))}};
}

const char* kBookQml = R"(Item {
    id: root
    Environment.glassSea: true
    property var index
    width: 340
    height: 300
    Rectangle { anchors.fill: parent; color: Paper.panelOpaqueSurface }
    BookChatIndex { x: 8; y: 8; width: 324; index: root.index }
})";

// The chat page in the book's own column, with the three saved chats in its
// menu.
QVariantMap narrowFixture(QObject& owner) {
    brx::AppModel* model = chatDay(owner);
    save(*model, ChatScope::ofPerson(QStringLiteral("priya@firm.example")), "Priya's board deck", 1);
    save(*model, ChatScope::everything(), "Offsite dates and who's coming", 30);
    auto* narrow = new brx::day::BookChatNarrowModel(*model, [] {}, &owner);
    return QVariantMap{{QStringLiteral("chat"), QVariant::fromValue(heldBy(narrow, model))}};
}

const char* kNarrowQml = R"(Item {
    id: root
    Environment.glassSea: true
    property var chat
    width: 392
    height: 560
    Rectangle { anchors.fill: parent; color: Paper.panelOpaqueSurface }
    BookChatNarrow { y: 8; width: parent.width; height: parent.height - 8; chat: root.chat }
})";

QVariantMap personFixture(QObject& owner) {
    brx::AppModel* model = chatDay(owner);
    auto* section = new brx::chat::PersonChatSectionModel(*model, &owner);
    brx::Person priya;
    priya.name = QStringLiteral("Priya Raman");
    priya.email = QStringLiteral("priya@firm.example");
    section->setPerson(priya);
    return QVariantMap{{QStringLiteral("section"), QVariant::fromValue(heldBy(section, model))}};
}

const char* kPersonQml = R"(Item {
    id: root
    property var section
    width: 460
    height: 420
    Rectangle { anchors.fill: parent; color: Paper.panelOpaqueSurface }
    PersonChatSection { x: 20; y: 20; width: 420; section: root.section }
})";

QVariantMap cornerFixture(QObject& owner, double bar, bool open) {
    brx::AppModel* model = chatDay(owner);
    auto* corner = new brx::chat::MeetingChatCornerModel(*model, &owner);
    corner->setMeeting(QStringLiteral("gm1"));
    corner->setBarWidth(bar);
    if (open) agentsState(*model).chats().setPlaceOpen(agentsState(*model).chats().meetingExpanded, true);
    return QVariantMap{{QStringLiteral("corner"), QVariant::fromValue(heldBy(corner, model))}};
}

const char* kCornerQml = R"(Item {
    id: root
    property var corner
    width: 520
    height: 560
    GlassSeaScene { anchors.fill: parent; now: new Date(2026, 5, 10, 10, 0) }
    Rectangle {
        visible: root.corner.barWidth > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: root.corner.barWidth
        height: 44
        radius: 22
        color: Paper.panelOpaqueSurface
    }
    MeetingChatCorner { anchors.fill: parent; corner: root.corner }
})";

const GalleryCases chatPlacesCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("ChatSheet"), QStringLiteral("today"), {},
                     [](QObject& owner) { return placesFixture(owner, false); }, {}, galleryQml(kSheetQml)});
    cases.push_back({QStringLiteral("TodayChatBar"), QStringLiteral("continues"), {},
                     [](QObject& owner) { return placesFixture(owner, true); }, {}, galleryQml(kBarQml)});
    cases.push_back({QStringLiteral("TodayChatBeside"), QStringLiteral("tall"), {},
                     [](QObject& owner) { return placesFixture(owner, false); }, {}, galleryQml(kBesideQml)});
    cases.push_back({QStringLiteral("BookChatIndex"), QStringLiteral("empty"), {},
                     [](QObject& owner) { return bookFixture(owner, false); }, {}, galleryQml(kBookQml)});
    cases.push_back({QStringLiteral("BookChatIndex"), QStringLiteral("three"), {},
                     [](QObject& owner) { return bookFixture(owner, true); }, {}, galleryQml(kBookQml)});
    cases.push_back({QStringLiteral("BookChatNarrow"), QStringLiteral("pastChats"), {}, narrowFixture, {},
                     galleryQml(kNarrowQml)});
    cases.push_back({QStringLiteral("PersonChatSection"), QStringLiteral("person"), {}, personFixture, {},
                     galleryQml(kPersonQml)});
    // The corner with no bar (labelled), with a bar leaving it 60 on either
    // side (raised, lifted over the bar), with one leaving it 90 (symbol),
    // and with the chat open in the corner.
    cases.push_back({QStringLiteral("MeetingChatCorner"), QStringLiteral("labelled"), {},
                     [](QObject& owner) { return cornerFixture(owner, 0, false); }, {}, galleryQml(kCornerQml)});
    cases.push_back({QStringLiteral("MeetingChatCorner"), QStringLiteral("raised"), {},
                     [](QObject& owner) { return cornerFixture(owner, 400, false); }, {}, galleryQml(kCornerQml)});
    cases.push_back({QStringLiteral("MeetingChatCorner"), QStringLiteral("symbol"), {},
                     [](QObject& owner) { return cornerFixture(owner, 340, false); }, {}, galleryQml(kCornerQml)});
    cases.push_back({QStringLiteral("MeetingChatCorner"), QStringLiteral("open"), {},
                     [](QObject& owner) { return cornerFixture(owner, 0, true); }, {}, galleryQml(kCornerQml)});
    return cases;
}};

} // namespace chatplacesgallery
