// The gallery's pictures of History: an empty log, a search that finds
// nothing, three days with a reply open, an allowed command open, an item
// Brenvix closed on its own reading, and History filling a window. Outside
// texts carry markup, which must show as it stands.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "day/HistoryModel.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include <functional>
#include <optional>
#include <vector>

namespace historygallery {

using brx::Activity;
using brx::Loop;
using brx::Timestamp;
using K = brx::Activity::Kind;

// Builds the pictures of History from three inputs: a log, a search text and the id of the entry
// to open. Each case has a function that makes these as a Setup for a given moment; fixture picks
// the moment, fills the model, makes the HistoryModel over it and returns that as "history" for
// the QML root. The entries and the cards they keep are dated back from that one moment, in
// seconds, so their distances from now stay the same in each picture.
constexpr double kDay = 86400;
const QString kMarkup = QStringLiteral(" <img src=http://127.0.0.1:9/x>");

// Starts as a mail entry; callers overwrite what differs, as the allowed command does with its
// source. The id is what Setup::open refers to.
Activity entry(const char* id, K kind, Timestamp at, const QString& who, const QString& title) {
    Activity a;
    a.id = QString::fromLatin1(id);
    a.at = at;
    a.kind = kind;
    a.source = brx::LoopSource::gmail;
    a.counterpart = who;
    a.title = title;
    return a;
}

// The item an entry keeps: a mail from `who`, closed at `at`.
Loop card(const char* id, const QString& who, const QString& title, Timestamp at) {
    // The texts are passed empty and set below, where they can carry markup. The mail arrives an
    // hour before it is closed.
    Loop l = galleryDayCard(QString::fromLatin1(id), brx::LoopKind::reply, brx::LoopSource::gmail, "", "", at - 3600);
    l.title = title;
    l.counterpart = who;
    // The address is fixed whatever `who` says, so it suits only cards from Priya.
    l.counterpartEmail = QStringLiteral("priya@firm.example");
    l.status = Loop::Status::done;
    l.closedAt = at;
    l.why = QStringLiteral("Direct question") + kMarkup;
    l.message = QStringLiteral("Could you send the revised deck before the board meets on Thursday?") + kMarkup;
    brx::GmailRef gmail;
    gmail.threadId = QStringLiteral("t-") + l.id;
    gmail.messageId = QStringLiteral("m-") + l.id;
    gmail.account = QStringLiteral("me@firm.example");
    // Callers read this reference without checking for it, so it has to be set on every card.
    l.gmail = gmail;
    return l;
}

// Today, yesterday and three days back; the reply to Priya first.
std::vector<Activity> threeDays(Timestamp now) {
    const QString priya = QStringLiteral("Priya Raman") + kMarkup;
    const QString deck = QStringLiteral("Board deck") + kMarkup;
    // The entry and its card share one time, so the log and the card agree on when the item was
    // closed, half an hour before now.
    Activity replied = entry("r1", K::replied, now - 1800, priya, deck);
    replied.text = QStringLiteral("Here it is, with the new numbers on slide 4.") + kMarkup;
    replied.place = QStringLiteral("me@firm.example");
    replied.gmail = *card("c1", priya, deck, now - 1800).gmail;
    replied.card = card("c1", priya, deck, now - 1800);
    Activity snoozed = entry("s1", K::snoozed, now - 5400, QStringLiteral("Ann Smith"),
                             QStringLiteral("Lunch & planning next week"));
    snoozed.until = now + kDay;
    // A new entry has to go in by its age: three days back, then a day and an hour, an hour and a
    // half, and half an hour.
    std::vector<Activity> entries{entry("m1", K::markedDone, now - 3 * kDay, QStringLiteral("Lea Vogel"),
                                        QStringLiteral("Logo files for the launch page")),
                                  entry("y1", K::nudged, now - kDay - 3600, QStringLiteral("Tomás Ortiz"),
                                        QStringLiteral("Budget numbers for the board")),
                                  snoozed, replied};
    return entries; // the log keeps the oldest first
}

// Left at its defaults it means an empty log, no search and nothing open, which is the whole of
// the "empty" picture.
struct Setup {
    std::vector<Activity> log;
    QString query;
    QString open;
};

// The log is in the model before the HistoryModel is made, and the search is set before an entry
// is opened. `make` gets the same moment the model was given, so the days count from the model's
// own today.
QVariantMap fixture(QObject& owner, const std::function<Setup(Timestamp now)>& make) {
    const Timestamp now = galleryDayAt(11, 20);
    brx::AppModel* model = galleryDayModel(owner, now);
    // History shows outside the glass look; the day book takes its place there.
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.glassSea = false; });
    const Setup setup = make(now);
    listState(*model).setActivity(setup.log);
    listState(*model).setHistoryOpen(true);
    auto* history = new brx::day::HistoryModel(*model, &owner);
    // An empty search is passed on as it is, while an empty id skips the toggle. The toggle runs
    // once on a new HistoryModel, so it opens the entry; a second call would close it again.
    history->setQuery(setup.query);
    if (!setup.open.isEmpty())
        history->toggle(setup.open);
    return {{QStringLiteral("history"), QVariant::fromValue(history)}};
}

