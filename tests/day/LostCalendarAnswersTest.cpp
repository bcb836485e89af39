// The user's calendar writes against a fake Calendar that reads each write
// whole and closes the connection without answering: every press sends its
// write once, the event is read back, and what the card or the notice says
// follows what was found there (the change, no change, or nothing readable).
// And the same writes when the account's access token has to be renewed
// first and that fails: the write never left.

#include "day/Booking.h"
#include "google/BusyTimes.h"
#include "google/CalendarClient.h"
#include "day/CalendarHolds.h"
#include "day/CalendarPlan.h"
#include "day/HoldTime.h"
#include "day/MoveHold.h"
#include "day/MoveOffers.h"
#include "day/PlacePlan.h"

#include "day/UndoLast.h"
#include "foundation/APIError.h"
#include "foundation/Iso8601.h"
#include "foundation/OfflineText.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "model/records/HoldPreview.h"
#include "model/records/Meeting.h"
#include "model/records/SlotStartText.h"
#include "sending/PerformSend.h"
#include "sending/SendReports.h"
#include "service/GoogleAuth.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::lost_calendar_answers_test {
namespace {

using test::FakeHttpServer;
using test::q;
using Reply = FakeHttpServer::Reply;
using Request = FakeHttpServer::Request;

const QString kMe = QStringLiteral("me@firm.example");
const QString kAnn = QStringLiteral("ann@lima.example");
const QString kEventPath = test::kCalendarEventsPath + QStringLiteral("/ev1");
const QString kInvite = QStringLiteral("invite:me@firm.example:ev1");
// An invitation that clashes with the user's own entry "ev1".
const QString kClashing = QStringLiteral("invite:me@firm.example:ev7");
const QString kMail = QStringLiteral("gmail:18c2");
const QString kHeld = QStringLiteral("c1");
const QString kUnconfirmed = QStringLiteral("Google didn't confirm it and Brenvix couldn't check.");

Timestamp at(const char* iso) { return *parseISO8601Date(QString::fromLatin1(iso)); }
DateInterval span(const char* from, const char* to) { return {at(from), at(to) - at(from)}; }

// Thursday 15:00-16:00, the time Ann proposed.
const DateInterval kSlot = span("2025-03-13T15:00:00Z", "2025-03-13T16:00:00Z");
// Wednesday 10:00-11:00: the entry an invitation clashes with, and a hold.
const DateInterval kEntry = span("2025-03-12T10:00:00Z", "2025-03-12T11:00:00Z");

enum class ReadBack { findsIt, findsItNot, fails };

Reply event(const QString& id, const QJsonValue& start, const QJsonValue& end) {
    const QJsonObject e{{"id", id}, {"status", "confirmed"}, {"start", start}, {"end", end}};
    return Reply::json(200, QJsonDocument(e).toJson(QJsonDocument::Compact));
}
Reply eventAt(const QString& id, const DateInterval& time) {
    return event(id, QJsonObject{{"dateTime", CalendarClient::timeText(time.start)}},
                 QJsonObject{{"dateTime", CalendarClient::timeText(time.end())}});
}
// The event as the write left it: its times, or its id with its times.
Reply movedAsWritten(const Request& write) {
    return event(QStringLiteral("ev1"), write.json()["start"], write.json()["end"]);
}
Reply insertedAsWritten(const Request& write) {
    return event(write.json()["id"].toString(), write.json()["start"], write.json()["end"]);
}
Reply guests(const QString& status) {
    const QJsonObject self{{"email", kMe}, {"self", true}, {"responseStatus", status}};
    return Reply::json(200, QJsonDocument(QJsonObject{{"attendees", QJsonArray{self}}}).toJson());
}
Reply answeredAsWritten(const Request& write) {
    return guests(write.json()["attendees"].toArray()[0].toObject()["responseStatus"].toString());
}

struct World : test::ServedModelWithSecrets {
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    std::optional<bool> holdMoved;
    // The read-back has found the write's change.
    bool changeFound = false;

