// Moving a hold on the calendar and the model's copies that follow it.

#include "day/MoveHold.h"

#include "day/UndoLast.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/CalendarClient.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "model/records/MovedHold.h"
#include "tests/support/Async.h"
#include "tests/support/CopyOf.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/Notifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace brx::move_hold_test {
namespace {

// Thu 2025-01-16 00:00 UTC.
const Timestamp kDay0{758678400};
// Hours may be fractions or run past the day: at(9.5) is 09:30 on Thursday, at(24 + 15) is 15:00
// on Friday.
Timestamp at(double hours) { return kDay0 + hours * 3600; }
// Takes two clock hours, but the interval stores a length in seconds: span(12, 12.5) starts at
// 12:00 and lasts 1800 s.
DateInterval span(double from, double to) { return {at(from), (to - from) * 3600}; }

const QString kMe = QStringLiteral("me@acme.example");
// Never among the connected accounts. It serves as an account that cannot be moved on, and as the
// one a card's hold records.
const QString kOther = QStringLiteral("other@acme.example");

// One call to the calendar as it arrived. The defaulted comparison takes in all fields, so the
// expected lists also pin the account used and that `notify` is false.
struct Patch {
    QString account;
    QString eventId;
    Timestamp start;
    Timestamp end;
    bool notify;
    bool operator==(const Patch&) const = default;
};

// Kept apart from the client, because the maker builds a new client when asked for one: the answer
// and the recorded calls have to outlast them. A default-made answer means success.
struct CalendarScript {
    std::expected<void, RequestError> answer;
    std::vector<Patch> patches;
};

class FakeCalendar : public CalendarClient {
  public:
    FakeCalendar(GoogleAccount account, CalendarScript* script) : CalendarClient(std::move(account)), script_(script) {}
    Written<void> moveEvent(QString eventId, Timestamp start, Timestamp end, bool notify) const override {
        // Recorded before the answer is given, so a refused move is seen as well.
        script_->patches.push_back({account().email.value_or(QString()), eventId, start, end, notify});
        // Answers with a copy, so the script still has its answer for the next call; the undo test
        // makes three.
        co_return test::copyOf(script_->answer);
    }

  private:
    CalendarScript* script_;
};

// The title is built from the id, which is why the toasts below speak of "Focus h1" and "Focus
// h2".
HeldTime held(const QString& id, DateInterval time) {
    return HeldTime{id, QStringLiteral("Focus ") + id, time.start, time.end(), QStringLiteral("x"), false};
}

HoldRef holdRef(const QString& eventID, const QString& account, DateInterval time) {
    return HoldRef{eventID, account, time.start, time.end()};
}

class MoveHold : public ::testing::Test {
  protected:
    MoveHold() {
        // The maker is shared by the whole process and captures this fixture, so the destructor
        // has to take it out again. Otherwise a later test would reach a fixture that is gone.
        setCalendarClientMaker(
            [this](const GoogleAccount& account) { return std::make_shared<FakeCalendar>(account, &calendar); });
        test::setNow(model, at(8));
        sourcesState(model).setGoogleAccounts({test::googleAccount(kMe)});
        DayState& day = dayState(model);
        // Held times are kept twice, by account and as one list for the day. Both start out equal
        // here, as do the busy blocks below, so that a move begins from a consistent model.
        day.heldByAccount[kMe] = {held(QStringLiteral("h1"), span(10, 11)), held(QStringLiteral("h2"), span(13, 14))};
        day.setHeldTimes(day.heldByAccount[kMe]);
        day.blocksByAccount[kMe] = {BusyBlock{QStringLiteral("b1"), QStringLiteral("Design"), at(9), at(9.5)}};
        day.setBusyBlocks(day.blocksByAccount[kMe]);
        Loop card;
        card.id = QStringLiteral("card");
        // A card's hold names the event whatever account it records.
        card.hold = holdRef(QStringLiteral("h1"), kOther, span(10, 11));
        Loop elsewhere;
        elsewhere.id = QStringLiteral("elsewhere");
        // Same account and same time as h1, but another event. It shows that cards are matched by
        // event id and not by time.
        elsewhere.hold = holdRef(QStringLiteral("h9"), kMe, span(10, 11));
        coreState(model).setLoops({card, elsewhere});
    }
    ~MoveHold() override { setCalendarClientMaker({}); }

