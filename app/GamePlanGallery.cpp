// The gallery's pictures of the game plan: plan rows (pressing, focused,
// quiet, the leading row with its reason, and symbol marks), the feed in the
// morning with the meeting's Join, the people waited on and five of seven
// things that can wait, the feed after wind-down with the day review, and
// the ask bar under the plan.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "day/GamePlan.h"
#include "day/GamePlanFeed.h"
#include "day/PlanAskBar.h"
#include "day/PlanRow.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"

#include <optional>
#include <string_view>
#include <vector>

namespace gameplangallery {

using brx::GamePlan;
using brx::Loop;
using brx::LoopKind;
using brx::LoopSource;

// Takes the cards by value and moves them in, so a caller can hand over a braced list or a
// temporary without a second copy. The id is read as Latin-1 and the title as UTF-8, so only the
// title may hold characters outside Latin-1. The section's note and meeting id are left at their
// defaults, and a case that needs them sets them on the result, as feedMorningCase does.
GamePlan::Section planSection(const char* id, GamePlan::Tone tone, const char* title, std::vector<Loop> loops) {
    GamePlan::Section s;
    s.id = QString::fromLatin1(id);
    s.tone = tone;
    s.title = QString::fromUtf8(title);
    s.loops = std::move(loops);
    return s;
}

// Makes seven unanswered mails of growing age, with ids "later:0" to "later:6". Callers that want
// fewer cut the result from the end, which drops the oldest cards first.
std::vector<Loop> laterCards(brx::Timestamp now) {
    // Names and titles are read with the same index, so both arrays must keep at least as many
    // entries as the loop counts.
    const char* who[] = {"Ben Ortiz", "Lea Vogel", "Kai Tan", "Rita Gomez", "Ann Smith", "Jonas Berg", "Sam Patel"};
    const char* titles[] = {"Offsite venue shortlist", "Quarterly numbers", "Onboarding doc",
                            "Conference talk <i>draft</i>", "Laptop refresh", "Team photo", "Hiring loop notes"};
    std::vector<Loop> cards;
    // Each card is 13 hours older than the one before, and the first is 5 hours old: i = 0 gives 5
    // hours, i = 1 gives 18, and i = 6 gives 5 + 78 = 83 hours, so the ages spread over more than
    // three days.
    for (int i = 0; i < 7; ++i)
        cards.push_back(galleryDayCard(QStringLiteral("later:%1").arg(i), LoopKind::reply, LoopSource::gmail, titles[i],
                                 who[i], now - 3600.0 * (5 + 13 * i)));
    return cards;
}

// Three follow-ups from two people: Mei Chen appears twice, with ages of two days and five hours,
// and Olu Ade once. The repeated name means that the number of cards and the number of people
// differ, so keep it when changing the cards.
std::vector<Loop> waitingCards(brx::Timestamp now) {
    return {galleryDayCard(QStringLiteral("wait:a"), LoopKind::followUp, LoopSource::gmail, "Contract redlines",
                     "Mei Chen", now - 2 * 86400),
            galleryDayCard(QStringLiteral("wait:b"), LoopKind::followUp, LoopSource::slack, "Logo files", "Olu Ade",
                     now - 86400),
            galleryDayCard(QStringLiteral("wait:c"), LoopKind::followUp, LoopSource::gmail, "Invoice 2291",
                     "Mei Chen", now - 5 * 3600)};
}

// Puts the plan's cards on the model's list.
void listPlanCards(brx::AppModel& model, const GamePlan& plan, std::vector<Loop> extra = {}) {
    // The extra cards come first in the list, then each section's cards in plan order. The plan is
    // const, so its cards are copied and the plan can still be given to a feed afterwards.
    std::vector<Loop> loops = std::move(extra);
    for (const GamePlan::Section& s : plan.sections)
        loops.insert(loops.end(), s.loops.begin(), s.loops.end());
    coreState(model).setLoops(loops);
}

// The rows arrive as a plain list of maps in "rows", and the Repeater gives each map to its
// delegate as modelData. Height runs from the inside out: the rows size the column, the column
// sizes the card, and the outer rectangle adds 12 above and 12 below. The card's 396 is likewise
// 420 less 12 on either side.
const char* kRowsQml = R"(Rectangle {
    id: root
    property var rows
    color: Theme.windowPaper
    width: 420
    height: card.height + 24
    Rectangle {
        id: card
        x: 12; y: 12; width: 396
        height: column.implicitHeight
        radius: 14
        color: Theme.cardFill
        Column {
            id: column
            width: parent.width
            Repeater {
                model: root.rows
                delegate: PlanRow { required property var modelData; width: column.width; row: modelData }
            }
        }
    }
})";