    World() {
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.softSounds = false;
        });
        // Tuesday.
        test::setNow(*model, at("2025-03-11T16:20:00Z"));
        sourcesState(*model).setGoogleAccounts({test::signedInGoogleAccount(*model, kMe)});
        setBusyTimesLoader([](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> {
            co_return std::vector<DateInterval>{};
        });
        // The booking's look at the calendar over its slot finds it free.
        server.on("GET", test::kCalendarEventsPath, Reply::json(200, R"({"items":[]})"));

        Loop invite = test::loop(kInvite, Loop::Kind::review, Loop::Source::calendar);
        invite.status = Loop::Status::sending;
        invite.rsvp = RSVP::accepted;
        Loop clashing = test::loop(kClashing, Loop::Kind::review, Loop::Source::calendar);
        const Loop mail = test::proposedTimeReply(kMail, kAnn, kSlot);
        Loop held = test::loop(kHeld);
        held.hold = HoldRef{QStringLiteral("ev1"), kMe, kEntry.start, kEntry.end()};
        coreState(*model).setLoops({invite, clashing, mail, held});

        DayState& day = dayState(*model);
        day.heldByAccount[kMe] = {HeldTime{QStringLiteral("ev1"), QStringLiteral("Focus"), kEntry.start, kEntry.end(),
                                           kHeld, false}};
        day.setHeldTimes(day.heldByAccount[kMe]);
        day.blocksByAccount[kMe] = {BusyBlock{QStringLiteral("ev1"), QStringLiteral("Design"), kEntry.start, kEntry.end()}};
        day.mutateInviteClashes([](TextMap<InviteClash>& clashes) {
            clashes[kClashing] = InviteClash{QStringLiteral("Design"), kEntry, QStringLiteral("ev1")};
        });
    }
    ~World() { setBusyTimesLoader({}); }

    int count(const QByteArray& method, const QString& path) const {
        int n = 0;
        for (const Request& r : server.requests())
            n += r.method == method && r.path == path;
        return n;
    }
    QString toast() const { return coreState(*model).toast() ? coreState(*model).toast()->text : QString(); }
    QString problem() const { return listState(*model).lastError().value_or(QString()); }
    // What the user is shown: the move offer's sentence, the toast and the
    // problem, and whether a hold waits for another try.
    QString shown() const {
        QStringList parts;
        if (const auto& offer = dayState(*model).moveOffer(); offer && offer->state.text)
            parts << *offer->state.text;
        parts << toast() << problem();
        if (!dayState(*model).holdsToRelease().empty())
            parts << (dayState(*model).holdsToRelease()[0].tries == 0 ? QStringLiteral("tried again later")
                                                                      : QStringLiteral("counted as a try"));
        if (holdMoved)
            parts << (*holdMoved ? QStringLiteral("hold moved") : QStringLiteral("hold left"));
        parts.removeAll(QString());
        return parts.join(QStringLiteral(" | "));
    }

    // The access token runs out within the minute: every request renews it
    // first.
    void tokenRunsOut() {
        const std::shared_ptr<GoogleAuth> auth = sourcesState(*model).googleAccounts().front().auth;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("ya29.old"), QStringLiteral("1//r"),
                                           world.clock.now() + 30, std::nullopt});
    }
    // Reads of one event, or of the events a write marked: the looks for an
    // earlier try that may have written.
    int looks() const {
        int n = 0;
        for (const Request& r : server.requests())
            n += r.method == "GET" && (r.path.startsWith(test::kCalendarEventsPath + u'/') ||
                                       r.query.hasQueryItem(QStringLiteral("privateExtendedProperty")));
        return n;
    }
    // Every record of a write that may have gone, of any kind.
    size_t maybeWritten() const {
        return sending::loadedSendReports(*model).mayHaveGone.size() + dayState(*model).holdsMaybeWritten.size() +
               dayState(*model).plansMaybeWritten.size();
    }
    QString holdPreviewText() const {
        const std::optional<HoldPreview> preview = dayState(*model).holdPreview();
        return preview && preview->state.text ? *preview->state.text : QString();
    }
};

