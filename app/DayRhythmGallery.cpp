// The gallery's pictures of the day's rhythm: tomorrow's first thing still to
// pick, and chosen with a note for the morning; the notes under the list with
// every line (the left-out line last), and on their glass card.

#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "day/CheckedRows.h"
#include "day/FinalListNotes.h"
#include "day/TomorrowFirstThing.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"
#include "model/records/GoogleAccount.h"
#include "model/records/LeftOut.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "triage/Learn.h"
#include "triage/LeftOutStore.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <vector>

namespace dayrhythmgallery {

using brx::Loop;
using brx::LoopKind;
using brx::LoopSource;

// A Thursday at 17:20, after the wind-down time, wherever the gallery runs.
brx::Timestamp rhythmNow() {
    // No time zone is passed, so Qt reads date and time as local: the seconds since the epoch
    // differ from zone to zone, while the clock reads 17:20 in each of them.
    const QDateTime evening(QDate(2026, 6, 11), QTime(17, 20));
    return brx::Timestamp::fromUnixSeconds(double(evening.toSecsSinceEpoch()));
}

// One row of the card table. It holds plain pointers to UTF-8 literals, and rhythmModel turns them
// into strings when it builds the cards.
struct RhythmCard {
    LoopKind kind;
    LoopSource source;
    const char* title;
    const char* who;
};

// The order of the rows carries meaning: a row's index becomes its card's id and sets its age. Row
// 0 must stay the board deck mail, because firstThingFixture chooses "gallery:first:0" and its
// note speaks of Priya's numbers.
const RhythmCard kRhythmCards[] = {
    {LoopKind::reply, LoopSource::gmail, "Re: Quarterly numbers for the board deck", "Priya Raman"},
    {LoopKind::promise, LoopSource::slack, "Send Lea the revised logo files", "Lea Vogel"},
    {LoopKind::review, LoopSource::github, "Review: streaming CSV export", "octo-dev"},
    {LoopKind::reply, LoopSource::gmail, "Lunch & planning next week", "Ann Smith"},
};

// Keeps a picture's model and its view model alive for as long as the owner object, which is the
// holder's QObject parent. The QML side gets only raw pointers into it, so the holder must outlast
// the picture.
class RhythmHolder final : public QObject {
  public:
    using QObject::QObject;
    // The view models were made with a reference to the app model, so they go first and the model
    // last. Spelling this out keeps the order right even if the members are rearranged; resetting
    // a pointer that was never filled does nothing.
    ~RhythmHolder() override {
        notes.reset();
        first.reset();
        model.reset();
    }
    std::unique_ptr<brx::AppModel> model;
    std::unique_ptr<brx::day::TomorrowFirstThingModel> first;
    std::unique_ptr<brx::day::FinalListNotesModel> notes;
};

// Builds the model that both fixtures of this gallery start from and leaves it in the holder; the
// returned reference is good only while the holder lives. Call it once for each holder and before
// making a view model, since a second call would destroy the model an earlier view model refers
// to.
brx::AppModel& rhythmModel(RhythmHolder& holder) {
    holder.model = std::make_unique<brx::AppModel>();
    brx::AppModel& model = *holder.model;
    const brx::Timestamp now = rhythmNow();
    // The exact and the shown time get the same fixed moment, and the cards' times are counted
    // back from it, so the ages in the picture don't depend on when it is taken.
    coreState(model).exactNow = now;
    coreState(model).setShownNow(now);
    coreState(model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    std::vector<Loop> loops;
    int i = 0;
    for (const RhythmCard& c : kRhythmCards) {
        Loop l;
        l.id = QStringLiteral("gallery:first:%1").arg(i);
        l.kind = c.kind;
        l.source = c.source;
        l.status = Loop::Status::open;
        l.title = QString::fromUtf8(c.title);
        l.counterpart = QString::fromUtf8(c.who);
        // Each row is an hour older than the one before: row 0 came three hours before 17:20, at
        // 14:20, and row 3 six hours before, at 11:20.
        l.receivedAt = now - (3 + i) * 3600;
        // The cards share one rank, so rank alone can't put one of them before another.
        l.rank = 0.5;
        loops.push_back(l);
        ++i;
    }
    coreState(model).setLoops(loops);
    return model;
}

// Makes either picture of the first thing. Without a choice the model is left as rhythmModel made
// it; with one, the choice is stored in the day state before the view model is made on top of it.
QVariantMap firstThingFixture(QObject& owner, bool chosen) {
    auto* holder = new RhythmHolder(&owner);
    brx::AppModel& model = rhythmModel(*holder);
    // The choice is filed under the day it is meant for, which is today's day number plus one: the
    // clock stands on Thursday June 11, so it belongs to Friday June 12. The id must be that of a
    // card from rhythmModel, here row 0.
    if (chosen)
        dayState(model).setFirstThing(brx::FirstThing{
            brx::Calendar::current().dayNumber(rhythmNow()) + 1, QStringLiteral("gallery:first:0"),
            QStringLiteral("Slides 4–7 still need the churn chart; Priya has the numbers"), std::nullopt});
    holder->first = std::make_unique<brx::day::TomorrowFirstThingModel>(model);
    // The key has to match the property name in kFirstThingQml. The variant carries a bare
    // pointer, and the holder keeps the ownership.
    return QVariantMap{{QStringLiteral("choice"), QVariant::fromValue(holder->first.get())}};
}

// The root item takes its height from the component plus 20 above and 20 below, so the picture
// grows with the text, as when a note is shown.
const char* kFirstThingQml = R"(Item {
    id: root
    property var choice
    width: 380
    height: first.implicitHeight + 40
    TomorrowFirstThing { id: first; x: 20; y: 20; width: 340; choice: root.choice }
})";

