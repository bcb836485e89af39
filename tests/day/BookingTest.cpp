// Booking a time the other person agreed to, against a fake Calendar server
// that records every request: which time a card offers and which meeting it
// would move, the 8-second wait and its undo, and what the calendar's answers
// make of the card.

#include "day/Booking.h"
#include "day/PickedTimeRow.h"
#include "day/ToastOffers.h"
#include "list/NextSteps.h"
#include "list/PanelDispatch.h"
#include "model/OwnedModel.h"
#include "triage/PickedSlot.h"

#include "foundation/Codec.h"
#include "foundation/Endpoints.h"
#include "foundation/Iso8601.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTypes.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/SlotStartText.h"
#include "sending/SendReports.h"
#include "shell/TickSteps.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"
#include "tests/support/UnsureAnswers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::booking_test {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Two accounts of the user's own, the other person, and the id of the card. Most tests expect the
// requests to go out under the first account; the second is there for a meeting kept on another
// calendar.
const QString kMe = QStringLiteral("me@firm.example");
const QString kOther = QStringLiteral("me@side.example");
const QString kAnn = QStringLiteral("ann@lima.example");
const QString kCard = QStringLiteral("gmail:18c2");

// The parsed value is taken without a check, so the text has to be a valid ISO 8601 time.
Timestamp at(const char* iso) { return *parseISO8601Date(QString::fromLatin1(iso)); }
// The interval holds a start and a length, not two ends, so the second value is the difference.
DateInterval span(const char* from, const char* to) { return {at(from), at(to) - at(from)}; }
QString q(const char* s) { return QString::fromUtf8(s); }

// Ann's proposal, Thursday 15:00–16:00 UTC.
const DateInterval kSlot = span("2025-03-13T15:00:00Z", "2025-03-13T16:00:00Z");

// With its defaults this is a meeting that may be moved: the user organises it and Ann is the one
// guest. The tests then change one thing at a time to make it unfit.
Meeting oneToOne(const QString& id, const char* start, const char* end, TextList guests = {kAnn}) {
    Meeting m;
    m.id = id;
    m.title = QStringLiteral("Sync with Ann");
    m.start = at(start);
    m.end = at(end);
    m.organizedByMe = true;
    for (const QString& guest : guests)
        m.attendees.push_back(Meeting::Attendee{QString(), guest, std::nullopt, false});
    return m;
}

// A model with two signed-in accounts and one open card, talking to the fake server. The card
// carries Ann's proposal, and the calendar lists nothing until a test says otherwise, so a booking
// meets no conflict by default.
struct World : test::ServedModelWithSecrets {
    test::ScopedLocale locale;
    // The zone matters where a message names a clock time: "Friday at 10" has to come out as 17:00
    // UTC, since Los Angeles is seven hours behind in mid-March.
    test::ScopedTimeZone zone{"America/Los_Angeles"};

    // A model that ended: kept until the end of the test, its tasks with it.
    ModelHolder ended;

    explicit World(QString folder = {}) : test::ServedModelWithSecrets(std::move(folder)) {
        setUp();
        // The fresh busy read finds nothing over the slot.
        server.on("GET", test::kCalendarEventsPath, Reply::json(200, R"({"items":[]})"));
    }
    // Shared by the constructor and the restart, so both models begin with the same time, accounts
    // and card. The card is put in afresh, which means that a restarted model doesn't know of any
    // booking from the card itself.
    void setUp() {
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.softSounds = false;
        });
        // Tuesday.
        test::setNow(*model, at("2025-03-11T16:20:00Z"));
        sourcesState(*model).setGoogleAccounts(
            {test::signedInGoogleAccount(*model, kMe), test::signedInGoogleAccount(*model, kOther)});
        coreState(*model).setLoops({card()});
    }
    // The app starts again on the same folder and secrets, with the card as
    // it was.
    void restart() {
        // The new model is given the same server, client and secret store. The old one is moved
        // aside and not destroyed, because a booking task that is still waiting refers to it.
        AppModelEnv env = world.env();
        env.endpoints = Endpoints::under(server.baseUrl());
        env.http = &http;
        env.secrets = &store;
        ended = std::exchange(model, makeModel(env));
        setUp();
    }

    static Loop card() { return test::proposedTimeReply(kCard, kAnn, kSlot); }
    // The card has to exist, as the lookup is used without a check. Tests that remove it must not
    // call this.
    const Loop& loop() const { return *findLoop(*model, kCard); }
    // Moves the model's own time, from which the eight seconds are counted. Time-outs of requests
    // are brought about through world.clock instead.
    void advance(double seconds) { test::setNow(*model, coreState(*model).exactNow + seconds); }
    QString toastText() const {
        return coreState(*model).toast() ? coreState(*model).toast()->text : QString();
    }
    QString problem() const { return listState(*model).lastError().value_or(QString()); }
    // Method and path have to match exactly; the query is kept apart from the path, so its
    // parameters make no difference here.
    std::vector<FakeHttpServer::Request> requests(const QByteArray& method, const QString& path) const {
        std::vector<FakeHttpServer::Request> out;
        for (const auto& r : server.requests())
            if (r.method == method && r.path == path)
                out.push_back(r);
        return out;
    }
    size_t posts() const { return requests("POST", test::kCalendarEventsPath).size(); }
    // Runs the booking to its end at once, without the eight-second wait and without a pending
    // entry.
    void carryOut(std::optional<Meeting> moving = std::nullopt, DateInterval slot = kSlot) {
        test::finish(day::carryOutBooking(*model, kCard, slot, std::move(moving)));
    }
    // The marked-events listing (the 409 read-back) and the busy read both
    // get these events.
    void listingGives(const QByteArray& items) {
        // The items are raw JSON, with commas between events if there are several; an empty text
        // gives an empty list.
        server.on("GET", test::kCalendarEventsPath, Reply::json(200, "{\"items\":[" + items + "]}"));
    }
};