// One picture of six rows, each made from a card that differs in kind, source or promise. The
// fixture turns the cards into finished maps, so the QML gets no model object and the key "rows"
// must match the property of that name.
ComponentCase planRowCase() {
    return {QStringLiteral("PlanRow"), QStringLiteral("pressing"), {},
            [](QObject& owner) {
                const brx::Timestamp now = galleryDayAt(11);
                brx::AppModel* model = galleryDayModel(owner, now);
                // At 11:00 this card has waited 20 hours, since 15:00 the day before, and its
                // answer is asked for by 17:00, six hours ahead.
                Loop lead = galleryDayCard(QStringLiteral("row:lead"), LoopKind::reply, LoopSource::gmail,
                                     "Budget for the spring launch <b>v2</b>", "Priya Raman", now - 20 * 3600);
                lead.askedBy = galleryDayAt(17);
                Loop promise = galleryDayCard(QStringLiteral("row:promise"), LoopKind::promise, LoopSource::gmail,
                                        "Send the revised deck", "Tomás Ortega", now - 3 * 3600);
                brx::PromiseRef due;
                // The due date is one day before `now`, so this promise is already late, while the
                // card itself came in only three hours ago.
                due.dueDate = now - 86400;
                promise.promise = due;
                Loop focused = galleryDayCard(QStringLiteral("row:focused"), LoopKind::review, LoopSource::github,
                                        "Streaming CSV export", "Mei Chen", now - 30 * 60);
                Loop reminder = galleryDayCard(QStringLiteral("row:reminder"), LoopKind::reminder, LoopSource::added,
                                         "Pick up the dry cleaning", "", now - 2 * 86400);
                // The card's source is only `added`, so the connector is what gives this reminder
                // an id and a symbol name of its own.
                brx::ConnectorRef reminders;
                reminders.id = QStringLiteral("reminder");
                reminders.symbol = QStringLiteral("bell");
                reminder.connector = reminders;
                Loop forMe = galleryDayCard(QStringLiteral("row:mine"), LoopKind::promise, LoopSource::added,
                                      "Book the dentist", "Me", now - 50 * 3600);
                // This promise has no due date, unlike the late one above. It differs from an
                // ordinary promise by its forMe flag and by the counterpart "Me".
                brx::PromiseRef mine;
                mine.forMe = true;
                forMe.promise = mine;
                Loop agent = galleryDayCard(QStringLiteral("row:agent"), LoopKind::question, LoopSource::claudeCode,
                                      "Which branch should the fix go on?", "Claude Code", now - 4 * 3600);
                // The list and the focus must be on the model before the rows are made below,
                // because each row is turned into a map at once and a later change to the model
                // would not reach it.
                coreState(*model).setLoops({lead, promise, focused, reminder, forMe, agent});
                coreState(*model).setFocusedLoopID(focused.id);
                // The focused card gets the same two flags as the promise and the agent's
                // question, so its different look rests on the focused id set above. The first
                // flag is true for the last two rows, the quiet ones, and the second for the
                // leading row alone. The order here is the order in the picture and differs from
                // the model's list, where the agent's card comes last.
                QVariantList rows{brx::day::planRowModel(*model, lead, false, true).toMap(),
                                  brx::day::planRowModel(*model, promise, false, false).toMap(),
                                  brx::day::planRowModel(*model, focused, false, false).toMap(),
                                  brx::day::planRowModel(*model, agent, false, false).toMap(),
                                  brx::day::planRowModel(*model, reminder, true, false).toMap(),
                                  brx::day::planRowModel(*model, forMe, true, false).toMap()};
                return QVariantMap{{QStringLiteral("rows"), rows}};
            },
            {}, galleryQml(kRowsQml)};
}