struct Write {
    const char* name;
    QByteArray method;
    QString path;
    // The event read back, and the reads of it the action makes before its
    // write.
    QString readPath;
    std::vector<Reply> before;
    // The event read back with the write's change, and without it.
    std::function<Reply(const Request& write)> changed;
    Reply unchanged;
    std::function<void(World&)> act;
    // What is shown when the change was found, when it was not, and when
    // the read-back failed too.
    QString done;
    QString failed;
    QString unclear;
};

TEST(LostCalendarAnswers, EachWriteGoesOnceAndWhatIsShownFollowsTheReadBack) {
    const QString lost = connectionLostSentence();
    const QString taken = QStringLiteral("Hold taken off your calendar");
    const Meeting sync = [] {
        Meeting m;
        m.id = QStringLiteral("ev1");
        m.title = QStringLiteral("Sync with Ann");
        m.start = at("2025-03-12T17:00:00Z");
        m.end = at("2025-03-12T17:30:00Z");
        m.organizedByMe = true;
        m.attendees.push_back(Meeting::Attendee{QString(), kAnn, std::nullopt, false});
        return m;
    }();
    const Write writes[] = {
        {"answering an invitation",
         "PATCH",
         kEventPath,
         kEventPath,
         {guests(QStringLiteral("needsAction"))},
         answeredAsWritten,
         guests(QStringLiteral("needsAction")),
         [](World& w) { test::finish(sending::answerInvitation(*w.model, *findLoop(*w.model, kInvite))); },
         QStringLiteral("Accepted"),
         QStringLiteral("Couldn't answer the invitation: ") + lost,
         QStringLiteral("Your answer may already have reached Google Calendar: ") + kUnconfirmed},
        {"moving an entry out of an invitation's way",
         "PATCH",
         kEventPath,
         kEventPath,
         {Reply::json(200, R"({"organizer":{"email":"me@firm.example","self":true}})")},
         movedAsWritten,
         eventAt(QStringLiteral("ev1"), kEntry),
         [](World& w) {
             test::finish(day::offerMove(w.model.get(), kClashing));
             test::finish(day::confirmMove(w.model.get()));
         },
         QStringLiteral("Moved \u201CDesign\u201D to Tomorrow, 8:45\u202FAM \u2013 9:45\u202FAM"),
         QStringLiteral("Couldn't move \u201CDesign\u201D: ") + lost,
         QStringLiteral("\u201CDesign\u201D may already have moved on Google Calendar: ") + kUnconfirmed},
        {"a booking that moves the meeting",
         "PATCH",
         kEventPath,
         kEventPath,
         {},
         movedAsWritten,
         eventAt(QStringLiteral("ev1"), kEntry),
         [sync](World& w) { test::finish(day::carryOutBooking(*w.model, kMail, kSlot, sync)); },
         QStringLiteral("Moved Sync with Ann to ") + slotStartText(kSlot),
         QStringLiteral("Couldn't move Sync with Ann: ") + lost,
         QStringLiteral("Sync with Ann may already have moved on Google Calendar: ") + kUnconfirmed},
        {"a booking that invites",
         "POST",
         test::kCalendarEventsPath,
         test::kCalendarEventsPath + u'/' + day::bookingEventID(kMail, kSlot.start),
         {},
         insertedAsWritten,
         Reply::json(404, "{}"),
         [](World& w) { test::finish(day::carryOutBooking(*w.model, kMail, kSlot, std::nullopt)); },
         QStringLiteral("Invited Ann to ") + slotStartText(kSlot),
         QStringLiteral("Couldn't book it: ") + lost,
         QStringLiteral("The invitation to Ann may already have gone: ") + kUnconfirmed},
        // A hold's move and its removal say nothing of the calendar's answer;
        // a removal not seen through is tried again, uncounted.
        {"moving a hold",
         "PATCH",
         kEventPath,
         kEventPath,
         {},
         movedAsWritten,
         eventAt(QStringLiteral("ev1"), kEntry),
         [](World& w) {
             w.holdMoved = test::finish(day::moveHold(w.model.get(), QStringLiteral("ev1"), kMe, kSlot));
         },
         QStringLiteral("hold moved"),
         QStringLiteral("hold left"),
         QStringLiteral("hold left")},
        {"removing a hold",
         "DELETE",
         kEventPath,
         kEventPath,
         {},
         [](const Request&) { return Reply::json(404, "{}"); },
         eventAt(QStringLiteral("ev1"), kEntry),
         [](World& w) { test::finish(day::removeHold(w.model.get(), kHeld, /*announce=*/true)); },
         taken,
         taken + QStringLiteral(" | tried again later"),
         taken + QStringLiteral(" | tried again later")},
        {"undoing a hold",
         "DELETE",
         kEventPath,
         kEventPath,
         {},
         [](const Request&) { return Reply::json(410, "{}"); },
         eventAt(QStringLiteral("ev1"), kEntry),
         [](World& w) {
             Toast held = Toast::plain(QStringLiteral("Held on your calendar"), coreState(*w.model).exactNow);
             held.undoHold = kHeld;
             showToast(*w.model, std::move(held));
             sending::undoLast(*w.model);
             // The take-off runs on its own: it has ended once the event was
             // read back and, unless it was found gone, noted for a retry.
             ASSERT_TRUE(test::spinUntil([&] {
                 return w.count("GET", kEventPath) > 0 &&
                        (w.changeFound || !dayState(*w.model).holdsToRelease().empty());
             }));
         },
         QString(),
         QStringLiteral("tried again later"),
         QStringLiteral("tried again later")},
    };
    for (const Write& write : writes) {
        for (const ReadBack readBack : {ReadBack::findsIt, ReadBack::findsItNot, ReadBack::fails}) {
            SCOPED_TRACE(write.name);
            SCOPED_TRACE(int(readBack));
            World w;
            std::optional<Request> written;
            w.server.on(write.method, write.path, [&](const Request& r) {
                written = r;
                return Reply::close();
            });
            w.server.on("GET", write.readPath, [&, reads = std::make_shared<size_t>(0)](const Request&) {
                if ((*reads)++ < write.before.size())
                    return write.before[*reads - 1];
                switch (readBack) {
                case ReadBack::findsIt:
                    w.changeFound = true;
                    return written ? write.changed(*written) : Reply::json(500, "{}");
                case ReadBack::findsItNot: return write.unchanged;
                case ReadBack::fails: break;
                }
                return Reply::close();
            });
            write.act(w);
            EXPECT_EQ(w.count(write.method, write.path), 1);
            EXPECT_GE(w.count("GET", write.readPath), int(write.before.size()) + 1) << "read back";
            const QString expected = readBack == ReadBack::findsIt      ? write.done
                                     : readBack == ReadBack::findsItNot ? write.failed
                                                                        : write.unclear;
            EXPECT_EQ(test::str(w.shown()), test::str(expected));
        }
    }
}