// The private property holds the id of the card, the same mark that a booking writes into its
// event. It is spelled out here and has to stay equal to kCard.
QByteArray event(const QString& id, const char* start, const char* end, const char* status = "confirmed") {
    return QStringLiteral(R"({"id":"%1","status":"%4","start":{"dateTime":"%2"},"end":{"dateTime":"%3"},)"
                          R"("extendedProperties":{"private":{"brenvixEvent":"gmail:18c2"}}})")
        .arg(id, QString::fromLatin1(start), QString::fromLatin1(end), QString::fromLatin1(status))
        .toUtf8();
}

// Written out and not computed, so that any change in how the id is made fails the test. Repeat
// bookings rely on this id to meet an event that is already in the calendar.
const QString kEventID = QStringLiteral("bv6fe53b98fcd581713f5a83636c6403eb1720960e");

// The fraction of a second is dropped, so 1741129200.9 gives the same id as 1741129200, while the
// next whole second gives another. The length counts "bv" and the 40 characters after it.
TEST(Booking, TheEventIdIsFixedByCardAndWholeStartSecond) {
    EXPECT_EQ(day::bookingEventID(kCard, Timestamp::fromUnixSeconds(1741129200)), kEventID);
    EXPECT_EQ(day::bookingEventID(kCard, Timestamp::fromUnixSeconds(1741129200.9)), kEventID);
    EXPECT_NE(day::bookingEventID(kCard, Timestamp::fromUnixSeconds(1741129201)), kEventID);
    EXPECT_EQ(kEventID.size(), 42);
}

// One mark at the very front goes, in any case and with the spaces after it. A second mark stays,
// as do "re:" further on and a word that merely starts with "Re". Without a mail the title of the
// card is used.
TEST(Booking, TheTitleIsTheSubjectWithoutOneReplyOrForwardMark) {
    const struct {
        const char* subject; // null: no mail
        const char* title;
    } cases[] = {{"Re: Roadmap chat", "Roadmap chat"}, {"FWD:  Roadmap", "Roadmap"}, {"fw: Roadmap", "Roadmap"},
                 {"Re: Re: Roadmap", "Re: Roadmap"},  {"Roadmap re: dates", "Roadmap re: dates"},
                 {"Reroute", "Reroute"},               {nullptr, "Card title"}};
    for (const auto& c : cases) {
        Loop loop = World::card();
        loop.title = QStringLiteral("Card title");
        if (c.subject) {
            GmailRef mail = *loop.gmail;
            mail.subject = q(c.subject);
            loop.gmail = mail;
        } else {
            loop.gmail = std::nullopt;
        }
        EXPECT_EQ(day::inviteTitle(loop), q(c.title)) << (c.subject ? c.subject : "no mail");
    }
}

TEST(Booking, TheOfferedTimeAndWhetherItIsTheirProposal) {
    World w;
    // Friday 10:00 to 10:30 in Los Angeles, the time that the message "Friday at 10" below has to
    // pick.
    const DateInterval offered = span("2025-03-14T17:00:00Z", "2025-03-14T17:30:00Z");
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        // An empty slot means that the card offers no time at all. The flag after it can be false
        // even with a slot, when the time was first offered by the user or the card is closed.
        std::optional<DateInterval> slot;
        bool theirs;
    } cases[] = {
        {"their proposal ahead", [](Loop&) {}, kSlot, true},
        {"booked already", [](Loop& l) { l.booked = HoldRef{}; }, std::nullopt, false},
        {"no counterpart address", [](Loop& l) { l.counterpartEmail.reset(); }, std::nullopt, false},
        {"no mail", [](Loop& l) { l.gmail = std::nullopt; }, std::nullopt, false},
        {"a proposal already begun",
         [](Loop& l) { l.proposedFree = span("2025-03-11T16:00:00Z", "2025-03-11T17:00:00Z"); }, std::nullopt,
         false},
        {"nothing proposed", [](Loop& l) { l.proposedFree.reset(); }, std::nullopt, false},
        {"an answer that picks no offer",
         [&](Loop& l) {
             // There are earlier offers, but the message settles on none of them, so Ann's own
             // proposal still stands.
             l.offeredEarlier = DateIntervalList{offered};
             l.message = QStringLiteral("Let me check and get back to you.");
         },
         kSlot, true},
        {"an answer that picks one of our offers",
         [&](Loop& l) {
             // Of the two offers, Thursday 13:00 and Friday 10:00 local time, the message picks
             // the second. That wins over the proposal on the card, and as the time was the user's
             // own offer it isn't counted as theirs.
             l.offeredEarlier = DateIntervalList{span("2025-03-13T20:00:00Z", "2025-03-13T20:30:00Z"), offered};
             l.message = QStringLiteral("Friday at 10 works for me.");
         },
         offered, false},
        {"their proposal was one of ours", [&](Loop& l) { l.offeredEarlier = DateIntervalList{offered, kSlot}; },
         kSlot, false},
        {"a closed card still offers, but not as theirs", [](Loop& l) { l.status = Loop::Status::done; }, kSlot,
         false},
    };
    for (const auto& c : cases) {
        // Each case changes a fresh copy of the card, not the one in the model, so no case affects
        // the next.
        Loop loop = World::card();
        c.change(loop);
        EXPECT_EQ(day::pickedSlot(*w.model, loop), c.slot) << c.name;
        EXPECT_EQ(day::slotIsTheirProposal(*w.model, loop), c.theirs) << c.name;
    }
}