// Used by the pictures that leave the headline out. The property has the feed's own type, so the
// fixtures must pass the pointer through QVariant::fromValue under the key "feed". The feed's
// implicit height sets the picture's height, so a longer plan gives a taller picture.
const char* kFeedQml = R"(Rectangle {
    id: root
    property GamePlanFeedModel feed
    color: Theme.windowPaper
    width: 480
    height: f.implicitHeight + 24
    GamePlanFeed { id: f; x: 12; y: 12; width: 456; feed: root.feed }
})";

// The plan is written by hand here rather than worked out from the cards, so its headline, note
// and sections must be kept in step with the clock and the meeting set on the model.
ComponentCase feedMorningCase() {
    return {QStringLiteral("GamePlanFeed"), QStringLiteral("morning"), {},
            [](QObject& owner) {
                const brx::Timestamp now = galleryDayAt(9, 50);
                brx::AppModel* model = galleryDayModel(owner, now);
                // The meeting goes on the model, and the plan's first section refers to it by id
                // alone. Start, end and join link are therefore set here and not in the section.
                brx::Meeting meeting;
                meeting.id = QStringLiteral("standup");
                meeting.title = QStringLiteral("Design review");
                meeting.start = galleryDayAt(10);
                meeting.end = galleryDayAt(10, 30);
                meeting.joinURL = brx::Url(QStringLiteral("https://meet.example.com/abc-defg-hij"));
                coreState(*model).setMeetings({meeting});
                GamePlan plan;
                plan.headline = QStringLiteral("Two things before Design review");
                GamePlan::Section before = planSection(
                    "meeting-standup", GamePlan::Tone::meeting, "Before Design review",
                    {galleryDayCard(QStringLiteral("m:a"), LoopKind::reply, LoopSource::gmail, "Mock-ups for the new onboarding",
                              "Priya Raman", now - 26 * 3600),
                     galleryDayCard(QStringLiteral("m:b"), LoopKind::question, LoopSource::slack, "Which colour for the badge?",
                              "Lea Vogel", now - 2 * 3600)});
                // Fixed text that must agree with the times above: 10:00 less 9:50 is 10 minutes.
                // Change it along with either of them.
                before.note = QStringLiteral("in 10 min");
                before.meetingID = meeting.id;
                // The sections stand in the order they are to be shown. The waiting one has an
                // empty title, while its neighbours bring their own.
                plan.sections = {before, planSection("waiting", GamePlan::Tone::waiting, "", waitingCards(now)),
                                 planSection("later", GamePlan::Tone::later, "Can wait", laterCards(now))};
                listPlanCards(*model, plan);
                auto* feed = new brx::day::GamePlanFeedModel(*model, plan, &owner);
                // Flips the waiting section from the state a new feed starts in, so it is called
                // once, after the feed exists and before the picture gets it.
                feed->toggleWaiting();
                return QVariantMap{{QStringLiteral("feed"), QVariant::fromValue(feed)}};
            },
            {}, galleryQml(kFeedQml)};
}

