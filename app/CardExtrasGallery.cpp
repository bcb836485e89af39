// The gallery's pictures of a card's Later menu (open), its waits row for
// GitHub, Linear and the calendar, and the extras of a reply, a follow-up,
// a promise and a recap with their menu open.

#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardExtraChoicesView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"
#include <functional>
#include <vector>

namespace cardextrasgallery {

using brx::Loop;

// The card's age and the meeting's start are both counted from this instant, which extrasChoices
// also sets as the model's clock.
constexpr brx::Timestamp kExtrasNow{800000000};

// Each kind begins as the same mail reply and is then changed. Kinds that do not come from mail
// must drop the mail reference and set their own source, or they would keep those of the reply. A
// name that matches no branch is treated as a wait.
Loop extrasCard(const QString& kind) {
    Loop l = galleryMailReply(QStringLiteral("extras:") + kind, kExtrasNow - 3 * 3600);
    if (kind == u"reply") {
        l.draft = QStringLiteral("Yes, Friday works.");
    } else if (kind == u"follow-up") {
        l.kind = Loop::Kind::followUp;
        l.draft = QStringLiteral("Any news on the budget?");
    } else if (kind == u"promise") {
        l.kind = Loop::Kind::promise;
        l.source = Loop::Source::granola;
        l.gmail.reset();
        brx::PromiseRef promise;
        // The number 12 and the repository also appear in the link, so the three belong together.
        promise.pullRequest = brx::PullRequestRef{QStringLiteral("acme/rocket"), 12,
                                                  brx::Url(QStringLiteral("https://github.com/acme/rocket/pull/12"))};
        l.promise = promise;
    } else if (kind == u"recap") {
        l.kind = Loop::Kind::recap;
        l.source = Loop::Source::granola;
        l.gmail.reset();
        // A recap is named after its meeting, so the person from the mail reply is replaced here.
        l.counterpart = QStringLiteral("Design review");
    } else {
        // A wait: "github", "linear", "calendar" or "calendar-writing".
        l.kind = Loop::Kind::followUp;
        l.gmail.reset();
        l.counterpart = QStringLiteral("Cy Park");
        // Anything but the first two names ends up as a calendar wait, so "calendar" and
        // "calendar-writing" build the same card apart from the ID. What sets them apart is the
        // drafting list in extrasChoices.
        l.source = kind == u"github"   ? Loop::Source::github
                   : kind == u"linear" ? Loop::Source::linear
                                       : Loop::Source::calendar;
        if (!kind.startsWith(QLatin1String("calendar")))
            l.counterpartEmail.reset();
        else
            l.counterpartEmail = QStringLiteral("cy@acme.com");
    }
    return l;
}

// Makes a model that holds one card and one meeting, then the choices for that card. The choices
// get the card's ID and not the card, so the card has to be in the model under that same ID.
brx::LoopCardChoices* extrasChoices(QObject& owner, const QString& kind) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kExtrasNow;
    coreState(*model).setShownNow(kExtrasNow);
    const Loop card = extrasCard(kind);
    coreState(*model).setLoops({card});
    if (kind == u"calendar-writing") listState(*model).setDraftingLoopIDs({card.id});
    brx::Meeting sync;
    sync.id = QStringLiteral("m-sync");
    sync.title = QStringLiteral("Weekly sync");
    // The meeting starts one day after the model's clock and lasts 1800 seconds, half an hour, so
    // it still lies ahead when the picture is drawn.
    sync.start = kExtrasNow + 86400;
    sync.end = sync.start + 1800;
    for (const char* address : {"dana@acme.com", "bo@acme.com"}) {
        brx::Meeting::Attendee a;
        a.email = QString::fromLatin1(address);
        sync.attendees.push_back(a);
    }
    coreState(*model).setMeetings({sync});
    return new brx::LoopCardChoices(*model, card.id, {}, &owner);
}

// The returned function keeps the pointer and not a copy of the text, and reads it only when it is
// called. Pass a string literal, or other text that lives as long as the gallery's cases.
std::function<QVariantMap(QObject&)> extrasFixture(const char* kind) {
    return [kind](QObject& owner) {
        return QVariantMap{
            {QStringLiteral("choices"), QVariant::fromValue(extrasChoices(owner, QString::fromLatin1(kind)))}};
    };
}

// A timer with an interval of 0 fires once, when the event loop next runs. By then the menu's
// component has been built and can be opened.
const char* const kLaterSource = R"(Item {
    id: root
    width: 420; height: 380
    property alias choices: later.choices
    LoopCardLater {
        id: later
        Timer { interval: 0; running: true; onTriggered: later.openMenu() }
    }
})";

const char* const kWaitsSource = R"(Item {
    width: 440; height: 40
    property alias choices: row.choices
    LoopCardWaits { id: row; width: parent.width }
})";

// The button starts 10 pixels after the row, which is 130 wide. Until the fixture sets the choices
// they are null, so the button falls back to an empty list, and the binding is worked out again
// once they arrive. The timer sends the button's own click signal in place of a press.
const char* const kExtrasSource = R"(Item {
    width: 360; height: 260
    property alias choices: row.choices
    LoopCardExtras { id: row; y: 226; width: 130 }
    MoreMenuButton {
        id: more
        x: 140; y: 226
        extras: row.choices ? row.choices.extras : []
        Timer { interval: 0; running: true; onTriggered: more.clicked() }
    }
})";

// Each picture is 32 pixels larger both ways than the root item of its source: 420 by 380 becomes
// 452 by 412, and 440 by 40 becomes 472 by 72. Change the two sizes together.
const GalleryCases extrasCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("LoopCardLater"), QStringLiteral("reply-menu"), {}, extrasFixture("reply"),
                     QSize(452, 412), galleryQml(kLaterSource)});
    // The loop variable ends with the loop, but the literal it points to does not, so the fixture
    // may keep the pointer.
    for (const char* wait : {"github", "linear", "calendar", "calendar-writing"})
        cases.push_back({QStringLiteral("LoopCardWaits"), QString::fromLatin1(wait), {}, extrasFixture(wait),
                         QSize(472, 72), galleryQml(kWaitsSource)});
    for (const char* kind : {"reply", "follow-up", "promise", "recap"})
        cases.push_back({QStringLiteral("LoopCardExtras"), QString::fromLatin1(kind) + QStringLiteral("-menu"), {},
                         extrasFixture(kind), QSize(392, 292), galleryQml(kExtrasSource)});
    return cases;
}};

} // namespace cardextrasgallery