TEST(Booking, OnlyTheOneUpcomingMeetingWithThatPersonAloneIsMoved) {
    World w;
    // Wednesday, a day after the model's time, so the meeting is still ahead.
    const Meeting sync = oneToOne(QStringLiteral("ev1"), "2025-03-12T17:00:00Z", "2025-03-12T17:30:00Z");
    auto changed = [&](std::function<void(Meeting&)> f) {
        Meeting m = sync;
        f(m);
        return m;
    };
    // Each case differs from the plain one-to-one in a single point. Two fitting meetings give
    // none, because nothing tells which of them is meant; the address is compared without regard
    // to case.
    const struct {
        const char* name;
        std::vector<Meeting> meetings;
        bool moves;
    } cases[] = {
        {"one one-to-one", {sync}, true},
        {"the address in another case",
         {changed([](Meeting& m) { m.attendees.front().email = QStringLiteral("Ann@Lima.example"); })}, true},
        {"a group meeting with Ann",
         {changed([](Meeting& m) {
             m.attendees.push_back(Meeting::Attendee{QString(), QStringLiteral("bo@x.example"), std::nullopt, false});
         })},
         false},
        {"two one-to-ones", {sync, changed([](Meeting& m) { m.id = QStringLiteral("ev2"); })}, false},
        {"organised by Ann", {changed([](Meeting& m) { m.organizedByMe = false; })}, false},
        {"begun already", {changed([](Meeting& m) { m.start = at("2025-03-11T16:00:00Z"); })}, false},
        {"a sample meeting", {changed([](Meeting& m) { m.id = QStringLiteral("demo-1"); })}, false},
        {"with someone else",
         {changed([](Meeting& m) { m.attendees.front().email = QStringLiteral("bo@x.example"); })}, false},
    };
    for (const auto& c : cases) {
        coreState(*w.model).setMeetings(c.meetings);
        const std::optional<Meeting> found = day::meetingToMove(*w.model, w.loop());
        EXPECT_EQ(found.has_value(), c.moves) << c.name;
    }
    // The card's own account's meetings, when known, are the ones looked at.
    coreState(*w.model).setMeetings({sync});
    // The account's list is now known and empty, while the general list still holds the meeting.
    // Nothing is found, so the account's list goes first even when it has nothing in it.
    dayState(*w.model).meetingsByAccount[kMe] = {};
    EXPECT_FALSE(day::meetingToMove(*w.model, w.loop()));
}

TEST(Booking, ABookingWaitsEightSecondsAndARepeatPressIsIgnored) {
    World w;
    const Timestamp start = coreState(*w.model).exactNow;
    day::book(*w.model, kCard, kSlot);
    ASSERT_TRUE(dayState(*w.model).bookingAt().contains(kCard));
    const PendingBooking pending = dayState(*w.model).bookingAt().at(kCard);
    // Due eight seconds after the press, with no meeting to move. The last value is true here and
    // false for a booking from the row, which shows no toast.
    EXPECT_EQ(pending, (PendingBooking{start + 8, kSlot, std::nullopt, true}));
    ASSERT_TRUE(coreState(*w.model).toast());
    EXPECT_EQ(w.toastText(), QStringLiteral("Inviting Ann to ") + slotStartText(kSlot));
    EXPECT_EQ(coreState(*w.model).toast()->offer, ToastOffer::cancelInvite(kCard));

    // Pressed again 5 s later, from the toast or the row: the first booking stands.
    w.advance(5);
    day::book(*w.model, kCard, kSlot);
    day::bookPickedTime(*w.model, kCard, std::nullopt);
    // The entry is compared as a whole, so the repeat presses must not push back the time it is
    // due either.
    EXPECT_EQ(dayState(*w.model).bookingAt().at(kCard), pending);

    // Not due at 7.9 s; due and carried out at 8 s.
    w.advance(2.9);
    // 5 and 2.9 seconds have passed, which makes 7.9; the 0.1 added below reaches the eight
    // exactly, and a booking is due at that moment and not just after it.
    shell::completeDueBookings(*w.model);
    EXPECT_TRUE(dayState(*w.model).bookingAt().contains(kCard));
    w.server.on("POST", test::kCalendarEventsPath, Reply::json(200, R"({"id":"bv1"})"));
    w.advance(0.1);
    shell::completeDueBookings(*w.model);
    // The pending entry goes as soon as the booking is started, before the calendar has answered.
    // The card becomes booked later, so the test has to wait for that.
    EXPECT_FALSE(dayState(*w.model).bookingAt().contains(kCard));
    ASSERT_TRUE(test::spinUntil([&] { return w.loop().booked.has_value(); }));
    EXPECT_EQ(w.posts(), 1u);
}