// An evening picture in which the day's closed cards are on the model but in no section of the
// plan, so what the feed shows of them has to come from the model's list.
ComponentCase feedReviewCase() {
    return {QStringLiteral("GamePlanFeed"), QStringLiteral("with-review"), {},
            [](QObject& owner) {
                const brx::Timestamp now = galleryDayAt(17, 45);
                brx::AppModel* model = galleryDayModel(owner, now);
                std::vector<Loop> closed;
                const char* who[] = {"Ben Ortiz", "Rita Gomez", "Jonas Berg"};
                // All three came in at 8:00 and were closed an hour apart: i = 0 at 10:00, i = 1
                // at 11:00 and i = 2 at 12:00, well before the picture's 17:45.
                for (int i = 0; i < 3; ++i) {
                    Loop l = galleryDayCard(QStringLiteral("done:%1").arg(i), LoopKind::reply, LoopSource::gmail,
                                      "Closed today", who[i], galleryDayAt(8));
                    // A closed card needs its status, its closing time and its resolution set
                    // together, since galleryDayCard is given none of them.
                    l.status = Loop::Status::done;
                    l.closedAt = galleryDayAt(10 + i);
                    l.resolution = QStringLiteral("Sent");
                    closed.push_back(l);
                }
                GamePlan plan;
                plan.headline = QStringLiteral("Evening");
                std::vector<Loop> later = laterCards(now);
                // Keeps the first four, which are the newest: 5, 18, 31 and 44 hours old.
                later.resize(4);
                plan.sections = {planSection("later", GamePlan::Tone::later, "Still open", later)};
                // The closed cards go in as the extra ones, so they stand before the four open
                // cards in the model's list.
                listPlanCards(*model, plan, closed);
                auto* feed = new brx::day::GamePlanFeedModel(*model, plan, &owner);
                return QVariantMap{{QStringLiteral("feed"), QVariant::fromValue(feed)}};
            },
            {}, galleryQml(kFeedQml)};
}

const char* kHeadFeedQml = R"(Rectangle {
    id: root
    property GamePlanFeedModel feed
    color: Theme.windowPaper
    width: 480
    height: f.implicitHeight + 24
    GamePlanFeed { id: f; x: 12; y: 12; width: 456; feed: root.feed; showsHeadline: true }
})";

// A short morning plan of two sections over the cards of Priya and Lea.
GamePlan shortPlan(brx::AppModel& model, brx::Timestamp now) {
    GamePlan plan;
    plan.headline = QStringLiteral("Two things before Design review");
    // One card due today and the seven later ones make eight cards in all, which is the list that
    // headCase starts from.
    plan.sections = {planSection("due", GamePlan::Tone::due, "Due today",
                                 {galleryDayCard(QStringLiteral("d:a"), LoopKind::reply, LoopSource::gmail,
                                                 "Mock-ups for the new onboarding", "Priya Raman", now - 26 * 3600)}),
                     planSection("later", GamePlan::Tone::later, "Can wait", laterCards(now))};
    // Listing the cards here keeps the plan and the model in agreement, and callers must not list
    // them a second time.
    listPlanCards(model, plan);
    return plan;
}