// The height follows the view, so this picture grows with the log and with an open entry, unlike
// the window's fixed 820 by 560.
const char* kPanelQml = R"(Rectangle {
    id: root
    property HistoryModel history
    color: Theme.windowPaper
    width: 440
    height: view.implicitHeight
    HistoryView { id: view; width: parent.width; history: root.history }
})";

const char* kWindowQml = R"(Rectangle {
    id: root
    property HistoryModel history
    color: Theme.windowPaper
    width: 820
    height: 560
    HistoryView { anchors.fill: parent; history: root.history; inWindow: true }
})";

const GalleryCases historyCases{[] {
    std::vector<ComponentCase> cases;
    // Only `make` is copied into the stored closure, because `cases` and the other arguments are
    // gone by the time the picture is built.
    const auto add = [&](const char* state, const char* qml, std::function<Setup(Timestamp)> make) {
        cases.push_back({QStringLiteral("History"), QString::fromLatin1(state), {},
                         [make](QObject& owner) { return fixture(owner, make); }, {}, galleryQml(qml)});
    };
    add("empty", kPanelQml, [](Timestamp) { return Setup{}; });
    // No text in the three days holds this word, so nothing matches whether or not the spaces and
    // the capital count.
    add("noMatch", kPanelQml, [](Timestamp now) { return Setup{threeDays(now), QStringLiteral("  Zebra "), {}}; });
    add("threeDays", kPanelQml, [](Timestamp now) { return Setup{threeDays(now), {}, QStringLiteral("r1")}; });
    add("allowedRule", kPanelQml, [](Timestamp now) {
        // There is no counterpart, as the entry is about a command and not a person.
        Activity allowed = entry("a1", K::allowed, now - 600, {}, QStringLiteral("Wants to run a command"));
        allowed.source = brx::LoopSource::claudeCode;
        allowed.text = QStringLiteral("npm test -- --watch=false <b>") + kMarkup;
        allowed.place = QStringLiteral("brenvix");
        // The rule's pattern starts with the same npm test as the command above, and its folder
        // ends in the entry's place, so the three read as one event.
        allowed.allowedRule = Activity::AllowedRule{QStringLiteral("Bash(npm test:*)"),
                                                    QStringLiteral("/home/kim/code/brenvix"), std::nullopt};
        return Setup{{allowed}, {}, QStringLiteral("a1")};
    });
    add("judged", kPanelQml, [](Timestamp now) {
        const QString who = QStringLiteral("Priya Raman") + kMarkup;
        Activity judged = entry("j1", K::closedOnItsOwn, now - 900, who, QStringLiteral("Board deck") + kMarkup);
        judged.text = QStringLiteral("Confirmed by email");
        judged.judged = true;
        // Closed at the entry's own time, and the entry's mail reference is then copied from this
        // card, so both point to the same thread.
        judged.card = card("c2", who, QStringLiteral("Board deck") + kMarkup, now - 900);
        judged.gmail = *judged.card->gmail;
        return Setup{{judged}, {}, QStringLiteral("j1")};
    });
    add("window", kWindowQml, [](Timestamp now) { return Setup{threeDays(now), {}, QStringLiteral("r1")}; });
    // History moves in the shared motion, and under reduce motion in a short ease.
    for (ComponentCase& c : cases)
        c.reduceMotionToo = true;
    // The loop has to come after the last add, since a case added later would miss its reduced
    // motion picture.
    return cases;
}};

} // namespace historygallery
