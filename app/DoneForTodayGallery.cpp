// The gallery's pictures of closing the day: the "Done for today?" sheet with
// a few waits and moves and tomorrow's first thing, the sheet with more rows
// than it lists (its "and 2 more" lines), an agent at work overnight and the
// first meeting of tomorrow, and the closed-day line with its Undo.

#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "day/DayClosed.h"
#include "day/DoneForTodayView.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"
#include "model/records/Meeting.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <vector>

namespace donefortodaygallery {

using brx::Loop;
using brx::LoopKind;
using brx::LoopSource;

// A Tuesday at 17:10, after the wind-down time, wherever the gallery runs.
brx::Timestamp closeNow() {
    // Without a time zone QDateTime reads the date and time as local, so the seconds since the
    // epoch differ between machines while the wall clock shows 17:10 on each.
    const QDateTime evening(QDate(2026, 6, 9), QTime(17, 10));
    return brx::Timestamp::fromUnixSeconds(double(evening.toSecsSinceEpoch()));
}

// Keeps one picture's model and view alive together. It is a child of the fixture's owner, so both
// go when the owner does, after the QML item that points at the view.
class Holder final : public QObject {
  public:
    using QObject::QObject;
    // The view was built on a reference to the model, so it must go first. Resetting both here
    // keeps that order even if the two members are declared the other way round.
    ~Holder() override {
        view.reset();
        model.reset();
    }
    std::unique_ptr<brx::AppModel> model;
    std::unique_ptr<brx::day::DoneForTodayView> view;
};

// Builds one open card as the model would hold it. The texts are read as UTF-8, which names such
// as "Tomás" need, and a null email leaves counterpartEmail unset.
Loop card(const QString& id, LoopKind kind, LoopSource source, const char* title, const char* who,
          const char* email, double hoursAgo) {
    Loop l;
    l.id = id;
    l.kind = kind;
    l.source = source;
    l.status = Loop::Status::open;
    l.title = QString::fromUtf8(title);
    l.counterpart = QString::fromUtf8(who);
    if (email) l.counterpartEmail = QString::fromUtf8(email);
    // Counted back from the gallery's own clock, not the machine's: 30 hours before Tuesday 17:10
    // is Monday 11:10.
    l.receivedAt = closeNow() - hoursAgo * 3600;
    // The same rank for every card, so rank alone puts none before another.
    l.rank = 0.5;
    return l;
}

struct Wait {
    const char* title;
    const char* who;
    const char* email;
    double hoursAgo;
};
struct Move {
    LoopSource source;
    const char* title;
    const char* who;
};

// closeFixture takes the first rows and checks no bound, so a case may ask for at most these 7.
const Wait kWaits[] = {
    {"Signed lease for the Elm Street office", "Priya Raman", "priya@raman-legal.example", 30},
    {"Quote for the spring offsite", "Tomás Ortega", "tomas@northwind.example", 52},
    {"Review of the onboarding deck", "Mei Chen", "mei@acme.example", 70},
    {"Invoice 2291 for May", "Jonas Berg", "billing@bergco.example", 75},
    {"Photos from the launch", "Ana Lima", "ana@lima.example", 80},
    {"Feedback on the pricing page", "Sam Patel", "sam@acme.example", 90},
    {"Travel dates for Lisbon", "Olu Ade", "olu@ade.example", 100},
};
// Taken from the top like the waits, at most 6. Row 0 also becomes tomorrow's first thing when a
// case asks for one.
const Move kMoves[] = {
    {LoopSource::gmail, "Can you send the Q3 numbers?", "Ben Ortiz"},
    {LoopSource::slack, "Thoughts on the new logo?", "Lea Vogel"},
    {LoopSource::github, "Review: streaming CSV export", "octo-dev"},
    {LoopSource::added, "Lunch next week", "Ann Smith"}, // no logo: the mark
    {LoopSource::slack, "Standup notes for Thursday", "Kai Tan"},
    {LoopSource::gmail, "Contract renewal", "Rita Gomez"},
};

// Sets the clock, fills the model, then closes the day or opens the sheet, and makes the view
// last, over the finished state. Each call builds a model of its own, so the looks share nothing.
// With firstThing, moves must be at least 1, or the first thing names a card that isn't there.
QVariantMap closeFixture(QObject& owner, int waits, int moves, bool overnight, bool firstThing, bool closed) {
    auto* holder = new Holder(&owner);
    holder->model = std::make_unique<brx::AppModel>();
    brx::AppModel& model = *holder->model;
    const brx::Timestamp now = closeNow();
    coreState(model).exactNow = now;
    coreState(model).setShownNow(now);
    coreState(model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    std::vector<Loop> loops;
    for (int i = 0; i < waits; ++i)
        loops.push_back(card(QStringLiteral("gallery:wait:%1").arg(i), LoopKind::followUp, LoopSource::gmail,
                             kWaits[i].title, kWaits[i].who, kWaits[i].email, kWaits[i].hoursAgo));
    // Moves arrive an hour apart, starting 3 hours back: 14:10, 13:10, 12:10 and so on, down to
    // 9:10 for the sixth. They have no address, hence the null email.
    for (int i = 0; i < moves; ++i)
        loops.push_back(card(QStringLiteral("gallery:move:%1").arg(i), LoopKind::reply, kMoves[i].source,
                             kMoves[i].title, kMoves[i].who, nullptr, 3 + i));
    coreState(model).setLoops(loops);
    // Tomorrow is given as a calendar day number, today's plus one, and the card by the id the
    // loop above gave the first move. Without a first thing the model gets a meeting instead,
    // never both.
    if (firstThing)
        dayState(model).setFirstThing(brx::FirstThing{brx::Calendar::current().dayNumber(now) + 1,
                                                      QStringLiteral("gallery:move:0"), std::nullopt, true});
    else {
        brx::Meeting standup;
        standup.id = QStringLiteral("gallery:standup");
        standup.title = QStringLiteral("Design standup");
        standup.start = now + 16 * 3600 + 20 * 60; // tomorrow at 9:30
        standup.end = standup.start + 1800;
        coreState(model).setMeetings({standup});
    }
    // The two times are 16:40 and 17:09, so the session began half an hour ago and was last heard
    // of a minute before the picture.
    if (overnight) {
        brx::AgentWork work{LoopSource::claudeCode, QStringLiteral("billing-service"), now - 1800, now - 60};
        coreState(model).setAgentsWorking({{QStringLiteral("session-1"), work}});
    }
    // The day is closed at 17:10:00 with the cards already in the model, then both clocks move on,
    // so the line is pictured ten seconds after closing. The sheet is opened only when the day
    // stays open.
    if (closed) {
        brx::day::closeDay(model);
        coreState(model).exactNow = now + 10;
        coreState(model).setShownNow(now + 10);
    } else {
        dayState(model).setDoneForTodayShown(true);
    }
    holder->view = std::make_unique<brx::day::DoneForTodayView>(model);
    // The key must match the QML root's "view" property. The pointer is borrowed: the holder still
    // owns the view.
    return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(holder->view.get())}};
}

