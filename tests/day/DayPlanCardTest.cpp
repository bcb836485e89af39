// The day plan card: the calendar line or the timeline, the rows it draws
// for meetings, held times, blocks and free stretches, whom the user waits
// on, the meeting of the moment, and "Start my day".

#include "day/DayPlanCard.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/BusyBlock.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/TrackedUsage.h"
#include "state/Preferences.h"
#include "tests/day/PlanDay.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace brx::day_plan_card_test {
namespace {

using test::q;
using Kind = day::PlanRow::Kind;

// Pins a model to one moment of a fixed Wednesday, fills it with meetings, loops, held times or
// busy blocks, and compares the card built from it with the expected rows and texts. The early
// tests read the plain data of day::dayPlanCardModel, a snapshot that has to be taken after the
// model is filled. Later ones go through DayPlanCardView, and one loads the QML card and clicks
// its buttons, reading the effects back from the model. Times are given as hour and minute of that
// Wednesday.
Timestamp at(int h, int mi) { return test::local(test::kWednesday, h, mi); }

// The received time of 8:00 lies before the clocks of the tests that use this helper (9:10 and
// 10:55), so no loop comes from the future. The email has to equal an attendee's address for the
// loop to be tied to that meeting.
Loop with(const char* id, LoopKind kind, const char* who, const char* email) {
    Loop l = test::loop(q(id), kind);
    l.counterpart = q(who);
    l.counterpartEmail = q(email);
    l.receivedAt = at(8, 0);
    return l;
}

// The plan's day at h:mi in Los Angeles with wind-down at 17:00 and no
// Google account.
struct PlanCardDay : test::PlanDay {
    // Wind-down at 17:00 is the end that the last free row is measured against: a clock of 10:00
    // leaves seven hours, one of 16:20 leaves 40 minutes. Changing the hour here changes which
    // free rows the tests can expect.
    PlanCardDay(int h, int mi) : PlanDay("America/Los_Angeles") {
        coreState(model).mutatePrefs([](Preferences& p) {
            p.shutdownHour = 17;
            p.shutdownMinute = 0;
        });
        // Without an account the calendar line goes straight to its plain text. With one it could
        // say that the calendar is being read or couldn't be read, and the text checks would then
        // depend on the sync state.
        sourcesState(model).setGoogleAccounts({});
        test::setNow(model, at(h, mi));
    }
    // Builds a new card on each call, so the kinds follow the model as it is now and not a card
    // the test took earlier.
    std::vector<Kind> kinds() {
        std::vector<Kind> out;
        for (const day::PlanRow& row : day::dayPlanCardModel(model).rows)
            out.push_back(row.kind);
        return out;
    }
};

TEST(DayPlanCard, CalendarLineOrTimeline) {
    {
        // Nothing left, hours before wind-down: the line and one free row.
        PlanCardDay d(10, 0);
        const day::DayPlanCardModel card = day::dayPlanCardModel(d.model);
        EXPECT_TRUE(card.noMeetings);
        EXPECT_EQ(card.noMeetingsText, q("No meetings today. A good day to clear the deck."));
        ASSERT_EQ(card.rows.size(), 1u);
        EXPECT_EQ(card.rows[0].kind, Kind::free);
        EXPECT_EQ(card.rows[0].free.title, q("Free until wind-down"));
        // The single row is also the last, so no line runs down from it to a next one.
        EXPECT_FALSE(card.rows[0].free.line);
        EXPECT_EQ(card.spoken, q("Your day: ") + card.summary);
        EXPECT_FALSE(card.meetingNow);
    }
    {
        // Under 45 minutes left: the line alone.
        PlanCardDay d(16, 20);
        // From 16:20 to 17:00 there are 40 minutes, too few for a free row.
        const day::DayPlanCardModel card = day::dayPlanCardModel(d.model);
        EXPECT_TRUE(card.noMeetings);
        EXPECT_TRUE(card.rows.empty());
    }
    {
        // One busy block ahead: the timeline, not the line.
        PlanCardDay d(10, 0);
        // The block splits the seven hours to wind-down in two: 10:00 to 13:00 and 14:00 to 17:00.
        // Both parts are long enough for a free row, which gives free, block, free.
        dayState(d.model).setBusyBlocks({BusyBlock{q("b1"), q("Focus"), at(13, 0), at(14, 0)}});
        const day::DayPlanCardModel card = day::dayPlanCardModel(d.model);
        EXPECT_FALSE(card.noMeetings);
        EXPECT_EQ(d.kinds(), (std::vector<Kind>{Kind::free, Kind::block, Kind::free}));
        EXPECT_EQ(card.rows[1].length, q("1 h"));
        EXPECT_EQ(card.rows[1].help, q("On your calendar, just you"));
        EXPECT_EQ(card.rows[2].free.title, q("Free until wind-down"));
        EXPECT_TRUE(card.rows[2].isLast);
        EXPECT_FALSE(card.rows[1].isLast);
    }
}

TEST(DayPlanCard, MeetingChipsAndWhomTheUserWaitsOn) {
    PlanCardDay d(9, 10);
    Meeting standup = test::halfHourMeeting(q("Standup"), at(11, 0), {q("ann@firm.example"), q("bo@firm.example"),
                                                                     q("cy@firm.example")});
    Meeting review = test::halfHourMeeting(q("Review"), at(14, 0), {q("dee@firm.example")});
    coreState(d.model).setMeetings({standup, review});
    // Ann's three replies fall into one group. This first one alone carries a photo, and the
    // compact look takes the photo from the front item of a group, so the check below relies on
    // this loop leading Ann's.
    Loop annReply = with("r1", LoopKind::reply, "Ann Lee", "ann@firm.example");
    const QString annPhoto = q("https://photos.example/ann.png");
    annReply.photo = Url(annPhoto);
    Loop annReply2 = with("r2", LoopKind::reply, "Ann Lee", "ann@firm.example");
    Loop annReply3 = with("r3", LoopKind::reply, "Ann Lee", "ann@firm.example");
    Loop boWait = with("f1", LoopKind::followUp, "Bo Park", "bo@firm.example");
    Loop cyWait = with("f2", LoopKind::followUp, "Cy Diaz", "cy@firm.example");
    // Eve's address is on neither meeting, so her follow-up has no row to appear on and must end
    // up in the waiting line.
    Loop eveWait = with("f3", LoopKind::followUp, "Eve Moss", "eve@else.example");
    coreState(d.model).setLoops({annReply, annReply2, annReply3, boWait, cyWait, eveWait});

    const day::DayPlanCardModel card = day::dayPlanCardModel(d.model);
    ASSERT_FALSE(card.noMeetings);
    const auto meeting = std::ranges::find_if(card.rows, [](const day::PlanRow& r) { return r.kind == Kind::meeting; });
    // The iterator is dereferenced below, so the test has to stop here when no meeting row exists.
    // It points into card.rows and stays valid because the card is const.
    ASSERT_NE(meeting, card.rows.end());
    // At 9:10 the standup at 11:00 comes before the review at 14:00, so the first meeting row is
    // the next one.
    EXPECT_TRUE(meeting->isNext);
    const std::vector<TimelineRow::ChipGroup> groups = TimelineRow::chipGroups(card.relatedByMeeting.at(q("Standup")));
    // Five of the six loops match an attendee: three from Ann, one from Bo and one from Cy, which
    // makes three groups.
    ASSERT_EQ(groups.size(), 3u);
    // Two chips of three groups; three items read "label · 3".
    ASSERT_EQ(meeting->chips.size(), 2u);
    // Compared by prefix, since a chip adds a count to the label when its group holds several
    // items.
    EXPECT_TRUE(meeting->chips[0].text.startsWith(groups[0].label));
    EXPECT_TRUE(meeting->chips[1].text.startsWith(groups[1].label));
    // Ann's is the one group with three items, so this also proves that her group is among the two
    // chips. The search leaves open which of the two it is.
    EXPECT_TRUE(std::ranges::any_of(meeting->chips, [](const day::TimelineChip& c) { return c.text.endsWith(q(" \u00B7 3")); }));
    // The follow-up of the third group is not on the row, so it is waited on
    // with the one tied to no meeting.
    const QString third = groups[2].loops.front().id;
    // With Ann's group on a chip, the third group is Bo's or Cy's. Either holds a single
    // follow-up, so its front item is the one left off the row.
    EXPECT_FALSE(card.shownFollowUpIDs.contains(third));
    std::vector<Loop> expectWaiting;
    for (const Loop& l : {boWait, cyWait, eveWait})
        if (!card.shownFollowUpIDs.contains(l.id))
            expectWaiting.push_back(l);
    // Eve's and the one without a chip make two. The expected list is derived from the card's own
    // shown IDs, so this count keeps a wrong set of IDs from passing unnoticed.
    EXPECT_EQ(expectWaiting.size(), 2u);
    EXPECT_EQ(card.waiting, waitingLine(expectWaiting));

    // The compact look: one avatar per person of the first three groups,
    // with the photo of the group's first item.
    const day::PlanRow light =
        day::meetingRow(standup, true, false, card.relatedByMeeting.at(q("Standup")), {.light = true});
    ASSERT_EQ(light.people.size(), 3u);
    // planRowMap gives the form with named values, so the photo is checked there as well as in the
    // struct.
    const QVariantList people = day::planRowMap(light).value(q("people")).toList();
    for (std::size_t i = 0; i < 3; ++i) {
        // The expected photo is picked by name and not by index, so the check holds wherever Ann's
        // group stands. Bo and Cy were given no photo and must yield an empty string.
        const QString photo = light.people[i].name == q("Ann Lee") ? annPhoto : QString();
        EXPECT_EQ(light.people[i], (day::PlanRow::Person{groups[i].loops.front().counterpart, groups[i].tint, photo}));
        EXPECT_EQ(people.at(qsizetype(i)).toMap().value(q("photo")), photo);
    }
}

TEST(DayPlanCard, TheMeetingOfTheMoment) {
    // Five minutes before the start the meeting already counts as the one of the moment.
    PlanCardDay d(10, 55);
    Meeting standup = test::halfHourMeeting(q("Standup"), at(11, 0), {q("bo@firm.example")});
    coreState(d.model).setMeetings({standup});
    Loop boWait = with("f1", LoopKind::followUp, "Bo Park", "bo@firm.example");
    coreState(d.model).setLoops({boWait});
    const day::DayPlanCardModel card = day::dayPlanCardModel(d.model);
    EXPECT_TRUE(card.meetingNow);
    // The meeting keeps its entry, with an empty list: at() would throw if the key were absent.
    // That empty list is why the row has no chips.
    EXPECT_TRUE(card.relatedByMeeting.at(q("Standup")).empty());
    const auto meeting = std::ranges::find_if(card.rows, [](const day::PlanRow& r) { return r.kind == Kind::meeting; });
    ASSERT_NE(meeting, card.rows.end());
    EXPECT_TRUE(meeting->chips.empty());
    // Its follow-ups count as shown: nobody is waited on.
    EXPECT_TRUE(card.shownFollowUpIDs.contains(q("f1")));
    EXPECT_EQ(card.waiting, QString());
}

TEST(DayPlanCard, HeldRows) {
    PlanCardDay d(9, 10);
    coreState(d.model).setLoops({with("c1", LoopKind::reply, "Ann Lee", "ann@firm.example")});
    // "c1" is a loop of the model, so this row can open it. The hold below names "gone", which
    // matches no loop, and therefore opens nothing and has no help text.
    const HeldTime hold{q("h1"), q("Budget"), at(10, 0), at(10, 30), q("c1"), false};
    const HeldTime event{q("h2"), q("Deck"), at(12, 0), at(12, 45), q("gone"), true};
    const day::PlanRow heldRow = day::heldRow(d.model, hold, false);
    EXPECT_EQ(heldRow.heldChip, q("Held \u00B7 30 min"));
    EXPECT_TRUE(heldRow.heldTinted);
    EXPECT_EQ(heldRow.opens, q("c1"));
    EXPECT_EQ(heldRow.help, q("Open the card this time is held for"));
    const day::PlanRow eventRow = day::heldRow(d.model, event, true);
    // The last field of the held time is true here, and the chip then shows the bare length from
    // 12:00 to 12:45, without "Held" and without the tint.
    EXPECT_EQ(eventRow.heldChip, q("45 min"));
    EXPECT_FALSE(eventRow.heldTinted);
    EXPECT_FALSE(eventRow.opens);
    EXPECT_TRUE(eventRow.help.isEmpty());
}

TEST(DayPlanCard, StartMyDayStartsThePlanAndRecordsIt) {
    PlanCardDay d(9, 10);
    DayPlanCardView view(d.model, [] {});
    view.startMyDay();
    // The start is stored as a day number, not as a time, so the expected value is derived from
    // the pinned moment with the same calendar.
    EXPECT_EQ(dayState(d.model).planStartedDay(), Calendar::current().dayNumber(at(9, 10)));
    // back() on an empty vector is undefined, so the test must stop here if nothing was recorded.
    ASSERT_FALSE(usageTracked(d.model).empty());
    EXPECT_EQ(usageTracked(d.model).back(),
              (TrackedUsage{q("day_started"), {{q("via"), UsageValue(q("button"))}}}));
    EXPECT_EQ(view.card().value(q("startTitle")).toString(), q("Start my day"));
    EXPECT_EQ(view.card().value(q("startHelp")).toString(), q("Put the plan away and go to your list (Return)"));
}

// The items under `item` (by their visual parents) named `name`.
void named(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
    if (item->objectName() == name)
        out.append(item);
    for (QQuickItem* child : item->childItems())
        named(child, name, out);
}
QList<QQuickItem*> named(QQuickItem* item, const char* name) {
    QList<QQuickItem*> out;
    named(item, q(name), out);
    return out;
}

TEST(DayPlanCard, DrawnWithItsRowsAndItsButton) {
    PlanCardDay d(9, 10);
    coreState(d.model).setLoops({with("c1", LoopKind::reply, "Ann Lee", "ann@firm.example")});
    coreState(d.model).setMeetings({test::halfHourMeeting(q("Standup"), at(11, 0), {q("ann@firm.example")})});
    dayState(d.model).setHeldTimes({HeldTime{q("h1"), q("Budget"), at(10, 0), at(10, 30), q("c1"), false}});
    // Declared before the window, so it is destroyed after it and the QML doesn't outlive the view
    // it is bound to.
    DayPlanCardView view(d.model, [] {});
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 420; height: 600; visible: true
    property DayPlanCardView view
    property Item card: loader.item
    Loader {
        id: loader
        width: 420
        active: win.view !== null
        sourceComponent: DayPlanCard { width: 420; view: win.view }
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    // The Loader is inactive while the view is null, so the card is first created by this
    // assignment. Loading is synchronous by default, which lets the next line find the item at
    // once.
    w.window->setProperty("view", QVariant::fromValue(&view));
    QQuickItem* card = w.item("card");
    ASSERT_TRUE(card);
    // "Today" and the sun times share the title line's first baseline.
    ASSERT_EQ(named(card, "planToday").size(), 1);
    ASSERT_EQ(named(card, "planSunTimes").size(), 1);
    // baselineOffset counts from the top of its own item, so two texts with different parents can
    // be compared only after mapping to the scene.
    const auto baseline = [](QQuickItem* text) { return text->mapToScene({0, text->baselineOffset()}).y(); };
    QQuickItem* sunTimes = named(card, "planSunTimes").front();
    ASSERT_TRUE(sunTimes->isVisible());
    EXPECT_NEAR(baseline(named(card, "planToday").front()), baseline(sunTimes), 0.5);
    // Timeline rows and free rows name their lines differently, so both names are gathered before
    // the hidden ones are counted.
    const QList<QQuickItem*> lines = named(card, "timelineLine") + named(card, "freeRailLine");
    ASSERT_FALSE(lines.isEmpty());
    // Only the last row draws no line down.
    EXPECT_EQ(std::ranges::count_if(lines, [](QQuickItem* i) { return !i->isVisible(); }), 1);
    ASSERT_EQ(named(card, "heldOpen").size(), 1);
    QQuickItem* held = named(card, "heldOpen").front();
    ASSERT_TRUE(held->isVisible());
    // Emits the signal directly, with no mouse event, so this covers the handler and not the hit
    // area.
    QMetaObject::invokeMethod(held, "clicked");
    EXPECT_EQ(coreState(d.model).focusedLoopID(), q("c1"));
    ASSERT_EQ(named(card, "startMyDay").size(), 1);
    QQuickItem* start = named(card, "startMyDay").front();
    QMetaObject::invokeMethod(start, "clicked");
    ASSERT_FALSE(usageTracked(d.model).empty());
    EXPECT_EQ(usageTracked(d.model).back().name, q("day_started"));
}

TEST(DayPlanCard, PlanNotesTakeTheirLookFromTheirKind) {
    using K = PlanNote::Kind;
    // The first two kinds share a look whose flag is true. Week and tip also look alike, so a look
    // can't be turned back into a kind.
    const struct {
        K kind;
        day::PlanNoteLook look;
    } cases[] = {
        {K::slipped, {true, q("sea")}}, {K::firstThing, {true, q("sea")}}, {K::due, {false, q("coral")}},
        {K::week, {false, q("sea")}},   {K::away, {false, q("kelp")}},     {K::tip, {false, q("sea")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(day::planNoteLook(c.kind), c.look) << int(c.kind);
}

TEST(DayPlanCard, TheTipOfThePeopleOfTheWeekBringsTheirPicker) {
    PlanCardDay d(9, 0);
    coreState(d.model).mutatePrefs([&](Preferences& p) {
        p.demoMode = false;
        // The first day is set to the day before the pinned one, so the plan is seen on the user's
        // second day.
        p.firstDay = Calendar::current().dayNumber(coreState(d.model).exactNow) - 1;
    });
    Loop ann = test::loop(q("g:1"), LoopKind::reply);
    ann.counterpart = q("Ann Vale");
    ann.counterpartEmail = q("ann@acme.example");
    // Bo has no email, yet the picker is still expected to list two people.
    Loop bo = test::loop(q("g:2"), LoopKind::reply);
    bo.counterpart = q("Bo Lund");
    coreState(d.model).setLoops({ann, bo});
    DayPlanCardView view(d.model, [] {});
    const QVariantList notes = view.notes();
    ASSERT_FALSE(notes.isEmpty());
    // The tip is read from the back because it comes after the other notes.
    const QVariantMap tip = notes.back().toMap();
    EXPECT_EQ(tip.value(q("text")), q("Who comes first? Their messages lead."));
    EXPECT_EQ(tip.value(q("people")), true);
    ASSERT_NE(view.picker(), nullptr);
    EXPECT_EQ(view.picker()->rows().size(), 2u);
    view.picker()->toggle(0);
    // The rows are read again after the toggle, and Ann or Bo, whoever was at index 0, must now be
    // marked there.
    EXPECT_TRUE(view.picker()->rows().at(0).first);
}

// The card follows what its notes read, also the week's meetings read after
// it was made: a second person met this week turns the tip into the one
// with the picker.
TEST(DayPlanCard, ItsTipFollowsTheWeeksMeetings) {
    PlanCardDay d(9, 0);
    coreState(d.model).mutatePrefs([&](Preferences& p) {
        p.demoMode = false;
        p.firstDay = Calendar::current().dayNumber(coreState(d.model).exactNow) - 1;
    });
    Loop ann = test::loop(q("g:1"), LoopKind::reply);
    ann.counterpart = q("Ann Vale");
    ann.counterpartEmail = q("ann@acme.example");
    // With one person there is nobody to choose between, so the first tip comes without people.
    coreState(d.model).setLoops({ann});
    DayPlanCardView view(d.model, [] {});
    ASSERT_FALSE(view.notes().isEmpty());
    EXPECT_EQ(view.notes().back().toMap().value(q("people")), false);
    Meeting sync = test::halfHourMeeting(q("Sync"), at(11, 0), {q("bo@acme.example")});
    // The helper takes addresses only, so the name is filled in by hand. Bo has no loop here and
    // can be known from this meeting alone.
    sync.attendees.front().name = q("Bo Lund");
    dayState(d.model).setWeekMeetings({sync});
    // The view may catch up with the model in a later turn of the event loop, so this runs events
    // until the picker exists, for at most a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.picker() != nullptr; }, 1000));
    EXPECT_EQ(view.notes().back().toMap().value(q("text")), q("Who comes first? Their messages lead."));
}

} // namespace
} // namespace brx::day_plan_card_test
