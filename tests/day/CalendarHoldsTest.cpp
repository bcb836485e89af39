// A card's calendar hold against a fake Calendar server that records every
// request: looking for a time, writing the hold (once, even when the answer
// is lost), removing it, and releasing it when its card closes.

#include "google/BusyTimes.h"
#include "day/CalendarHolds.h"
#include "day/HoldTexts.h"
#include "day/HoldTime.h"

#include "day/UndoLast.h"
#include "foundation/APIError.h"
#include "foundation/Iso8601.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/HeldTime.h"
#include "tests/support/Async.h"
#include "tests/support/Gate.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/ServedModel.h"
#include "tests/support/UnsureAnswers.h"

#include <QJsonObject>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::calendar_holds_test {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kMe = QStringLiteral("me@firm.example");
// markedEvent spells this id out in its JSON, so the two have to change together.
const QString kCard = QStringLiteral("c1");

// The parse result is dereferenced unchecked, so pass only well-formed dates.
Timestamp at(const char* iso) { return *parseISO8601Date(QString::fromLatin1(iso)); }
// A DateInterval holds a start and a length, so the end is turned into a length here.
DateInterval span(const char* from, const char* to) { return {at(from), at(to) - at(from)}; }
QString eventPath(const QString& id) { return test::kCalendarEventsPath + u'/' + id; }

// A model with one signed-in account, one open card and a clock at Tuesday 16:20 UTC. Busy times
// come from a loader the test controls, while events go through the fake server, so the server's
// requests are those made for the hold itself.
struct World : test::ServedModelWithSecrets {
    // The locale and the zone are fixed because the notice's wording and the hours a slot may fall
    // in depend on them.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    // An empty list means nothing is busy; nullopt means the calendar couldn't be read.
    std::optional<std::vector<DateInterval>> busy = std::vector<DateInterval>{};
    // While set, each busy read waits here. The gate belongs to the test, which has to finish its
    // tasks before the gate goes out of scope.
    test::Gate* busyGate = nullptr;
    int busyReads = 0;

