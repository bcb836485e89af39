// The gallery's pictures of the panel's meeting brief and ask-anywhere
// cards: the brief with Join beside Start notes (floating), without Join at
// the notch; the ask listening at the notch, its sentence, and a person
// named, with open items and notes or with nothing open.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "capture/AskAnywhere.h"
#include "capture/AskAnywhereView.h"
#include "capture/MeetingBriefView.h"
#include "capture/NotchShapeItem.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <vector>

namespace meetingbriefgallery {

using brx::windows::MeetingBrief;

// Builds the picture cases of the meeting brief and ask-anywhere cards from fixed sample people,
// notes and times. Each case holds a function that runs later with the picture's owner: it makes
// the data, then the view over it, calls appeared() and hands the view back under the key "view",
// the name of the property the QML declares. The brief's view reads a model set to galleryNow(),
// while the ask card's view works on an AskAnywhere object and gets no model. The moment is 14:58
// in local time, so the wall clock reads the same in any time zone.
brx::Timestamp galleryNow() {
    const QDateTime afternoon(QDate(2026, 6, 10), QTime(14, 58));
    return brx::Timestamp::fromUnixSeconds(double(afternoon.toSecsSinceEpoch()));
}

// With no gist given, l.gist keeps its default: Ana's promise p1 has just a title, her reply g1
// both.
brx::Loop card(const char* id, brx::Loop::Kind kind, brx::LoopSource source, const char* title,
               const char* gist = nullptr) {
    brx::Loop l;
    l.id = QString::fromLatin1(id);
    l.kind = kind;
    l.source = source;
    l.title = QString::fromUtf8(title);
    if (gist)
        l.gist = QString::fromUtf8(gist);
    return l;
}

brx::Person person(const char* name, const char* email) {
    return brx::Person{QString::fromUtf8(name), QString::fromLatin1(email), std::nullopt};
}

// Holds both forms of item: g1 has no label and p1 is labelled "You promised". The last field
// stays unset; bo() is the reverse, with no items and that one line filled.
MeetingBrief::Entry ana() {
    using K = brx::Loop::Kind;
    return {person("Ana Lima", "ana@lima.example"),
            {{std::nullopt, card("g1", K::reply, brx::LoopSource::gmail, "Re: Pricing for teams",
                                 "Wants the team pricing before Friday")},
             {QStringLiteral("You promised"),
              card("p1", K::promise, brx::LoopSource::slack, "Send the beta build to the partners")}},
            std::nullopt};
}

MeetingBrief::Entry bo() {
    return {person("Bo Chen", "bo@chen.example"), {}, QStringLiteral("You replied 3d ago: Launch post draft")};
}

// The meeting starts 120 seconds after galleryNow(), at 15:00, and runs 1800 seconds, to 15:30.
// Without a link joinURL stays unset; briefCard() gives the same flag to the view, so the offer to
// join and the link agree.
MeetingBrief brief(bool withLink) {
    MeetingBrief b;
    b.meeting.id = QStringLiteral("gallery-roadmap");
    b.meeting.title = QStringLiteral("Roadmap review");
    b.meeting.start = galleryNow() + 120;
    b.meeting.end = b.meeting.start + 1800;
    if (withLink)
        b.meeting.joinURL = brx::Url(QStringLiteral("https://meet.google.com/abc-defg-hij"));
    b.people = {ana(), bo()};
    b.notes = {QStringLiteral("Ana: beta goes to five design partners"), QStringLiteral("Ana: pricing stays open")};
    b.notesFrom = std::pair(QStringLiteral("rec-1"), QStringLiteral("Design sync"));
    return b;
}

// Both of the model's times get the same moment, so that the two minutes to the meeting in brief()
// do not depend on when the picture is drawn.
brx::AppModel* galleryModel(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = galleryNow();
    coreState(*model).setShownNow(galleryNow());
    return model;
}

std::function<QVariantMap(QObject&)> briefCard(bool offersJoin, bool atNotch) {
    // Captures the flags by value, because the function runs after briefCard() has returned.
    return [offersJoin, atNotch](QObject& owner) {
        brx::AppModel* model = galleryModel(owner);
        brx::windows::MeetingBriefActions actions;
        // The picture offers to start notes, but the callbacks have no effect: startNotes and
        // openItem are empty, and openLink answers true without opening the address.
        actions.canStartNotes = [] { return true; };
        actions.startNotes = [](const brx::Meeting&) {};
        actions.openItem = [](const brx::Loop&) {};
        actions.openLink = [](const brx::Url&) { return true; };
        // A null notch makes the floating card; at the notch the frame belongs to the owner, as
        // the view does.
        auto* notch = atNotch ? new brx::windows::NotchFrame(&owner) : nullptr;
        auto* view = new brx::windows::MeetingBriefView(*model, brief(offersJoin), offersJoin, 1, notch,
                                                        std::move(actions), &owner);
        // Drawn as it ends up once it has arrived, not on its way in.
        view->appeared();
        return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(static_cast<QObject*>(view))}};
    };
}