// Makes the three head pictures from one plan, with `state` choosing what is added to the model.
// The name is copied into a QString for the fixture, which runs later. A name that matches neither
// test falls to the last branch, but only "headline" gets the QML that shows the headline, so a
// new state needs a look at both places.
ComponentCase headCase(const char* state) {
    return {QStringLiteral("GamePlan"), QString::fromLatin1(state), {},
            [state = QString::fromLatin1(state)](QObject& owner) {
                const brx::Timestamp now = galleryDayAt(8, 30);
                brx::AppModel* model = galleryDayModel(owner, now);
                GamePlan plan = shortPlan(*model, now);
                // This is a copy of the model's list, so cards added to it count only once
                // setLoops is called with the whole list again.
                std::vector<Loop> loops = coreState(*model).loops();
                if (state == u"notes") {
                    // A promise that slipped past its day: the due note.
                    Loop promise = galleryDayCard(QStringLiteral("p:deck"), LoopKind::promise, LoopSource::gmail,
                                                  "Send Priya the deck", "Priya Raman", now - 30 * 3600);
                    brx::PromiseRef ref;
                    // Fourteen hours before 8:30 is 18:30 the evening before, so the due time lies
                    // on the previous day and not merely earlier this morning.
                    ref.dueDate = now - 14 * 3600;
                    promise.promise = ref;
                    loops.push_back(promise);
                    coreState(*model).setLoops(loops);
                } else if (state == u"startedFixes") {
                    // The plan starts at 20:30 the evening before, ahead of every fix below. The
                    // runs start nine, eight and seven hours before 8:30, at 23:30, 0:30 and 1:30,
                    // so all of them fall after it.
                    dayState(*model).setPlanStartedAt(now - 12 * 3600);
                    std::vector<brx::Activity> log;
                    const char* agents[] = {"Cursor", "Codex", "Cursor"};
                    for (int i = 0; i < 3; ++i) {
                        Loop fixCard = galleryDayCard(QStringLiteral("fix:%1").arg(i), LoopKind::promise,
                                                      LoopSource::added, "Fix the export crash", "Ana Lima",
                                                      now - 10 * 3600);
                        brx::PromiseRef ref;
                        brx::CloudRun run;
                        run.agentName = QString::fromLatin1(agents[i]);
                        run.startedAt = now - (9 - i) * 3600;
                        // Only the first run is ready, since 7:30. The other two leave readyAt
                        // unset, so the picture has both finished and unfinished runs.
                        if (i == 0)
                            run.readyAt = now - 3600;
                        // The run is copied into the promise, the promise into the card and the
                        // card into the activity, so each must be complete before it is passed on.
                        // A change to `run` after this line would reach neither the card nor the
                        // log.
                        ref.cloudRun = run;
                        fixCard.promise = ref;
                        loops.push_back(fixCard);
                        brx::Activity a;
                        a.id = QStringLiteral("a:%1").arg(i);
                        // The entry takes the run's own start time, so the log runs from oldest to
                        // newest and cannot disagree with the cards.
                        a.at = run.startedAt;
                        a.kind = brx::Activity::Kind::fixStarted;
                        a.text = run.agentName + QStringLiteral(" \u00B7 started on its own");
                        a.card = fixCard;
                        log.push_back(a);
                    }
                    coreState(*model).setLoops(loops);
                    listState(*model).setActivity(log);
                } else {
                    // The reason is stored beside the headline taken from the plan itself, not
                    // typed again, so the two texts stay equal when the plan's wording changes.
                    dayState(*model).setPlanHeadlines(
                        {{plan.headline,
                          QStringLiteral("Start with Priya's mock-ups, then clear what can wait.")}});
                }
                // Each branch has finished with the model by now, so the feed is built over its
                // final state.
                auto* feed = new brx::day::GamePlanFeedModel(*model, plan, &owner);
                return QVariantMap{{QStringLiteral("feed"), QVariant::fromValue(feed)}};
            },
            {}, galleryQml(state == std::string_view("headline") ? kHeadFeedQml : kFeedQml)};
}

// The bar is 388 wide, which is 420 less 16 on either side, and the 32 added to its height is the
// same margin above and below.
const char* kAskBarQml = R"(Rectangle {
    id: root
    property PlanAskBarModel bar
    color: Theme.windowPaper
    width: 420
    height: b.implicitHeight + 32
    PlanAskBar { id: b; x: 16; y: 16; width: 388; bar: root.bar }
})";

// The fixture itself puts no cards, meetings or plan on the model, so the bar is shown as it
// stands before anyone types.
ComponentCase askBarCase() {
    return {QStringLiteral("PlanAskBar"), QStringLiteral("default"), {},
            [](QObject& owner) {
                brx::AppModel* model = galleryDayModel(owner, galleryDayAt(11));
                auto* bar = new brx::day::PlanAskBarModel(*model, &owner);
                return QVariantMap{{QStringLiteral("bar"), QVariant::fromValue(bar)}};
            },
            {}, galleryQml(kAskBarQml)};
}

// Building this list makes no models: each case holds a fixture that does its work only when it is
// called with an owner.
const GalleryCases gamePlanCases{[] {
    return std::vector<ComponentCase>{planRowCase(),        feedMorningCase(),           feedReviewCase(),
                                      headCase("notes"),    headCase("startedFixes"),    headCase("headline"),
                                      askBarCase()};
}};

} // namespace gameplangallery