// Makes one left-out mail; the number n keeps its id, sender address and time apart from the
// others, so it must differ between entries.
brx::LeftOut leftOutMail(int n, brx::LeftOut::Reason reason, const char* from, const char* subject) {
    brx::LeftOut e;
    e.id = QStringLiteral("gallery:left:%1").arg(n);
    // The thread id repeats the mail's own id, so no two entries share a thread.
    e.threadId = e.id;
    e.account = QStringLiteral("me@firm.example");
    e.from = QString::fromUtf8(from);
    e.email = QStringLiteral("sender%1@vendor.example").arg(n);
    e.subject = QString::fromUtf8(subject);
    // Half an hour further back for each n: entry 0 is from 16:50 and entry 2 from 15:50. They
    // have to stay on the day of rhythmNow() to be entries of the day.
    e.at = rhythmNow() - 1800.0 * (n + 1);
    e.reason = reason;
    return e;
}

// Every line of the notes; what they say comes from their own sources, the
// left-out line from entries of the day.
QVariantMap notesFixture(QObject& owner, bool glassSea) {
    // The holder is parented to the owner before anything is put into it, so the model and the
    // notes made below are freed together with the picture's owner.
    auto* holder = new RhythmHolder(&owner);
    brx::AppModel& model = rhythmModel(*holder);
    brx::GoogleAccount account;
    account.email = QStringLiteral("me@firm.example");
    // This is the same address leftOutMail writes into each entry's account, so the left-out mail
    // belongs to an account the model knows.
    sourcesState(model).setGoogleAccounts({account});
    sourcesState(model).setLeftOut({
        leftOutMail(0, brx::LeftOut::Reason::noReply, "Dana Whitfield", "Re: Offsite dates"),
        leftOutMail(1, brx::LeftOut::Reason::bulk, "The Weekly Roundup", "Ten things to read this week"),
        leftOutMail(2, brx::LeftOut::Reason::automated, "Billing", "Receipt for June"),
    });
    // The address is put into the preference and then handed to learn() as well. Both must name
    // the same sender, or the learned record would speak of someone the preference doesn't list.
    coreState(model).mutatePrefs(
        [](brx::Preferences& p) { p.fewerFromPeople = {QStringLiteral("news@roundup.example")}; });
    brx::triage::learn(model, QStringLiteral("news@roundup.example"), QStringLiteral("The Weekly Roundup"),
                       brx::Learned::Kind::fewer);
    // The accounts, left-out mail and preferences are in place by now, so the view model starts
    // from a complete state.
    holder->notes = std::make_unique<brx::day::FinalListNotesModel>(model);
    holder->notes->setGlassSea(glassSea);
    // The picture's learned button looks as it does once Settings can open.
    holder->notes->checkedRows()->setOpenSettings([] {});
    // Supplies the texts of the notes as fixed sentences instead of having them worked out from
    // the model, whose four cards couldn't produce them all. The function captures nothing and
    // works on the model it is given.
    holder->notes->setSourcesOf([](brx::AppModel& m) {
        brx::day::FinalListNotesSources s;
        s.waiting = QStringLiteral("Priya has waited on a reply from Monday, and Tomás on the quote you promised.");
        s.tip = brx::day::Tip{QStringLiteral("Who comes first? Their messages lead."),
                              QStringLiteral("star"),
                              {brx::Person{QStringLiteral("Priya Raman"), QStringLiteral("priya@firm.example"), std::nullopt},
                               brx::Person{QStringLiteral("Tomás Ortega"), QStringLiteral("tomas@firm.example"), std::nullopt}}};
        s.closedWhileAway = QStringLiteral("Since Friday, 2 closed on their own and 1 new needs you.");
        s.weekAhead = QStringLiteral("This week: 9 meetings, most on Wednesday · 2 promises due.");
        // Agrees with the model, where the four cards from rhythmModel are still open.
        s.allClear = false;
        // The one value read from the model: it is true only if the store still has left-out mail
        // to show, so this line depends on the three entries set above.
        s.anyLeftOut = !brx::triage::shownLeftOut(m).empty();
        return s;
    });
    return QVariantMap{{QStringLiteral("notes"), QVariant::fromValue(holder->notes.get())}};
}