    bool move(const QString& eventID, const QString& account, DateInterval to) {
        return test::finish(day::moveHold(&model, eventID, account, to));
    }
    std::vector<QString> heldOrder() const {
        std::vector<QString> ids;
        for (const HeldTime& h : dayState(model).heldTimes())
            ids.push_back(h.id);
        return ids;
    }
    // Returns a reference into the model's list, so use it before the cards are set again. An
    // unknown id throws, which fails the test.
    const Loop& loop(const QString& id) const {
        for (const Loop& l : coreState(model).loops())
            if (l.id == id)
                return l;
        throw std::logic_error("no such loop");
    }

    // The order of these members matters. Locale and zone are in force before the model is built,
    // the script outlives the model and its clients, and `model` can only refer to a `modelOwned`
    // that already exists.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    CalendarScript calendar;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// The calendar is asked first and the model follows only on success, so there is nothing to roll
// back. The first two rows would get a good answer, yet fail with no call made: the account has to
// match a connected address exactly, capitals included.
TEST_F(MoveHold, AMoveThatDoesNotHappenChangesNothing) {
    const struct {
        const char* name;
        QString account;
        std::expected<void, RequestError> answer;
        size_t patches;
    } cases[] = {
        {"account no longer connected", kOther, {}, 0},
        {"address differs in case only", QStringLiteral("Me@acme.example"), {}, 0},
        {"calendar refuses",
         kMe,
         std::unexpected(RequestError(APIError::http(QStringLiteral("Google Calendar"), 403, QStringLiteral("no")))),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the row with an empty list of calls. The model itself is shared by the rows,
        // which works because none of them may change it.
        calendar = CalendarScript{c.answer, {}};
        dayState(model).busyTimes[kMe] = FetchedBusyTimes{at(7), {span(10, 11)}};
        const std::vector<HeldTime> heldBefore = dayState(model).heldTimes();
        const std::vector<Loop> loopsBefore = coreState(model).loops();
        EXPECT_FALSE(move(QStringLiteral("h1"), c.account, span(15, 16)));
        EXPECT_EQ(calendar.patches.size(), c.patches);
        EXPECT_EQ(dayState(model).heldTimes(), heldBefore);
        EXPECT_EQ(dayState(model).busyTimes[kMe].busy, std::vector<DateInterval>{span(10, 11)});
        EXPECT_EQ(coreState(model).loops(), loopsBefore);
    }
}

TEST_F(MoveHold, AMovedHoldShowsItsNewTimeEverywhereAtOnce) {
    // The first equal busy interval goes; the moved time joins at the end.
    dayState(model).busyTimes[kMe] = FetchedBusyTimes{at(7), {span(10, 11), span(12, 12.5), span(10, 11)}};
    ASSERT_TRUE(move(QStringLiteral("h1"), kMe, span(15, 16)));

    EXPECT_EQ(calendar.patches, (std::vector<Patch>{{kMe, QStringLiteral("h1"), at(15), at(16), false}}));
    // The list is ordered by start again: h1 moved from 10:00 to 15:00 and now comes after h2 at
    // 13:00.
    EXPECT_EQ(heldOrder(), (std::vector<QString>{QStringLiteral("h2"), QStringLiteral("h1")}));
    EXPECT_EQ(dayState(model).heldTimes().back().start, at(15));
    EXPECT_EQ(dayState(model).heldTimes().back().end, at(16));
    // The second 10:00 to 11:00 stays, since an equal interval may belong to another event.
    // Removing all equal ones would show that hour as free.
    EXPECT_EQ(dayState(model).busyTimes[kMe].busy,
              (std::vector<DateInterval>{span(12, 12.5), span(10, 11), span(15, 16)}));
    // Only the times change; the card keeps the account it had recorded.
    EXPECT_EQ(loop(QStringLiteral("card")).hold, holdRef(QStringLiteral("h1"), kOther, span(15, 16)));
    EXPECT_EQ(loop(QStringLiteral("elsewhere")).hold, holdRef(QStringLiteral("h9"), kMe, span(10, 11)));

    // A busy block moves the same way; without kept busy times none appear.
    dayState(model).busyTimes.clear();
    ASSERT_TRUE(move(QStringLiteral("b1"), kMe, span(16, 16.5)));
    ASSERT_EQ(dayState(model).busyBlocks().size(), 1u);
    EXPECT_EQ(dayState(model).busyBlocks()[0],
              (BusyBlock{QStringLiteral("b1"), QStringLiteral("Design"), at(16), at(16.5)}));
    EXPECT_TRUE(dayState(model).busyTimes.empty());
}

TEST_F(MoveHold, UndoingMovesPutsEachHoldBackInOrderAndKeepsThem) {
    Toast toast = Toast::plain(QStringLiteral("Moved 3 holds: meetings landed on them"), at(8));
    const std::vector<QString> ids{QStringLiteral("h2"), QStringLiteral("h1"), QStringLiteral("h3")};
    // Each entry holds the old time first and the new one second, so undoing goes back to the
    // first: h2 to 10:00, h1 to 11:00, h3 to 12:00. The model does not hold h3, but its event is
    // moved back all the same.
    for (size_t i = 0; i < ids.size(); ++i)
        toast.undoMoves.push_back(MovedHold{ids[i], kMe, span(10 + double(i), 11 + double(i)), span(17, 18)});
    showToast(model, std::move(toast));

    sending::undoLast(model);
    // undoLast returns before the calendar has been asked, so the test waits for the third call.
    // The list below then shows that the calls came in the order of the moves.
    ASSERT_TRUE(test::spinUntil([&] { return calendar.patches.size() == 3; }));
    EXPECT_EQ(calendar.patches, (std::vector<Patch>{{kMe, ids[0], at(10), at(11), false},
                                                    {kMe, ids[1], at(11), at(12), false},
                                                    {kMe, ids[2], at(12), at(13), false}}));
    for (const QString& id : ids)
        EXPECT_TRUE(dayState(model).holdsKept.contains(id)) << id.toStdString();
    EXPECT_EQ(loop(QStringLiteral("card")).hold, holdRef(QStringLiteral("h1"), kOther, span(11, 12)));
}

TEST_F(MoveHold, MovesAreReportedByAToastAndANotification) {
    const MovedHold h1{QStringLiteral("h1"), kMe, span(10, 11), span(24 + 15, 24 + 16)};
    const MovedHold h2{QStringLiteral("h2"), kMe, span(13, 14), span(16, 17)};
    const MovedHold gone{QStringLiteral("h7"), kMe, span(13, 14), span(16, 17)};
    // One move is told by title and new time, several only by their number. The first move decides
    // whether there is anything to tell: h7 is no longer held, so its row stays silent although h1
    // still is. Turning `notify` off or muting held-time notices stops the notification but not
    // the toast.
    const struct {
        const char* name;
        std::vector<MovedHold> moves;
        bool notify;
        bool muted;
        const char* toast; // none: no toast
        const char* title; // none: nothing posted
        const char* body;
    } cases[] = {
        {"one hold", {h1}, true, false, "Moved \u201CFocus h1\u201D to Tomorrow, 3:00\u202FPM \u2013 4:00\u202FPM: a meeting landed on it",
         "Moved \u201CFocus h1\u201D", "A meeting landed on it. Now Tomorrow, 3:00\u202FPM \u2013 4:00\u202FPM."},
        {"two holds", {h2, h1}, true, false, "Moved 2 holds: meetings landed on them", "Moved 2 holds",
         "Meetings landed on them."},
        {"not told", {h2, h1}, false, false, "Moved 2 holds: meetings landed on them", nullptr, nullptr},
        {"held-time notices muted", {h2}, true, true, "Moved \u201CFocus h2\u201D to Today, 4:00\u202FPM \u2013 5:00\u202FPM: a meeting landed on it",
         nullptr, nullptr},
        {"first no longer held", {gone, h1}, true, false, nullptr, nullptr, nullptr},
        {"none", {}, true, false, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the toast of the row before, which would otherwise pass for one shown by this
        // row.
        coreState(model).setToast(std::nullopt);
        std::vector<Notifier::Notification> posted;
        Notifier& notifier = *listState(model).notifier;
        // Takes the place of the system's notifications and writes to a list that lives for one
        // row only, so both hooks are cleared at the end of the row.
        notifier.deliver = [&](const Notifier::Notification& n) { posted.push_back(n); };
        notifier.muted = [&] { return c.muted ? std::set<NotifierKind>{NotifierKind::heldTime} : std::set<NotifierKind>{}; };

        day::tellHoldsMoved(model, c.moves, c.notify);

        const std::optional<Toast>& toast = coreState(model).toast();
        ASSERT_EQ(toast.has_value(), c.toast != nullptr);
        if (toast) {
            EXPECT_EQ(toast->text, QString::fromUtf8(c.toast));
            // The toast carries the whole list, so one undo can take back all the moves it
            // reports.
            EXPECT_EQ(toast->undoMoves, c.moves);
            EXPECT_EQ(toast->at, at(8));
        }
        ASSERT_EQ(posted.size(), c.title ? 1u : 0u);
        if (c.title) {
            // The identifier comes from the first move alone: for h2 and h1 it is "moved:h2".
            EXPECT_EQ(posted[0].identifier, QStringLiteral("moved:") + c.moves.front().eventID);
            EXPECT_EQ(posted[0].title, QString::fromUtf8(c.title));
            EXPECT_EQ(posted[0].body, QString::fromUtf8(c.body));
            EXPECT_EQ(posted[0].kind, NotifierKind::heldTime);
            EXPECT_EQ(posted[0].weight, Notifier::Weight::news);
        }
        notifier.deliver = nullptr;
        notifier.muted = nullptr;
    }
}

TEST_F(MoveHold, ANewTimeIsNamedByItsDayAndStart) {
    const struct {
        const char* name;
        const char* zone;
        double startHour; // from Thu 2025-01-16 00:00 UTC; now is 08:00 UTC
        const char* words;
    } cases[] = {
        {"later today", "UTC", 15.5, "3:30\u202FPM"},
        {"tomorrow", "UTC", 24 + 9, "tomorrow at 9:00\u202FAM"},
        {"later days", "UTC", 48 + 9, "Saturday at 9:00\u202FAM"},
        {"the zone's day, not UTC's", "America/Los_Angeles", 24 + 7, "11:00\u202FPM"},
    };
    // In the last row the start is Friday 07:00 UTC, which is Thursday 23:00 in Los Angeles, and
    // now is Thursday 00:00 there. Both fall on one local day, so the words are just "11:00 PM";
    // counted in UTC it would be tomorrow.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on top of the fixture's UTC for this row, and before Calendar::current() is called
        // below, so that the calendar picks up the row's zone.
        const test::ScopedTimeZone here{c.zone};
        EXPECT_EQ(day::moveTimeWords({at(c.startHour), 1800}, at(8), Calendar::current()), QString::fromUtf8(c.words));
    }
}

} // namespace
} // namespace brx::move_hold_test