// Both ways of booking share the same wait. What a row booking adds is the meeting to move, and
// what it lacks is the toast, since the row itself can show the countdown.
TEST(Booking, ABookingFromTheRowShowsNoToastAndNeedsAnOpenCard) {
    World w;
    const Meeting sync = oneToOne(QStringLiteral("ev1"), "2025-03-12T17:00:00Z", "2025-03-12T17:30:00Z");
    day::bookPickedTime(*w.model, kCard, sync);
    ASSERT_TRUE(dayState(*w.model).bookingAt().contains(kCard));
    EXPECT_EQ(dayState(*w.model).bookingAt().at(kCard),
              (PendingBooking{coreState(*w.model).exactNow + 8, kSlot, sync, false}));
    EXPECT_FALSE(coreState(*w.model).toast());

    // Cancelling takes down only a toast that offers to cancel this booking.
    const Toast other = Toast::plain(QStringLiteral("Sent to Ann"), coreState(*w.model).exactNow);
    coreState(*w.model).setToast(other);
    day::cancelBooking(*w.model, kCard);
    EXPECT_TRUE(dayState(*w.model).bookingAt().empty());
    EXPECT_EQ(coreState(*w.model).toast(), other);
    // From here on the card is closed, and neither a row press nor the calls after it may leave
    // anything pending.
    changeLoop(*w.model, kCard, [](Loop& l) { l.status = Loop::Status::done; });
    day::bookPickedTime(*w.model, kCard, std::nullopt);
    EXPECT_TRUE(dayState(*w.model).bookingAt().empty()) << "a closed card";
    day::book(*w.model, kCard, span("2025-03-13T18:00:00Z", "2025-03-13T19:00:00Z"));
    EXPECT_TRUE(dayState(*w.model).bookingAt().empty()) << "a time the card does not offer";
    day::book(*w.model, QStringLiteral("gone"), kSlot);
    EXPECT_TRUE(dayState(*w.model).bookingAt().empty()) << "no such card";
}

TEST(Booking, UndoAtSevenPointNineSecondsSendsNothing) {
    World w;
    day::book(*w.model, kCard, kSlot);
    w.advance(7.9);
    // Goes through the offer on the toast, as a press on its button does, and takes down both the
    // pending booking and the toast.
    day::acceptOffer(*w.model, ToastOffer::cancelInvite(kCard));
    EXPECT_TRUE(dayState(*w.model).bookingAt().empty());
    EXPECT_FALSE(coreState(*w.model).toast());
    w.advance(0.1);
    shell::completeDueBookings(*w.model);
    // A request sent by mistake would go out only while events run, so the test gives it a moment
    // to arrive before looking. Not even the busy read may have been made.
    QTest::qWait(20);
    EXPECT_TRUE(w.server.requests().empty());
    EXPECT_FALSE(w.loop().booked);
}

TEST(Booking, ANewEventInvitesTheOtherPersonOnce) {
    World w;
    w.server.on("POST", test::kCalendarEventsPath, Reply::json(200, R"({"id":"bvcreated"})"));
    w.carryOut();
    const auto created = w.requests("POST", test::kCalendarEventsPath);
    ASSERT_EQ(created.size(), 1u);
    const FakeHttpServer::Request& r = created.front();
    // This parameter makes Google send the invitation to the guests; without it the event could be
    // written and Ann not hear of it.
    EXPECT_EQ(r.query.queryItemValue(QStringLiteral("sendUpdates")), QStringLiteral("all"));
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer access:") + kMe.toUtf8());
    const QJsonObject body = r.json();
    // The whole list of keys is compared, so any field added to the event shows up here. The keys
    // come sorted, whatever order they were set in.
    EXPECT_EQ(body.keys(), (QStringList{"attendees", "end", "extendedProperties", "id", "start", "summary"}));
    EXPECT_EQ(body["id"].toString(), day::bookingEventID(kCard, kSlot.start));
    EXPECT_EQ(body["summary"].toString(), QStringLiteral("Roadmap chat"));
    EXPECT_EQ(body["start"].toObject()["dateTime"].toString(), QStringLiteral("2025-03-13T15:00:00Z"));
    EXPECT_EQ(body["end"].toObject()["dateTime"].toString(), QStringLiteral("2025-03-13T16:00:00Z"));
    EXPECT_EQ(body["attendees"].toArray(), (QJsonArray{QJsonObject{{"email", kAnn}}}));
    EXPECT_EQ(body["extendedProperties"].toObject()["private"].toObject()["brenvixEvent"].toString(), kCard);
    // The booked record takes the id from the calendar's answer, which here differs on purpose
    // from the id that was sent.
    EXPECT_EQ(w.loop().booked, (HoldRef{QStringLiteral("bvcreated"), kMe, kSlot.start, kSlot.end()}));
    EXPECT_EQ(w.toastText(), QStringLiteral("Invited Ann to ") + slotStartText(kSlot));
    EXPECT_FALSE(day::pickedSlot(*w.model, w.loop())) << "a booked card offers nothing";
}