// The card is 420 wide in a 460 item, which leaves 20 on each side, and the height adds the same
// margin above and below.
const char* kNotesQml = R"(Item {
    id: root
    property var notes
    width: 460
    height: card.implicitHeight + 40
    FinalListNotes { id: card; x: 20; y: 20; width: 420; notes: root.notes }
})";

// The cases are built inside a function, and each fixture is a lambda in turn, so no model is made
// until a fixture is called with an owner. The state name tells two cases of one component apart.
const GalleryCases dayRhythmCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("TomorrowFirstThing"),
                     QStringLiteral("pick"),
                     {},
                     [](QObject& owner) { return firstThingFixture(owner, false); },
                     {},
                     galleryQml(kFirstThingQml)});
    cases.push_back({QStringLiteral("TomorrowFirstThing"),
                     QStringLiteral("chosen-with-note"),
                     {},
                     [](QObject& owner) { return firstThingFixture(owner, true); },
                     {},
                     galleryQml(kFirstThingQml)});
    // Both notes cases share the fixture and the QML; only the flag passed to setGlassSea differs,
    // so a difference between the two pictures comes from the glass.
    cases.push_back({QStringLiteral("FinalListNotes"),
                     QStringLiteral("all-lines"),
                     {},
                     [](QObject& owner) { return notesFixture(owner, false); },
                     {},
                     galleryQml(kNotesQml)});
    cases.push_back({QStringLiteral("FinalListNotes"),
                     QStringLiteral("glass"),
                     {},
                     [](QObject& owner) { return notesFixture(owner, true); },
                     {},
                     galleryQml(kNotesQml)});
    return cases;
}};

} // namespace dayrhythmgallery