// The height follows the sheet, so more rows make a taller picture: of the 80 added, 30 lie above
// the sheet and 50 below.
const char* kSheetQml = R"(Item {
    id: root
    property var view
    width: 520
    height: sheet.implicitHeight + 80
    DoneForTodaySheet { id: sheet; x: 25; y: 30; view: root.view }
})";

const char* kLineQml = R"(Item {
    id: root
    property var view
    width: 340
    height: 64
    DayClosedLine { anchors.centerIn: parent; view: root.view }
})";

const GalleryCases doneForTodayCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("DoneForTodaySheet"),
                     QStringLiteral("moves-and-nudges"),
                     {},
                     [](QObject& owner) { return closeFixture(owner, 2, 3, false, true, false); },
                     {},
                     galleryQml(kSheetQml)});
    // Uses every row of both tables to overflow the lists. With no first thing set, the sheet has
    // the 9:30 meeting to show for tomorrow.
    cases.push_back({QStringLiteral("DoneForTodaySheet"),
                     QStringLiteral("and-more"),
                     {},
                     [](QObject& owner) { return closeFixture(owner, 7, 6, true, false, false); },
                     {},
                     galleryQml(kSheetQml)});
    cases.push_back({QStringLiteral("DayClosedLine"),
                     QStringLiteral("after-close"),
                     {},
                     [](QObject& owner) { return closeFixture(owner, 2, 3, false, false, true); },
                     {},
                     galleryQml(kLineQml)});
    return cases;
}};

} // namespace donefortodaygallery