TEST(Booking, TheBusyCheckReadsTheCalendarNowAndLeavesOutTheBookingsOwnEvent) {
    World w;
    w.server.on("POST", test::kCalendarEventsPath, Reply::json(200, R"({"id":"bv1"})"));
    // Kept busy times from a minute ago say the slot is free; the calendar
    // now says it is taken.
    dayState(*w.model).busyTimes[kMe] = FetchedBusyTimes{coreState(*w.model).exactNow - 60, {}};
    // Taken from 15:30 to 16:30, which overlaps just the second half of the slot; a partial
    // overlap is enough to stop the invite.
    w.listingGives(R"({"id":"other","start":{"dateTime":"2025-03-13T15:30:00Z"},"end":{"dateTime":"2025-03-13T16:30:00Z"}})");
    w.carryOut();
    EXPECT_EQ(w.posts(), 0u);
    EXPECT_EQ(w.toastText(), QStringLiteral("Didn't send the invite: ") + slotStartText(kSlot) +
                                 QStringLiteral(" is taken on your calendar now."));
    EXPECT_TRUE(coreState(*w.model).toast()->needsAttention);
    EXPECT_GE(w.requests("GET", test::kCalendarEventsPath).size(), 1u);

    // The booking's own event, written by an earlier try whose answer was lost,
    // does not count as taking the time.
    w.listingGives(event(day::bookingEventID(kCard, kSlot.start), "2025-03-13T15:00:00Z", "2025-03-13T16:00:00Z"));
    w.carryOut();
    EXPECT_EQ(w.posts(), 1u);
    EXPECT_TRUE(w.loop().booked);
}

// A 409 says that an event with this id exists, not that it is still good. The listing has to show
// it confirmed and at the time of the slot before the card counts as booked.
TEST(Booking, AConflictCountsAsBookedOnlyWhenTheEventIsLiveAtTheSlot) {
    const QString id = day::bookingEventID(kCard, kSlot.start);
    const struct {
        const char* name;
        QByteArray listed;
        bool booked;
    } cases[] = {
        {"live at the slot", event(id, "2025-03-13T15:00:00Z", "2025-03-13T16:00:00Z"), true},
        {"cancelled", event(id, "2025-03-13T15:00:00Z", "2025-03-13T16:00:00Z", "cancelled"), false},
        {"moved since", event(id, "2025-03-13T15:30:00Z", "2025-03-13T16:30:00Z"), false},
        {"not listed", QByteArray(), false},
    };
    for (const auto& c : cases) {
        World w;
        w.server.on("POST", test::kCalendarEventsPath,
                    Reply::json(409, R"({"error":{"code":409,"message":"The requested identifier already exists."}})"));
        // Meets the conflict with nothing listed, so this first try fails. The second, after the
        // listing has changed, is the one that decides each case.
        w.carryOut(); // the busy read still lists nothing
        w.listingGives(c.listed);
        w.carryOut();
        EXPECT_EQ(w.loop().booked.has_value(), c.booked) << c.name;
        if (c.booked) {
            EXPECT_EQ(w.loop().booked->eventID, id) << c.name;
            EXPECT_EQ(w.toastText(), QStringLiteral("Invited Ann to ") + slotStartText(kSlot)) << c.name;
        } else {
            EXPECT_TRUE(w.problem().startsWith(QStringLiteral("Couldn't book it: "))) << c.name;
            EXPECT_FALSE(w.toastText().startsWith(QStringLiteral("Invited"))) << c.name;
        }
    }
}

TEST(Booking, ARefusalOrServerErrorLeavesTheCardAsItWas) {
    for (int status : {403, 500}) {
        World w;
        w.server.on("POST", test::kCalendarEventsPath, Reply::json(status, R"({"error":{"code":1}})"));
        const Loop before = w.loop();
        w.carryOut();
        // One POST even after a 500: the event may have been written before the server failed, so
        // the insert isn't repeated by itself.
        EXPECT_EQ(w.posts(), 1u) << status << ": never sent twice";
        // Compares the whole card, not just its booked field, so a failed booking may leave no
        // other trace on it.
        EXPECT_EQ(w.loop(), before) << status;
        EXPECT_FALSE(coreState(*w.model).toast()) << status;
        EXPECT_TRUE(w.problem().startsWith(QStringLiteral("Couldn't book it: "))) << test::str(w.problem());
    }
}

TEST(Booking, ACreateWithoutAnAnswerIsATimeOutAndBookingAgainSendsTheSameId) {
    World w;
    w.server.on("POST", test::kCalendarEventsPath, Reply::hang());
    // The task is started but not finished here, because the server holds back its answer. The
    // test first waits until the POST has arrived, so that the time-out strikes after the send and
    // not before it.
    QCoro::Task<> running = day::carryOutBooking(*w.model, kCard, kSlot, std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return w.posts() == 1; }));
    // Thirty seconds on this clock are enough for the request to give up, without the test waiting
    // that long.
    w.world.clock.advance(30);
    test::finish(std::move(running));
    EXPECT_FALSE(w.loop().booked);
    EXPECT_TRUE(w.problem().startsWith(QStringLiteral("Couldn't book it: "))) << test::str(w.problem());

    // The event was written after all: booking again meets it.
    const QString id = day::bookingEventID(kCard, kSlot.start);
    w.server.on("POST", test::kCalendarEventsPath, Reply::json(409, R"({"error":{"code":409}})"));
    // The listing is still empty at this point, so the conflict can't be confirmed and the card
    // stays unbooked. The try after the listing changes succeeds.
    w.carryOut();
    w.listingGives(event(id, "2025-03-13T15:00:00Z", "2025-03-13T16:00:00Z"));
    w.carryOut();
    const auto created = w.requests("POST", test::kCalendarEventsPath);
    // One POST that got no answer and two that met the 409. All three carry the same id, which is
    // what keeps the calendar to a single event.
    ASSERT_EQ(created.size(), 3u);
    for (const auto& r : created)
        EXPECT_EQ(r.json()["id"].toString(), id);
    EXPECT_TRUE(w.loop().booked);
}