    World() {
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        // Tuesday.
        test::setNow(*model, at("2025-03-11T16:20:00Z"));
        sourcesState(*model).setGoogleAccounts({test::signedInGoogleAccount(*model, kMe)});
        setBusyTimesLoader([this](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> {
            ++busyReads;
            if (busyGate)
                co_await test::GateWait{busyGate};
            // Read after the wait, so the answer is what `busy` holds when the gate opens.
            co_return busy;
        });
        Loop card = test::loop(kCard);
        card.counterpart = QStringLiteral("Ana");
        card.title = QStringLiteral("Budget for Q3");
        coreState(*model).setLoops({card});
    }
    // The loader captured this world and is set outside the model, so it has to be replaced before
    // the world is gone.
    ~World() { setBusyTimesLoader({}); }

    // The id has to be that of a loop in the model, since the lookup is dereferenced unchecked.
    const Loop& card(const QString& id = kCard) const { return *findLoop(*model, id); }
    std::optional<HoldPreview> preview() const { return dayState(*model).holdPreview(); }
    void previewHold(std::optional<Timestamp> after = std::nullopt, const QString& id = kCard) {
        test::finish(day::previewHold(model.get(), id, after));
    }
    void confirm() { test::finish(day::confirmHold(model.get())); }
    int count(const QByteArray& method, const QString& path) const {
        int n = 0;
        // Inserting and listing use the same path, so the method has to match too.
        for (const auto& r : server.requests())
            n += r.method == method && r.path == path;
        return n;
    }
    int posts() const { return count("POST", test::kCalendarEventsPath); }
    // The insert answers with the event `id`.
    void insertGives(const QString& id) {
        server.on("POST", test::kCalendarEventsPath, Reply::json(200, R"({"id":")" + id.toUtf8() + R"("})"));
    }
    // The marked-events listing finds these events.
    void markedListingGives(std::function<QByteArray()> items) {
        // `items` is called anew for each request, so a test can change what the calendar shows
        // between two looks.
        server.on("GET", test::kCalendarEventsPath, [items](const FakeHttpServer::Request&) {
            return Reply::json(200, "{\"items\":[" + items() + "]}");
        });
    }
    // Puts a hold in all the places the model keeps one: the card, the held times by account, the
    // combined held times and the busy times. Taking a hold off has to clear each of them.
    void holdCard(const QString& eventID, const DateInterval& time) {
        changeLoop(*model, kCard, [&](Loop& l) { l.hold = HoldRef{eventID, kMe, time.start, time.end()}; });
        dayState(*model).heldByAccount[kMe] = {
            HeldTime{eventID, QStringLiteral("Reply to Ana"), time.start, time.end(), kCard, false}};
        dayState(*model).setHeldTimes(dayState(*model).heldByAccount[kMe]);
        dayState(*model).busyTimes[kMe] = FetchedBusyTimes{at("2025-03-11T16:00:00Z"), {time}};
    }
};

QByteArray markedEvent(const char* id, const char* start, const char* end) {
    return QStringLiteral(R"({"id":"%1","start":{"dateTime":"%2"},"end":{"dateTime":"%3"},)"
                          R"("extendedProperties":{"private":{"brenvixHold":"c1"}}})")
        .arg(QString::fromLatin1(id), QString::fromLatin1(start), QString::fromLatin1(end))
        .toUtf8();
}

// Takes minutes and gives seconds, rounded up to a quarter hour and kept between 900 and 3600: 20
// minutes become 1800 seconds, 50 become 3600, and both 0 and 7 become 900.
TEST(CalendarHolds, AHoldLastsItsEstimateInQuarterHoursFromOneToFour) {
    const struct {
        double minutes;
        double seconds;
    } cases[] = {{0, 900}, {7, 900}, {15, 900}, {20, 1800}, {45, 2700}, {50, 3600}, {120, 3600}};
    for (const auto& c : cases)
        EXPECT_EQ(day::holdLength(c.minutes), c.seconds) << c.minutes;
}

// Starts are moved up to the next quarter hour: 10:07 gives 10:15, and a morning busy until 11:10
// gives 11:15. The card's hold lasts 15 minutes in every case.
TEST(CalendarHolds, TheSearchStartsFiveMinutesAheadOrAtTheTimeAskedFor) {
    const struct {
        const char* name;
        std::optional<Timestamp> after;
        std::vector<DateInterval> busy;
        std::optional<DateInterval> slot; // none: no time
    } cases[] = {
        // 16:25 leaves 5 minutes of Tuesday: no gap.
        {"Tuesday 16:20", std::nullopt, {}, span("2025-03-12T08:45:00Z", "2025-03-12T09:00:00Z")},
        {"another time after Thursday 10:07", at("2025-03-13T10:07:00Z"), {},
         span("2025-03-13T10:15:00Z", "2025-03-13T10:30:00Z")},
        {"an earlier time asked for counts from now", at("2025-03-11T09:00:00Z"), {},
         span("2025-03-12T08:45:00Z", "2025-03-12T09:00:00Z")},
        {"a busy morning", std::nullopt, {span("2025-03-12T08:00:00Z", "2025-03-12T11:10:00Z")},
         span("2025-03-12T11:15:00Z", "2025-03-12T11:30:00Z")},
        {"seven days without room", std::nullopt, {span("2025-03-11T00:00:00Z", "2025-03-19T00:00:00Z")}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.busy = c.busy;
        w.previewHold(c.after);
        ASSERT_TRUE(w.preview());
        EXPECT_EQ(w.preview()->loopID, kCard);
        // Finding no room is a result of its own, distinct from a failure, and an offered slot
        // also names the account it will be written to.
        EXPECT_EQ(w.preview()->state, c.slot ? HoldPreview::State::slot(*c.slot, kMe) : HoldPreview::State::noTime());
        // A preview only looks: nothing reaches the Calendar server until the hold is confirmed.
        EXPECT_EQ(w.server.requests().size(), 0u);
    }
}

TEST(CalendarHolds, APreviewNeedsACardThatMayBeHeldAndACalendarThatCanBeRead) {
    World w;
    w.busy.reset();
    w.previewHold();
    ASSERT_TRUE(w.preview());
    EXPECT_EQ(w.preview()->state, HoldPreview::State::failed(QStringLiteral("Couldn't read your calendar. Try again in a moment.")));

    // Cleared so that a preview seen after the next two calls could only have come from them.
    dayState(*w.model).setHoldPreview(std::nullopt);
    changeLoop(*w.model, kCard, [](Loop& l) { l.kind = Loop::Kind::question; });
    w.previewHold();
    w.previewHold(std::nullopt, QStringLiteral("nobody"));
    EXPECT_FALSE(w.preview());
    // The one read is from the first call. A question card and an unknown id are turned away
    // before the calendar is read.
    EXPECT_EQ(w.busyReads, 1);
}

// Both searches find an empty calendar and so have a slot to offer; what must stop them is that
// the preview they began is no longer the one in the model.
TEST(CalendarHolds, ALateSearchResultNeverBringsBackACancelledOrNewerPreview) {
    World w;
    test::Gate gate;
    w.busyGate = &gate;
    coreState(*w.model).setLoops({w.card(), test::loop(QStringLiteral("c2"))});
    // The task runs at once as far as the gate, which is why the finding state can be checked
    // before anything is awaited.
    QCoro::Task<> first = day::previewHold(w.model.get(), kCard, std::nullopt);
    ASSERT_EQ(w.preview()->state, HoldPreview::State::finding());
    // Cancel while finding.
    dayState(*w.model).setHoldPreview(std::nullopt);
    gate.release();
    test::finish(std::move(first));
    EXPECT_FALSE(w.preview());

    // A preview of another card replaced this one meanwhile.
    test::Gate second;
    w.busyGate = &second;
    QCoro::Task<> again = day::previewHold(w.model.get(), kCard, std::nullopt);
    // A preview is present this time, so checking merely that one exists would not be enough: it
    // has to be still the one for this card.
    dayState(*w.model).setHoldPreview(HoldPreview{QStringLiteral("c2"), HoldPreview::State::noTime()});
    second.release();
    test::finish(std::move(again));
    EXPECT_EQ(w.preview(), (HoldPreview{QStringLiteral("c2"), HoldPreview::State::noTime()}));
}

TEST(CalendarHolds, ConfirmingWritesTheHoldAndUndoTakesItOffAgain) {
    World w;
    // Busy times fetched at 16:00 are in place beforehand, so the test can tell the slot being
    // added from the times being fetched again.
    dayState(*w.model).busyTimes[kMe] = FetchedBusyTimes{at("2025-03-11T16:00:00Z"), {}};
    w.insertGives(QStringLiteral("ev1"));
    w.previewHold();
    w.confirm();

    ASSERT_EQ(w.posts(), 1);
    // The insert is the last request: an insert answered with an id needs no listing afterwards.
    const QJsonObject body = w.server.requests().back().json();
    // QJsonObject gives its keys sorted. The whole list is compared, so a field added to the
    // event, such as guests, fails here.
    EXPECT_EQ(body.keys(), (QStringList{"description", "end", "extendedProperties", "start", "summary", "transparency",
                                        "visibility"}));
    EXPECT_EQ(body["summary"].toString(), day::holdTitle(w.card()));
    EXPECT_EQ(body["description"].toString(), QStringLiteral("Ana: \u201CBudget for Q3\u201D\n\nHeld with Brenvix."));
    EXPECT_EQ(body["start"].toObject(), (QJsonObject{{"dateTime", "2025-03-12T08:45:00Z"}}));
    EXPECT_EQ(body["end"].toObject(), (QJsonObject{{"dateTime", "2025-03-12T09:00:00Z"}}));
    EXPECT_EQ(body["visibility"].toString(), u"private");
    EXPECT_EQ(body["transparency"].toString(), u"opaque");
    // The marker carries the card's id. It is what a later listing searches for when the answer to
    // an insert was lost.
    EXPECT_EQ(body["extendedProperties"].toObject(),
              (QJsonObject{{"private", QJsonObject{{"brenvixHold", kCard}}}}));

    const DateInterval slot = span("2025-03-12T08:45:00Z", "2025-03-12T09:00:00Z");
    EXPECT_EQ(w.card().hold, (HoldRef{QStringLiteral("ev1"), kMe, slot.start, slot.end()}));
    ASSERT_EQ(dayState(*w.model).heldTimes().size(), 1u);
    EXPECT_EQ(dayState(*w.model).heldTimes()[0], (HeldTime{QStringLiteral("ev1"), day::holdTitle(w.card()),
                                                           slot.start, slot.end(), kCard, false}));
    // The slot joins the busy times at once, without waiting for the next fetch. The fetch time
    // stays at 16:00 because nothing was fetched.
    EXPECT_EQ(dayState(*w.model).busyTimes[kMe].busy, std::vector<DateInterval>{slot});
    EXPECT_EQ(dayState(*w.model).busyTimes[kMe].fetched, at("2025-03-11T16:00:00Z"));
    EXPECT_FALSE(w.preview());
    ASSERT_TRUE(coreState(*w.model).toast());
    EXPECT_EQ(coreState(*w.model).toast()->text,
              QStringLiteral("Held on your calendar: Tomorrow, 8:45\u202FAM \u2013 9:00\u202FAM"));
    // Names the card whose hold the undo takes off; undoLast below is given nothing but the model.
    EXPECT_EQ(coreState(*w.model).toast()->undoHold, kCard);

    w.server.on("DELETE", eventPath(QStringLiteral("ev1")), Reply::json(204, {}));
    sending::undoLast(*w.model);
    // undoLast returns before the event is gone, so the test has to wait for the request.
    ASSERT_TRUE(test::spinUntil([&] { return w.count("DELETE", eventPath(QStringLiteral("ev1"))) == 1; }));
    // A second wait, because the server sees the request before the model has handled the answer.
    ASSERT_TRUE(test::spinUntil([&] {
        return dayState(*w.model).holdsToRelease().empty() && dayState(*w.model).heldTimes().empty();
    }));
    EXPECT_FALSE(w.card().hold);
    EXPECT_TRUE(dayState(*w.model).busyTimes[kMe].busy.empty());
    EXPECT_FALSE(coreState(*w.model).toast()) << "undo takes the hold off without a notice";
}

// The card closes before the event's id is known, so closing it has no hold to release. Confirming
// has to notice the closed card once the answer comes and take the event off itself.
TEST(CalendarHolds, ACardClosedWhileItsHoldIsWrittenHasTheEventTakenOffOnce) {
    World w;
    // Closing the card inside the handler puts it exactly between the request and its answer.
    w.server.on("POST", test::kCalendarEventsPath, [&](const FakeHttpServer::Request&) {
        closeLoop(*w.model, kCard, QStringLiteral("Done"), false, false);
        return Reply::json(200, R"({"id":"ev1"})");
    });
    w.server.on("DELETE", eventPath(QStringLiteral("ev1")), Reply::json(204, {}));
    w.previewHold();
    w.confirm();
    EXPECT_EQ(w.posts(), 1);
    EXPECT_EQ(w.count("DELETE", eventPath(QStringLiteral("ev1"))), 1);
    // One insert and one delete: no check for guests, no listing and no second delete.
    EXPECT_EQ(w.server.requests().size(), 2u);
    EXPECT_FALSE(w.card().hold);
    EXPECT_TRUE(dayState(*w.model).heldTimes().empty());
    EXPECT_FALSE(coreState(*w.model).toast());
    EXPECT_FALSE(w.preview());
}

TEST(CalendarHolds, AFailedInsertIsShownAndAClosedCardOrGoneAccountWritesNothing) {
    World w;
    // A 400 is a definite refusal: the event was not written, so there is nothing to look for.
    w.server.on("POST", test::kCalendarEventsPath, Reply::json(400, R"({"error":{"message":"Bad dates"}})"));
    w.previewHold();
    w.confirm();
    ASSERT_TRUE(w.preview());
    EXPECT_EQ(w.preview()->state.kind, HoldPreview::State::Kind::failed);
    EXPECT_TRUE(w.preview()->state.text->startsWith(u"Couldn't add the hold: ")) << w.preview()->state.text->toStdString();
    // This count takes in every method on the path, so a listing would have made it 2.
    EXPECT_EQ(w.server.count(test::kCalendarEventsPath), 1) << "a refusal is no lost answer: nothing is listed";
    EXPECT_FALSE(coreState(*w.model).toast());

    // Put back by hand to stand for an offer made earlier, whose account or card has since
    // changed.
    const HoldPreview offered{kCard, HoldPreview::State::slot(span("2025-03-12T08:45:00Z", "2025-03-12T09:00:00Z"), kMe)};
    dayState(*w.model).setHoldPreview(offered);
    sourcesState(*w.model).setGoogleAccounts(
        {test::signedInGoogleAccount(*w.model, QStringLiteral("other@firm.example"))});
    w.confirm();
    // Confirming leaves the offer exactly as it was instead of turning it into a failure.
    EXPECT_EQ(w.preview(), offered);
    changeLoop(*w.model, kCard, [](Loop& l) { l.status = Loop::Status::done; });
    w.confirm();
    EXPECT_EQ(w.preview(), offered);
    EXPECT_EQ(w.posts(), 1);
}

TEST(CalendarHolds, AnInsertWhoseAnswerIsLostIsFoundByItsMarkerAndNeverWrittenTwice) {
    World w;
    // The connection closes without an answer, so the event may or may not have been written.
    w.server.on("POST", test::kCalendarEventsPath, Reply::close());
    bool visible = false;
    // `visible` is captured by reference: the first look finds nothing, and the one after it is
    // set finds the event.
    w.markedListingGives([&] {
        return visible ? markedEvent("ev7", "2025-03-12T08:45:00Z", "2025-03-12T09:00:00Z") : QByteArray();
    });
    w.previewHold();
    w.confirm();
    ASSERT_TRUE(w.preview());
    EXPECT_EQ(w.preview()->state.kind, HoldPreview::State::Kind::failed) << "not found yet";
    EXPECT_FALSE(w.card().hold);
    const auto& listed = w.server.requests().back();
    EXPECT_EQ(listed.method, "GET");
    // The search is narrowed to this card's marker and to the time of the slot that was offered.
    EXPECT_EQ(listed.query.queryItemValue(QStringLiteral("privateExtendedProperty"), QUrl::FullyDecoded), u"brenvixHold=c1");
    EXPECT_EQ(listed.query.queryItemValue(QStringLiteral("timeMin"), QUrl::FullyDecoded), u"2025-03-12T08:45:00Z");
    EXPECT_EQ(listed.query.queryItemValue(QStringLiteral("timeMax"), QUrl::FullyDecoded), u"2025-03-12T09:00:00Z");

    // Try again: the event has shown up and is taken as the card's hold.
    visible = true;
    w.previewHold();
    // This confirm looks for the earlier event before writing. It finds ev7 and adopts it, which
    // is why the count of inserts stays at 1.
    w.confirm();
    EXPECT_EQ(w.posts(), 1);
    EXPECT_EQ(w.card().hold, (HoldRef{QStringLiteral("ev7"), kMe, at("2025-03-12T08:45:00Z"), at("2025-03-12T09:00:00Z")}));
    ASSERT_EQ(dayState(*w.model).heldTimes().size(), 1u);
    EXPECT_EQ(dayState(*w.model).heldTimes()[0].id, u"ev7");
    EXPECT_EQ(coreState(*w.model).toast()->undoHold, kCard);
    // Once the event is found there is no doubt left to remember, and a later hold need not look
    // for it.
    EXPECT_TRUE(dayState(*w.model).holdsMaybeWritten.empty());
}

TEST(CalendarHolds, ALostAnswerFoundAtOnceIsAdoptedAndAFailedListingReportsTheInsertsFailure) {
    {
        World w;
        // A 503 leaves the write as uncertain as a lost answer. Here the look that follows finds
        // the event, so a single confirm is enough.
        w.server.on("POST", test::kCalendarEventsPath, Reply::json(503, R"({"error":{"message":"Backend Error"}})"));
        w.markedListingGives([] { return markedEvent("ev8", "2025-03-12T08:45:00Z", "2025-03-12T09:00:00Z"); });
        w.previewHold();
        w.confirm();
        EXPECT_EQ(w.posts(), 1);
        EXPECT_EQ(w.card().hold->eventID, u"ev8");
        EXPECT_FALSE(w.preview());
    }
    {
        World w;
        w.server.on("POST", test::kCalendarEventsPath, Reply::json(503, R"({"error":{"message":"Backend Error"}})"));
        w.server.on("GET", test::kCalendarEventsPath, Reply::json(400, R"({"error":{"message":"Listing refused"}})"));
        w.previewHold();
        w.confirm();
        ASSERT_TRUE(w.preview());
        ASSERT_EQ(w.preview()->state.kind, HoldPreview::State::Kind::failed);
        // The listing was only a means to settle the insert, so its own error must not replace the
        // insert's in what the user reads.
        EXPECT_FALSE(w.preview()->state.text->contains(u"Listing refused")) << w.preview()->state.text->toStdString();
        // Try again while the calendar still cannot be listed: nothing is written.
        w.previewHold();
        w.confirm();
        // The second confirm cannot rule out that the first insert was written, so it fails
        // instead of writing again.
        EXPECT_EQ(w.posts(), 1);
        EXPECT_EQ(w.preview()->state.kind, HoldPreview::State::Kind::failed);
        EXPECT_FALSE(w.card().hold);
    }
}

// An insert that may have been written, then a look for it that fails in
// any way, then a look that finds it: one hold in all, and the user is told
// it couldn't be checked. So too when the insert's own answer says nothing
// sure of it.
TEST(CalendarHolds, AFailedLookOrAnUnsureAnswerNeverWritesASecondHold) {
    // Plays three rounds in one world: an unsure insert with an empty listing, a look that fails,
    // and a look that finds the event. Only the first may write.
    const auto run = [](const char* name, const Reply& insert, const Reply& secondLook) {
        SCOPED_TRACE(name);
        World w;
        w.server.on("POST", test::kCalendarEventsPath, insert);
        // A listing that works but shows nothing does not settle the matter, since the event may
        // turn up later; the hold stays among those maybe written.
        w.markedListingGives([] { return QByteArray(); });
        w.previewHold();
        w.confirm();
        ASSERT_FALSE(w.card().hold);
        ASSERT_EQ(dayState(*w.model).holdsMaybeWritten.size(), 1u);

        // Replaces the empty listing, so the second round's look gets the answer under test.
        w.server.on("GET", test::kCalendarEventsPath, secondLook);
        w.previewHold();
        w.confirm();
        EXPECT_EQ(w.posts(), 1);
        ASSERT_TRUE(w.preview());
        EXPECT_EQ(w.preview()->state.text, QStringLiteral("The hold may already be on your calendar: Google didn't "
                                                          "confirm it and Brenvix couldn't check."));
        // A failed look must leave the entry in place, or the next confirm would write a second
        // event.
        EXPECT_EQ(dayState(*w.model).holdsMaybeWritten.size(), 1u);

        w.markedListingGives([] { return markedEvent("ev7", "2025-03-12T08:45:00Z", "2025-03-12T09:00:00Z"); });
        w.previewHold();
        w.confirm();
        EXPECT_EQ(w.posts(), 1);
        ASSERT_TRUE(w.card().hold);
        EXPECT_EQ(w.card().hold->eventID, u"ev7");
        EXPECT_TRUE(dayState(*w.model).holdsMaybeWritten.empty());
    };
    // The first loop varies the failing look after a lost insert; the second varies the insert's
    // unsure answer and keeps the look failing by a closed connection.
    for (const test::UnsureAnswer& look : test::failedLooks(R"({"kind":"calendar#events"})"))
        run(look.name, Reply::close(), look.reply);
    for (const test::UnsureAnswer& answer : test::unsureWriteAnswers(R"({"kind":"calendar#event"})"))
        run(answer.name, answer.reply, Reply::close());
}

TEST(CalendarHolds, RemovingAHoldWhoseDeleteFailsStillClearsItAndSaysSo) {
    World w;
    const DateInterval time = span("2025-03-12T10:00:00Z", "2025-03-12T10:30:00Z");
    // Filled in directly, so the requests counted below are those of the removal alone.
    w.holdCard(QStringLiteral("ev1"), time);
    w.server.on("DELETE", eventPath(QStringLiteral("ev1")), Reply::json(503, R"({"error":{"message":"Backend Error"}})"));
    // A 503 says nothing sure of the delete: the event, read back, is there.
    w.server.on("GET", eventPath(QStringLiteral("ev1")), Reply::json(200, R"({"id":"ev1","status":"confirmed"})"));
    test::finish(day::removeHold(w.model.get(), kCard, /*announce=*/true));

    EXPECT_EQ(w.count("DELETE", eventPath(QStringLiteral("ev1"))), 1);
    EXPECT_EQ(w.count("GET", eventPath(QStringLiteral("ev1"))), 1);
    // The hold leaves the model although the event is still on the calendar. What is left to do is
    // remembered in holdsToRelease.
    EXPECT_FALSE(w.card().hold);
    EXPECT_TRUE(dayState(*w.model).heldTimes().empty());
    EXPECT_TRUE(dayState(*w.model).busyTimes[kMe].busy.empty());
    ASSERT_EQ(dayState(*w.model).holdsToRelease().size(), 1u);
    EXPECT_EQ(dayState(*w.model).holdsToRelease()[0].eventID, u"ev1");
    // Tries count only definite failures, so an outage of the server does not use them up.
    EXPECT_EQ(dayState(*w.model).holdsToRelease()[0].tries, 0) << "a 503 is not counted";
    EXPECT_EQ(dayState(*w.model).holdsToRelease()[0].end, time.end());
    ASSERT_TRUE(coreState(*w.model).toast());
    EXPECT_EQ(coreState(*w.model).toast()->text, u"Hold taken off your calendar");
}

// Closing a card asks for the event first, since a guest added to it makes it a real meeting that
// must stay. A hold that has already begun is left alone, without any request.
TEST(CalendarHolds, ClosingACardReleasesAHoldThatHasNotBegunUnlessItBecameAMeeting) {
    const struct {
        const char* name;
        double startsIn;
        QByteArray event; // the meeting check's answer
        bool checked;
        bool deleted;
    } cases[] = {
        {"starts in 10 minutes", 600, R"({"id":"ev1"})", true, true},
        {"now has a guest", 600, R"({"id":"ev1","attendees":[{"email":"bo@x.com"}]})", true, false},
        {"began 10 minutes ago", -600, R"({"id":"ev1"})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Counted from the model's own clock, because what matters is whether the hold has begun
        // when the card closes.
        const Timestamp start = coreState(*w.model).exactNow + c.startsIn;
        w.holdCard(QStringLiteral("ev1"), DateInterval{start, 1800});
        w.server.on("GET", eventPath(QStringLiteral("ev1")), Reply::json(200, c.event));
        w.server.on("DELETE", eventPath(QStringLiteral("ev1")), Reply::json(204, {}));
        // An earlier failure of the same hold: the release ends by dropping it.
        dayState(*w.model).setHoldsToRelease(
            {HoldStillOut{.eventID = QStringLiteral("ev1"), .account = kMe}});
        closeLoop(*w.model, kCard, QStringLiteral("Done"), false, false);
        // The card gives up its hold as soon as it closes, before the server has answered; only a
        // hold already begun stays on it.
        EXPECT_EQ(w.card().hold.has_value(), !c.checked);
        if (!c.checked) {
            EXPECT_TRUE(w.server.requests().empty());
            continue;
        }
        // The entry put in above makes this a usable sign of the end: the list is not empty at the
        // start, and it empties whether the event was deleted or kept as a meeting.
        ASSERT_TRUE(test::spinUntil([&] { return dayState(*w.model).holdsToRelease().empty(); }));
        EXPECT_EQ(w.count("GET", eventPath(QStringLiteral("ev1"))), 1);
        EXPECT_EQ(w.count("DELETE", eventPath(QStringLiteral("ev1"))), c.deleted ? 1 : 0);
        // Held times are only required to be empty when the event was deleted; for the event with
        // a guest either result passes.
        EXPECT_TRUE(dayState(*w.model).heldTimes().empty() || !c.deleted);
    }
}

} // namespace
} // namespace brx::calendar_holds_test