// A write whose access token has to be renewed first, when Google's token
// endpoint fails: the write never leaves, so it is told as not done, no
// record of a write that may have gone is kept, and the next press writes at
// once, without first looking for an earlier try.
struct UnsentWrite {
    const char* name;
    std::function<void(World&)> press;
    // What tells the user it was not done, and what shows it was done.
    std::function<QString(const World&)> told;
    QString notDone;
    std::function<bool(const World&)> done;
};

TEST(UnsentCalendarWrites, ATokenThatCantBeRenewedWritesNothingAndTheNextPressWritesAtOnce) {
    const UnsentWrite writes[] = {
        {"a booking",
         [](World& w) { test::finish(day::carryOutBooking(*w.model, kMail, kSlot, std::nullopt)); },
         [](const World& w) { return w.problem(); }, QStringLiteral("Couldn't book it: "),
         [](const World& w) { return findLoop(*w.model, kMail)->booked.has_value(); }},
        {"a hold",
         [](World& w) {
             test::finish(day::previewHold(w.model.get(), kHeld, std::nullopt));
             test::finish(day::confirmHold(w.model.get()));
         },
         [](const World& w) { return w.holdPreviewText(); }, QStringLiteral("Couldn't add the hold: "),
         [](const World& w) { return findLoop(*w.model, kHeld)->hold.has_value(); }},
        {"a plan's entry",
         [](World& w) {
             const std::optional<day::CalendarPlan> plan =
                 day::CalendarPlan::parse(u"call mom at 3", coreState(*w.model).exactNow);
             ASSERT_TRUE(plan);
             test::finish(day::addToCalendar(w.model.get(), *plan));
         },
         [](const World& w) { return w.toast(); }, QStringLiteral("Couldn't add the hold: "),
         [](const World& w) { return w.toast().startsWith(u"Added to your calendar: "); }},
    };
    const struct {
        const char* name;
        Reply answer;
    } renewals[] = {
        {"a 500", Reply::json(500, R"({"error":"internal_failure"})")},
        {"the answer lost", Reply::close()},
    };
    for (const UnsentWrite& write : writes) {
        for (const auto& renewal : renewals) {
            SCOPED_TRACE(write.name);
            SCOPED_TRACE(renewal.name);
            World w;
            w.tokenRunsOut();
            // The card to hold time for holds none yet.
            changeLoop(*w.model, kHeld, [](Loop& l) {
                l.title = QStringLiteral("Budget for Q3");
                l.hold.reset();
            });
            // An insert gives back the id it was sent with, or one of its own.
            w.server.on("POST", test::kCalendarEventsPath, [](const Request& r) {
                const QString id = r.json()[QStringLiteral("id")].toString();
                return Reply::json(200,
                                   R"({"id":")" + (id.isEmpty() ? QStringLiteral("e1") : id).toUtf8() + R"("})");
            });
            w.server.on("POST", test::kGoogleTokenPath, renewal.answer);
            write.press(w);
            EXPECT_EQ(w.count("POST", test::kCalendarEventsPath), 0);
            EXPECT_EQ(w.maybeWritten(), 0u);
            const QString told = write.told(w);
            EXPECT_TRUE(told.startsWith(write.notDone)) << test::str(told);
            EXPECT_FALSE(told.contains(u"may already")) << test::str(told);
            EXPECT_FALSE(told.contains(u"try again shortly")) << test::str(told);
            EXPECT_FALSE(write.done(w));

            w.server.on("POST", test::kGoogleTokenPath,
                        Reply::json(200, R"({"access_token":"ya29.new","expires_in":3599})"));
            w.server.clearRequests();
            write.press(w);
            EXPECT_EQ(w.count("POST", test::kCalendarEventsPath), 1);
            EXPECT_EQ(w.looks(), 0) << "nothing to look for";
            EXPECT_TRUE(write.done(w));
            EXPECT_EQ(w.maybeWritten(), 0u);
        }
    }
}

// A write that outlives the app model whose action it was: its answer is
// not read back, nothing more goes out on its behalf.
TEST(LostCalendarAnswers, NothingIsReadBackForAModelThatIsGone) {
    World w;
    w.server.on("DELETE", kEventPath, Reply::hang());
    QCoro::Task<> removing = day::removeHold(w.model.get(), kHeld, /*announce=*/true);
    ASSERT_TRUE(test::spinUntil([&] { return w.count("DELETE", kEventPath) == 1; }));
    w.model.reset();
    w.world.clock.advance(30);
    test::finish(std::move(removing));
    EXPECT_EQ(w.count("GET", kEventPath), 0);
}

} // namespace
} // namespace brx::lost_calendar_answers_test