// While the calendar request runs the row offers the time again, and a
// second press is carried out with the same event id: the calendar holds one
// event, the card is booked, and the first request's lost answer reports
// nothing.
TEST(Booking, ASecondPressWhileTheRequestRunsWritesTheSameEvent) {
    World w;
    const QString id = day::bookingEventID(kCard, kSlot.start);
    w.server.on("POST", test::kCalendarEventsPath, Reply::hang());
    QCoro::Task<> first = day::carryOutBooking(*w.model, kCard, kSlot, std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return w.posts() == 1; }));

    const day::PickedTimeRowState row = day::pickedTimeRowState(*w.model, w.loop(), coreState(*w.model).exactNow);
    // The pending entry is gone and nothing is booked yet, so the row has no reason to hold back
    // and offers the time again.
    EXPECT_EQ(row.mode, day::PickedTimeRowState::Mode::offer);
    day::pressPickedTimeRow(*w.model, kCard, day::PickedTimeAction::sendInvite);
    ASSERT_TRUE(dayState(*w.model).bookingAt().contains(kCard));

    // The first insert was written; the second meets it.
    w.server.on("POST", test::kCalendarEventsPath, Reply::json(409, R"({"error":{"code":409}})"));
    w.server.on("GET", test::kCalendarEventsPath + u'/' + id,
                Reply::json(200, event(id, "2025-03-13T15:00:00Z", "2025-03-13T16:00:00Z")));
    w.listingGives(event(id, "2025-03-13T15:00:00Z", "2025-03-13T16:00:00Z"));
    // The second press is carried out directly, without its wait, so its pending entry is taken
    // out by hand first.
    dayState(*w.model).mutateBookingAt([](TextMap<PendingBooking>& pending) { pending.erase(kCard); });
    w.carryOut();
    EXPECT_EQ(w.loop().booked, (HoldRef{id, kMe, kSlot.start, kSlot.end()}));
    EXPECT_EQ(w.toastText(), QStringLiteral("Invited Ann to ") + slotStartText(kSlot));

    // The first request times out only now, with the card already booked. Its failure must neither
    // undo the booking nor show a problem.
    w.world.clock.advance(30);
    test::finish(std::move(first));
    const auto created = w.requests("POST", test::kCalendarEventsPath);
    // Checks the ids and not how many inserts there were: the second press may find the event by
    // looking it up or by meeting the conflict, and either is fine as long as no other id is used.
    for (const auto& r : created)
        EXPECT_EQ(r.json()["id"].toString(), id);
    EXPECT_TRUE(w.loop().booked);
    EXPECT_EQ(test::str(w.problem()), test::str(QString()));
}

// The server takes the request and then drops the connection. A client that quietly sent the
// request again would show up here as a second POST.
TEST(Booking, ALostConnectionAfterTheCreateIsReadSendsItOnce) {
    World w;
    w.server.on("POST", test::kCalendarEventsPath, Reply::close());
    w.carryOut();
    EXPECT_EQ(w.posts(), 1u);
    EXPECT_FALSE(w.loop().booked);
    EXPECT_TRUE(w.problem().startsWith(QStringLiteral("Couldn't book it: ")));
}