using Showing = brx::AskAnywhere::Showing;

// The closure keeps the pointer `heard`, not a copy of its text, so pass a string literal or other
// text that outlives the picture. `showing` is copied into it.
std::function<QVariantMap(QObject&)> askCard(Showing showing, const char* heard, bool atNotch) {
    return [showing, heard, atNotch](QObject& owner) {
        auto* ask = new brx::AskAnywhere(&owner);
        ask->setHeard(QString::fromUtf8(heard));
        ask->setShowing(showing);
        auto* notch = atNotch ? new brx::windows::NotchFrame(&owner) : nullptr;
        auto* view = new brx::windows::AskAnywhereView(*ask, notch, false, [](const brx::Person&) {}, &owner);
        // Drawn as it ends up once it has arrived, not on its way in.
        view->appeared();
        return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(static_cast<QObject*>(view))}};
    };
}

// The sentence quotes the heard words itself; the case in kCases passes "the budget" to askCard()
// as well, and the two must be changed together.
Showing said() {
    return Showing{Showing::Case::said,
                   QStringLiteral("Heard \u201Cthe budget\u201D. Try someone's name, or \u201Cremind me to\u2026\u201D.")};
}

Showing named(MeetingBrief::Entry entry, QStringList notes) {
    Showing s{Showing::Case::person};
    // The person is copied out before the entry is moved below; after the move entry.person could
    // be empty.
    s.person = entry.person;
    s.notes = std::move(notes);
    s.entry = std::move(entry);
    return s;
}

// The root is 40 taller than the card, 20 above it and 20 below, so the picture grows with the
// card's content and its case gives no size.
const char* kBriefQml = R"(Item {
    id: root
    property var view
    width: 420
    height: card.height + 40
    Rectangle { anchors.fill: parent; color: Paper.listSurface }
    MeetingBrief { id: card; x: 30; y: 20; view: root.view; dark: false }
})";

const char* kAskQml = R"(Item {
    id: root
    property var view
    width: 420
    height: card.height + 40
    Rectangle { anchors.fill: parent; color: Paper.listSurface }
    AskAnywhereCard { id: card; x: 30; y: 20; view: root.view; dark: false }
})";

// In this list `brief` and `ask` are the component names, and `brief` hides the function brief(),
// which is reached through briefCard(). The listening case passes a default Showing.
const GalleryCases kCases{[] {
    const QString brief = QStringLiteral("MeetingBrief");
    const QString ask = QStringLiteral("AskAnywhere");
    return std::vector<ComponentCase>{
        {brief, QStringLiteral("join"), {}, briefCard(true, false), {}, galleryQml(kBriefQml)},
        {brief, QStringLiteral("noJoin"), {}, briefCard(false, true), {}, galleryQml(kBriefQml)},
        {ask, QStringLiteral("listening"), {}, askCard({}, "what's open with Ana", true), {}, galleryQml(kAskQml)},
        {ask, QStringLiteral("said"), {}, askCard(said(), "the budget", false), {}, galleryQml(kAskQml)},
        {ask, QStringLiteral("person"), {},
         askCard(named(ana(), {QStringLiteral("Ship the beta to five partners"), QStringLiteral("Ask about pricing")}),
                 "Ana", false),
         {}, galleryQml(kAskQml)},
        {ask, QStringLiteral("personNothingOpen"), {},
         askCard(named({person("Cy Park", "cy@park.example"), {}, std::nullopt}, {}), "Cy", true), {},
         galleryQml(kAskQml)},
    };
}};

} // namespace meetingbriefgallery