// An insert whose answer says nothing sure of it, read back by a look that
// fails too: nothing books it again by itself, so the user is told the
// invitation may already have gone; the record stays, and the next booking
// looks the event up before anything is inserted again.
TEST(Booking, AnUnsureInsertMayHaveGoneAndIsLookedUpBeforeTheNextOne) {
    const QString id = day::bookingEventID(kCard, kSlot.start);
    const QString eventPath = test::kCalendarEventsPath + u'/' + id;
    // Takes the answer to the insert and the answer to the look that follows it. Both have to
    // leave the outcome open for the expectations below to hold.
    const auto run = [&](const char* name, const Reply& insert, const Reply& look) {
        SCOPED_TRACE(name);
        World w;
        w.server.on("POST", test::kCalendarEventsPath, insert);
        w.server.on("GET", eventPath, look);
        w.carryOut();
        EXPECT_EQ(w.posts(), 1u);
        EXPECT_FALSE(w.loop().booked);
        EXPECT_EQ(test::str(w.problem()),
                  test::str(QStringLiteral("The invitation to Ann may already have gone: Google didn't confirm it "
                                           "and Brenvix couldn't check.")));
        // The record of the unsure insert is kept, and it is what makes the next booking look the
        // event up first.
        EXPECT_EQ(sending::loadedSendReports(*w.model).mayHaveGone.size(), 1u);

        // Now the look finds the event, live and at the slot. The card is booked from that alone:
        // the count of POSTs stays at 1, and the record is cleared.
        w.server.on("GET", eventPath, Reply::json(200, event(id, "2025-03-13T15:00:00Z", "2025-03-13T16:00:00Z")));
        w.carryOut();
        EXPECT_EQ(w.posts(), 1u);
        EXPECT_EQ(w.loop().booked, (HoldRef{id, kMe, kSlot.start, kSlot.end()}));
        EXPECT_TRUE(sending::loadedSendReports(*w.model).mayHaveGone.empty());
    };
    // The two loops vary one side at a time: first each unsure answer to the insert with a look
    // that is cut off, then a 504 to the insert with each way the look can fail.
    for (const test::UnsureAnswer& answer : test::unsureWriteAnswers(R"({"kind":"calendar#event"})"))
        run(answer.name, answer.reply, Reply::close());
    for (const test::UnsureAnswer& look : test::failedLooks(R"({"id":5})"))
        run(look.name, Reply::json(504, "{}"), look.reply);
}

// The data key of the sealed files comes from `store` while this lives.
struct SealedWith {
    // The cached key is dropped before the store is installed; otherwise a key left from an
    // earlier test could be used in place of this store's.
    explicit SealedWith(test::FakeSecretStore& store) {
        LocalCipher::resetKeyCacheForTesting();
        store.install();
    }
    // Drops the key again, so that later tests don't go on with one from this store.
    ~SealedWith() { LocalCipher::resetKeyCacheForTesting(); }
    // Not to be copied: a copy that ended early would clear the key cache while the first one is
    // still in use.
    SealedWith(const SealedWith&) = delete;
    SealedWith& operator=(const SealedWith&) = delete;
};

// The app ends while the insert is out. After the restart, booking the card
// again first looks up the event the insert may have written, and inserts
// only when that event is surely not there.
TEST(Booking, AnInsertCutOffByTheAppsEndIsLookedUpBeforeTheCardIsBookedAgain) {
    const QString id = day::bookingEventID(kCard, kSlot.start);
    const struct {
        const char* name;
        Reply lookup;
        // Counts the insert from before the restart as well. An event that was found needs no
        // other, so 1; a 404 proves there is none, so it is inserted again and makes 2; a 403
        // proves nothing, so it stays at 1.
        size_t posts;
        bool booked;
        QString problem;
    } cases[] = {
        {"it was written", Reply::json(200, event(id, "2025-03-13T15:00:00Z", "2025-03-13T16:00:00Z")), 1, true, {}},
        {"nothing was written", Reply::json(404, "{}"), 2, true, {}},
        {"the calendar can't be read", Reply::json(403, "{}"), 1, false,
         QStringLiteral("The invitation to Ann may already have gone: Google didn't confirm it and Brenvix couldn't "
                        "check.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder comes before the World that keeps its files there, so it is removed after the
        // World is gone.
        QTemporaryDir folder;
        World w(folder.path());
        // Needs the store inside the World, so it comes after it, and it stands before the booking
        // so that the record is sealed and later read with the same key.
        const SealedWith sealed(w.store);
        w.server.on("POST", test::kCalendarEventsPath, Reply::hang());
        QCoro::Task<> cutOff = day::carryOutBooking(*w.model, kCard, kSlot, std::nullopt);
        ASSERT_TRUE(test::spinUntil([&] { return w.posts() == 1; }));

        // The insert is still out when the new model starts. What it knows of that insert has to
        // come from the folder, since the card is put back unbooked.
        w.restart();
        w.server.on("GET", test::kCalendarEventsPath + u'/' + id, c.lookup);
        w.server.on("POST", test::kCalendarEventsPath, Reply::json(200, R"({"id":")" + id.toUtf8() + R"("})"));
        w.carryOut();
        EXPECT_EQ(w.posts(), c.posts);
        EXPECT_EQ(w.loop().booked.has_value(), c.booked);
        EXPECT_EQ(test::str(w.problem()), test::str(c.problem));
        if (c.booked) {
            EXPECT_EQ(w.loop().booked, (HoldRef{id, kMe, kSlot.start, kSlot.end()}));
            EXPECT_EQ(w.toastText(), QStringLiteral("Invited Ann to ") + slotStartText(kSlot));
        }
        // The record goes once the outcome is known.
        EXPECT_EQ(sending::loadedSendReports(*w.model).mayHaveGone.empty(), c.booked);

        // Lets the old model's request time out and its task end while the server, the clock and
        // the old model still exist.
        w.world.clock.advance(30);
        test::finish(std::move(cutOff));
    }
}

TEST(Booking, AMoveKeepsTheMeetingsLengthOnTheCalendarThatHoldsIt) {
    World w;
    // A 30-minute meeting on the other account, moved into a 60-minute slot.
    const Meeting sync = oneToOne(QStringLiteral("ev1"), "2025-03-12T17:00:00Z", "2025-03-12T17:30:00Z");
    // The meeting is listed under the second account, although the card belongs to the first. The
    // request has to go out as the account whose calendar holds the event.
    dayState(*w.model).meetingsByAccount[kOther] = {sync};
    const QString path = test::kCalendarEventsPath + QStringLiteral("/ev1");
    w.server.on("PATCH", path, Reply::json(200, R"({"id":"ev1"})"));
    w.carryOut(sync);
    const auto moved = w.requests("PATCH", path);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.front().query.queryItemValue(QStringLiteral("sendUpdates")), QStringLiteral("all"));
    EXPECT_EQ(moved.front().header("Authorization"), QByteArray("Bearer access:") + kOther.toUtf8());
    // The slot lasts an hour, but the meeting keeps its 30 minutes: 15:00 plus 30 minutes is
    // 15:30, not 16:00. The card records the same end, 1800 seconds after the start.
    EXPECT_EQ(moved.front().json()["end"].toObject()["dateTime"].toString(), QStringLiteral("2025-03-13T15:30:00Z"));
    EXPECT_EQ(w.loop().booked, (HoldRef{QStringLiteral("ev1"), kOther, kSlot.start, kSlot.start + 1800}));
    EXPECT_EQ(w.toastText(), QStringLiteral("Moved Sync with Ann to ") + slotStartText(kSlot));
    // A move changes the existing event and must not create a second one beside it.
    EXPECT_EQ(w.posts(), 0u);
}

TEST(Booking, AFailedMoveIsAProblemAndTheCardStaysOffered) {
    const struct {
        const char* name;
        QString id;
    } cases[] = {{"gone from the calendar", QStringLiteral("ev404")}, {"an id naming another path", QStringLiteral("ev/../x")}};
    // For the first id the server has been given no answer to a PATCH. The second has slashes and
    // dots that would lead to another path if put into one. Both end as a problem that names the
    // meeting, with the card neither booked nor withdrawn.
    for (const auto& c : cases) {
        World w;
        Meeting sync = oneToOne(c.id, "2025-03-12T17:00:00Z", "2025-03-12T17:30:00Z");
        w.carryOut(sync);
        EXPECT_FALSE(w.loop().booked) << c.name;
        EXPECT_TRUE(w.problem().startsWith(QStringLiteral("Couldn't move Sync with Ann: "))) << test::str(w.problem());
        EXPECT_TRUE(day::pickedSlot(*w.model, w.loop())) << c.name;
    }
}

// "Send invite" among the next steps of a reply counting down: pressed
// (twice), it books the time once the reply has gone, with one insert.
TEST(Booking, SendInviteFromTheNextStepsInsertsOnceAfterTheReply) {
    World w;
    // The reply is on its countdown, with five seconds to go at the model's time of 16:20:00.
    changeLoop(*w.model, kCard, [](Loop& l) {
        l.kind = LoopKind::reply;
        l.draft = QStringLiteral("Thursday works for me, see you then.");
        l.status = Loop::Status::sending;
        l.sendAt = at("2025-03-11T16:20:05Z");
    });
    const PanelTouch invite(PanelTouch::Case::inviteAfterSend);
    const std::vector<PanelTouch> offered = agents::stepTouches(*w.model, w.loop());
    EXPECT_NE(std::find(offered.begin(), offered.end(), invite), offered.end());
    list::handlePanelTouch(*w.model, invite, kCard);
    // Pressed a second time at once: the booking that is already pending stays the only one.
    list::handlePanelTouch(*w.model, invite, kCard);
    ASSERT_TRUE(dayState(*w.model).bookingAt().contains(kCard));
    EXPECT_TRUE(dayState(*w.model).bookingAt().at(kCard).afterSend);

    w.server.on("POST", test::kCalendarEventsPath, Reply::json(200, R"({"id":"bv1"})"));
    w.advance(8);
    shell::completeDueBookings(*w.model);
    // The eight seconds are over, but the card is still sending. Going ahead now would bring Ann
    // the invitation before the reply it belongs to, so time alone is not enough for a booking
    // marked afterSend.
    EXPECT_TRUE(dayState(*w.model).bookingAt().contains(kCard)) << "waits for the reply";
    // Marks the reply as gone. A closed card can't start a booking from the row, but one that was
    // waiting for the reply is carried out.
    changeLoop(*w.model, kCard, [](Loop& l) { l.status = Loop::Status::done; });
    shell::completeDueBookings(*w.model);
    ASSERT_TRUE(test::spinUntil([&] { return w.loop().booked.has_value(); }));
    // A late press on a card that is already booked must add nothing, so the count of inserts
    // below stays at 1.
    list::handlePanelTouch(*w.model, invite, kCard);
    shell::completeDueBookings(*w.model);
    EXPECT_EQ(w.posts(), 1u);
    EXPECT_EQ(w.requests("POST", test::kCalendarEventsPath).front().json()["id"].toString(),
              day::bookingEventID(kCard, kSlot.start));
}

// The card can change during the eight seconds, so carrying out a booking checks everything again.
// Each case makes one such change and then runs the booking as if its time had come.
TEST(Booking, SampleAndChangedCardsAreNotBooked) {
    const struct {
        const char* name;
        std::function<void(World&)> change;
        DateInterval slot;
        const char* toast;
    } cases[] = {
        {"a sample card", [](World& w) { changeLoop(*w.model, kCard, [](Loop& l) { l.isDemo = true; }); },
         kSlot, "Sample only. Nothing was booked."},
        {"the card is gone", [](World& w) { coreState(*w.model).setLoops({}); }, kSlot,
         "Didn't send the invite: the card is gone."},
        {"a card with no name",
         [](World& w) {
             // The missing account is what stops this booking; the missing name only changes the
             // wording, from "Ann's card" to "the card".
             changeLoop(*w.model, kCard, [](Loop& l) { l.counterpart.clear(); });
             sourcesState(*w.model).setGoogleAccounts({});
         },
         kSlot, "Didn't send the invite: the card changed. Send it again from the card if it's still right."},
        {"another time", [](World&) {}, span("2025-03-13T18:00:00Z", "2025-03-13T19:00:00Z"),
         "Didn't send the invite: the card changed. Send it again from Ann's card if it's still right."},
        {"no account", [](World& w) { sourcesState(*w.model).setGoogleAccounts({}); }, kSlot,
         "Didn't send the invite: the card changed. Send it again from Ann's card if it's still right."},
    };
    for (const auto& c : cases) {
        World w;
        c.change(w);
        w.carryOut(std::nullopt, c.slot);
        EXPECT_EQ(w.toastText(), q(c.toast)) << c.name;
        // The refusal comes before any contact with the calendar, so not even the busy read is
        // made.
        EXPECT_EQ(w.server.requests().size(), 0u) << c.name;
    }
}

} // namespace
} // namespace brx::booking_test
