// Invitation cards: how often an account's calendar is read, the card an
// invitation gives, how cards follow, reopen, close and go, and forgetting an
// account.

#include "triage/Invitations.h"
#include "data/ActivityLog.h"
#include "day/RemoveGoogle.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "google/CalendarClient.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/TimeProposal.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "triage/SnoozeOption.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::invitations_test {
namespace {

// Both lengths are in seconds and are doubles, since the tests add them straight to a Timestamp.
constexpr double kHour = 3600;
constexpr double kDay = 86400;
// Thu 2025-01-16 12:00 UTC.
const Timestamp kNow{758721600};
const QString kAccount = QStringLiteral("Me@Acme.example");

// With the defaults the event starts on Sat 2025-01-18 at 12:00 UTC and lasts an hour, far enough
// ahead to get the plain rank of 1.0. `startsIn` and `lasts` are seconds, the first counted from
// kNow and not from the model's clock, so a test that has moved the clock must allow for that.
Invitation invitation(const char* id, double startsIn = 2 * kDay, std::optional<double> lasts = kHour) {
    Invitation i;
    i.id = QString::fromUtf8(id);
    i.title = QStringLiteral("Roadmap");
    i.start = kNow + startsIn;
    i.organizer = QStringLiteral("Ana Ruiz");
    i.organizerEmail = QStringLiteral("ana@out.example");
    i.link = Url(QStringLiteral("https://calendar.google.com/event?eid=") + i.id);
    i.sentAt = kNow - kDay;
    // Without `lasts` the end is left unset. Zero and negative lengths pass through as given:
    // -3600 puts the end an hour before the start.
    if (lasts)
        i.end = i.start + *lasts;
    return i;
}

// A calendar that gives what the test put in `week`, or fails.
class FakeCalendar : public CalendarClient {
  public:
    // The override is const, so what it records has to be mutable. It counts the read before
    // deciding whether to fail, which lets a test see failed attempts too.
    QCoro::Task<std::expected<ReadInvitations, RequestError>> readInvitations(Timestamp start) const override {
        ++reads;
        readFrom = start;
        // Runs after the read has begun and before its answer is given, so a test can change the
        // model while checkInvitations() is still waiting.
        if (onRead)
            onRead();
        if (fails)
            co_return std::unexpected(RequestError{APIError::of(APIError::Kind::badResponse, QStringLiteral("no"))});
        co_return week;
    }
    mutable int reads = 0;
    mutable std::optional<Timestamp> readFrom;
    // The second value is `complete`. It starts true, so a card missing from `week` is closed by
    // the next check unless a test says otherwise.
    ReadInvitations week{{}, true, {}, {}, {}};
    bool fails = false;
    std::function<void()> onRead;
};

// Tests reach the cards in two ways: check() goes through the fake calendar and its limit on how
// often it is read, while apply() hands a list straight to applyInvitations() and has no such
// limit.
class Invitations : public ::testing::Test {
  protected:
    // The account must be among the connected ones, because a read for an account that is not
    // connected keeps nothing.
    void SetUp() override {
        test::setNow(model, kNow);
        sourcesState(model).setGoogleAccounts({test::googleAccount(kAccount)});
        connectedAddresses(model) = {kAccount};
    }
    // Runs the coroutine to its end before returning, so expectations can follow directly. With
    // `mayRead` false the meetings are still taken over, but no cards are made.
    void check(bool mayRead = true) { test::finish(triage::checkInvitations(model, calendar, kAccount, mayRead)); }
    // `complete` is true by default, so a list that leaves out an open card's event closes that
    // card. Pass false to stand for a read that got only part of the week.
    void apply(const std::vector<Invitation>& invitations, bool complete = true) {
        triage::applyInvitations(model, invitations, kAccount, complete, Calendar::current());
    }
    const Loop* card(const char* event) const {
        return findLoop(model, QStringLiteral("invite:me@acme.example:") + QString::fromUtf8(event));
    }
    // Moves on from the model's present time, so calls add up: later(899) and then later(1) is 900
    // seconds.
    void later(double seconds) { test::setNow(model, coreState(model).exactNow + seconds); }
    // The words for the start depend on the model's clock at the time of the call, so ask for them
    // while the clock still stands where the card was last refreshed.
    QString standardWhy(Timestamp start) const {
        return QStringLiteral("Asks you to RSVP \u00B7 ") +
               whenWords(start, coreState(model).exactNow, Calendar::current());
    }

    // Members are built in this order. The locale and time zone come before the model because the
    // wording of times depends on both, and `model` must come after the owner it refers to.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    std::shared_ptr<FakeCalendar> calendar = std::make_shared<FakeCalendar>();
};

// The read counts show the limit: two failures give 2, the first success 3, a check 899 seconds
// later still 3, and one at exactly 900 seconds 4. Only a successful read is stamped, so a failure
// does not hold back the next try.
TEST_F(Invitations, ReadsAnAccountAtMostEveryFifteenMinutes) {
    calendar->fails = true;
    check();
    check();
    EXPECT_EQ(calendar->reads, 2) << "a failed read is tried again at once";
    EXPECT_TRUE(dayState(model).invitationsCheckedAt.empty());

    calendar->fails = false;
    check();
    EXPECT_EQ(calendar->readFrom, kNow);
    ASSERT_TRUE(dayState(model).invitationsCheckedAt.contains(QStringLiteral("me@acme.example")))
        << "kept under the lower-cased address";
    later(899);
    check();
    EXPECT_EQ(calendar->reads, 3);
    later(1);
    check();
    EXPECT_EQ(calendar->reads, 4);
}

// Two ways in which a good answer from the calendar gives no cards: this computer may not make
// them, or the account has gone by the time the answer arrives.
TEST_F(Invitations, ReadGivesCardsAndMeetingsOnlyWhileTheAccountStaysConnected) {
    calendar->week.invitations = {invitation("a")};
    Meeting standup;
    standup.id = QStringLiteral("m1");
    standup.title = QStringLiteral("Standup");
    standup.start = kNow + kHour;
    standup.end = kNow + 2 * kHour;
    Meeting::Attendee ben;
    ben.name = QStringLiteral("Ben");
    ben.email = QStringLiteral("ben@out.example");
    standup.attendees = {ben};
    calendar->week.meetings = {standup};

    // Another computer reads this mailbox: the meetings are kept, no cards.
    check(false);
    EXPECT_EQ(card("a"), nullptr);
    ASSERT_EQ(dayState(model).weekMeetings().size(), 1u);
    EXPECT_EQ(dayState(model).weekMeetings().front().id, "m1");

    // Removed while the read was under way: nothing is kept.
    OwnedModel otherOwned{test::modelEnv()};
    // A second model, because the first already holds the meeting and the time of its read. Here
    // everything must stay empty.
    AppModel& other = *otherOwned;
    test::setNow(other, kNow);
    sourcesState(other).setGoogleAccounts({test::googleAccount(kAccount)});
    // Takes the account away between the request and its answer. The answer still holds "a" and
    // the standup and `mayRead` is true, so the missing account is the one thing that keeps them
    // out.
    calendar->onRead = [&] { sourcesState(other).setGoogleAccounts({}); };
    test::finish(triage::checkInvitations(other, calendar, kAccount, true));
    EXPECT_TRUE(coreState(other).loops().empty());
    EXPECT_TRUE(dayState(other).invitationsCheckedAt.empty());
    EXPECT_TRUE(dayState(other).weekMeetings().empty());
}

// Goes the whole way from the calendar's answer to the finished card, and so covers the step from
// check to apply as well as the card's fields.
TEST_F(Invitations, InvitationGivesItsCard) {
    const Invitation i = invitation("evt1", 2 * kDay);
    calendar->week.invitations = {i};
    check();
    const Loop* l = card("evt1");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->source, Loop::Source::calendar);
    EXPECT_EQ(l->kind, Loop::Kind::review);
    EXPECT_EQ(l->status, Loop::Status::open);
    EXPECT_EQ(l->title, "Roadmap");
    EXPECT_EQ(l->counterpart, "Ana Ruiz");
    EXPECT_EQ(l->counterpartEmail, QStringLiteral("ana@out.example"));
    EXPECT_EQ(l->why, standardWhy(i.start));
    EXPECT_TRUE(l->why.startsWith(QStringLiteral("Asks you to RSVP \u00B7 Sat"))) << l->why.toStdString();
    // The start is 48 hours away. A start less than a day away would give 1.8.
    EXPECT_EQ(l->rank, 1.0);
    EXPECT_EQ(l->receivedAt, i.sentAt);
    EXPECT_EQ(l->link, i.link);
    // A DateInterval holds a start and a length in seconds, so the invitation's end turns into
    // 3600 here.
    EXPECT_EQ(l->invitedFor, (DateInterval{i.start, kHour}));
    // A new card has none of the things that an answer, a proposal or closing would leave on it.
    EXPECT_FALSE(l->isDemo || l->rsvp || l->proposal || l->gmail || l->draft || l->resolution);
}

// The rank changes just under a day: 86340 seconds ahead gives 1.8, and exactly 86400 gives 1.0. A
// card has a time only if the end lies after the start, so a missing, equal or earlier end gives
// none, yet the card is still made.
TEST_F(Invitations, RankTimeAndLinkOfTheCard) {
    const struct {
        const char* id;
        double startsIn;
        std::optional<double> lasts;
        const char* link;
        double rank;
        bool hasTime;
        bool hasLink;
    } cases[] = {
        {"soon", kDay - 60, kHour, "https://calendar.google.com/e", 1.8, true, true},
        {"day", kDay, kHour, "https://calendar.google.com/e", 1.0, true, true},
        {"noEnd", kDay, std::nullopt, "https://calendar.google.com/e", 1.0, false, true},
        {"zero", kDay, 0.0, "https://calendar.google.com/e", 1.0, false, true},
        {"backwards", kDay, -kHour, "https://calendar.google.com/e", 1.0, false, true},
        // The card opens its link: only an https page is kept.
        {"script", 3 * kHour, kHour, "javascript:alert(1)", 1.8, true, false},
    };
    // The cases go in as one list. Applied one by one, each complete read would close the cards of
    // the cases before it.
    std::vector<Invitation> all;
    for (const auto& c : cases) {
        Invitation i = invitation(c.id, c.startsIn, c.lasts);
        i.link = Url(QString::fromUtf8(c.link));
        // With no creation time the card counts as received now, which is what receivedAt is
        // checked against below.
        i.sentAt.reset();
        all.push_back(i);
    }
    apply(all);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const Loop* l = card(c.id);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->rank, c.rank);
        EXPECT_EQ(l->invitedFor.has_value(), c.hasTime);
        EXPECT_EQ(l->link.has_value(), c.hasLink);
        EXPECT_EQ(l->receivedAt, kNow) << "without a creation time";
    }
}

// An open card is rewritten from the invitation at each read, but its reason keeps its kind: "a"
// gets the standard words, while "b", which says it was moved, gets the same sentence with the new
// time.
TEST_F(Invitations, OpenCardFollowsItsInvitation) {
    apply({invitation("a"), invitation("b")});
    // "b" was moved once before: its reason names who moved it.
    changeLoop(model, card("b")->id,
               [](Loop& l) { l.why = QStringLiteral("Ana moved it to Friday \u00B7 Asks you to RSVP"); });

    later(kHour);
    // The clock is now at kNow plus an hour, so this start is 60 seconds ahead. That is still in
    // the future, so the card is refreshed, and its rank rises from 1.0 to 1.8.
    Invitation a = invitation("a", kHour + 60, kHour);
    a.title = QStringLiteral("Roadmap v2");
    a.link = Url(QStringLiteral("https://calendar.google.com/new"));
    Invitation b = invitation("b", 3 * kDay, 2 * kHour);
    apply({a, b});
    const Loop* la = card("a");
    EXPECT_EQ(la->title, "Roadmap v2");
    EXPECT_EQ(la->why, standardWhy(a.start));
    EXPECT_EQ(la->rank, 1.8);
    EXPECT_EQ(la->link, a.link);
    EXPECT_EQ(la->invitedFor, (DateInterval{a.start, kHour}));
    const Loop* lb = card("b");
    // "Friday" gives way to the new start, three days after kNow. The name is the first word of
    // "Ana Ruiz".
    EXPECT_EQ(lb->why, QStringLiteral("Ana moved it to ") +
                           whenWords(b.start, coreState(model).exactNow, Calendar::current()) +
                           QStringLiteral(" \u00B7 Asks you to RSVP"));
    EXPECT_EQ(lb->invitedFor, (DateInterval{b.start, 2 * kHour}));
}

// Follows cards through closing and later removal. Both steps need a complete read, because an
// event missing from a partial one may still be waiting for an answer.
TEST_F(Invitations, OnlyACompleteReadClosesAndRemoves) {
    const Invitation kept = invitation("kept", 7 * kDay);
    // "started" begins an hour from now and "kept" in seven days, so after the two-hour step below
    // the first has begun, while the second stays ahead for the whole test.
    apply({invitation("gone"), invitation("started", kHour), kept});
    later(2 * kHour);
    // "started" has begun: it is not refreshed, and is closed with "gone".
    const std::vector<Invitation> now = {invitation("started", kHour), kept};
    apply(now, false);
    EXPECT_EQ(card("gone")->status, Loop::Status::open) << "an incomplete read closes nothing";
    EXPECT_EQ(card("started")->status, Loop::Status::open);
    EXPECT_EQ(card("started")->rank, 1.8) << "not refreshed once begun";

    apply(now, true);
    for (const char* id : {"gone", "started"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(card(id)->status, Loop::Status::done);
        EXPECT_EQ(card(id)->resolution, QString::fromUtf8(triage::kNothingToAnswer));
    }
    EXPECT_EQ(card("kept")->status, Loop::Status::open);
    // One activity entry for each of the two cards the read closed. Counted before "kept" is
    // dismissed, so that closing plays no part in the number.
    EXPECT_EQ(
        std::ranges::count_if(listState(model).activity(),
                              [](const Activity& a) { return a.kind == Activity::Kind::closedOnItsOwn; }),
        2);

    // Dismissed while still waiting for an answer: it stays done among the loops.
    closeLoop(model, card("kept")->id, QStringLiteral("Dismissed"), false, false);
    // Copied out before the clock moves, as the two-day limit is measured from this moment and the
    // card itself is gone by the end.
    const Timestamp closed = card("gone")->closedAt.value();
    test::setNow(model, closed + 2 * kDay);
    apply({kept}, true);
    EXPECT_NE(card("gone"), nullptr) << "closed exactly two days ago";
    // One second past two days. The limit itself still keeps the card, so this is the first whole
    // second at which a complete read may remove it.
    later(1);
    apply({kept}, false);
    EXPECT_NE(card("gone"), nullptr) << "an incomplete read removes nothing";
    apply({kept}, true);
    EXPECT_EQ(card("gone"), nullptr);
    EXPECT_EQ(card("started"), nullptr);
    ASSERT_NE(card("kept"), nullptr);
    EXPECT_EQ(card("kept")->status, Loop::Status::done);
}

// Checks that the calendar's own `complete` flag reaches applyInvitations(). Both later answers
// are empty and differ in that flag alone.
TEST_F(Invitations, IncompleteWeekFromTheCalendarClosesNothing) {
    calendar->week.invitations = {invitation("a")};
    check();
    calendar->week = {{}, false, {}, {}, {}};
    // Fifteen minutes exactly, or the check would skip the read and the card would stay open for
    // the wrong reason.
    later(900);
    check();
    EXPECT_EQ(card("a")->status, Loop::Status::open);
    calendar->week.complete = true;
    later(900);
    check();
    EXPECT_EQ(card("a")->status, Loop::Status::done);
}

// A closed card with an unanswered proposal opens again once the start has moved by at least 60
// seconds either way; 59 is too little. In the last case the move is a full hour, so the answer
// alone keeps the card closed.
TEST_F(Invitations, ClosedCardWithAProposalComesBackWhenTheEventMoves) {
    const struct {
        const char* name;
        double shift;        // of the event's start
        bool answered;       // the proposal has an answer
        bool reopens;
    } cases[] = {
        {"59 s later", 59, false, false},
        {"60 s later", 60, false, true},
        {"60 s earlier", -60, false, true},
        {"answered proposal", kHour, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own model, so a card reopened by one cannot affect the next.
        OwnedModel freshOwned{test::modelEnv()};
        AppModel& fresh = *freshOwned;
        test::setNow(fresh, kNow);
        triage::applyInvitations(fresh, {invitation("a")}, kAccount, true, Calendar::current());
        const QString id = QStringLiteral("invite:me@acme.example:a");
        closeLoop(fresh, id, QStringLiteral("Proposed other times"), false, false);
        changeLoop(fresh, id, [&](Loop& l) {
            // Stands for the user having offered one other time. The second value is the answer,
            // and leaving it empty means the proposal is still waiting.
            l.proposal = TimeProposal{{DateInterval{kNow + 3 * kDay, kHour}},
                                      c.answered ? std::optional(RSVP::declined) : std::nullopt};
            l.draft = QStringLiteral("How about Friday?");
        });
        Invitation moved = invitation("a", 2 * kDay + c.shift, kHour);
        moved.title = QStringLiteral("Roadmap (moved)");
        triage::applyInvitations(fresh, {moved}, kAccount, true, Calendar::current());
        const Loop* l = findLoop(fresh, id);
        ASSERT_NE(l, nullptr);
        if (!c.reopens) {
            // A closed card that does not reopen is not refreshed either, so it keeps the old
            // title although the read brought a new one.
            EXPECT_EQ(l->status, Loop::Status::done);
            EXPECT_EQ(l->title, "Roadmap");
            continue;
        }
        EXPECT_EQ(l->status, Loop::Status::open);
        EXPECT_EQ(l->title, "Roadmap (moved)");
        EXPECT_EQ(l->why, QStringLiteral("Ana moved it to ") +
                              whenWords(moved.start, kNow, Calendar::current()) +
                              QStringLiteral(" \u00B7 Asks you to RSVP"));
        EXPECT_EQ(l->invitedFor, (DateInterval{moved.start, kHour}));
        EXPECT_EQ(l->reopenedAt, kNow);
        // Reopening clears what closing and proposing left behind, so the card asks for a fresh
        // answer.
        EXPECT_FALSE(l->proposal || l->draft || l->resolution || l->closedAt);
    }
}

// Calls reopenedForMove() directly. `done` meets every condition, and each copy below breaks one
// of them, so a failure points to the condition that was lost.
TEST_F(Invitations, ReopeningNeedsAProposalATimeAndAFutureMove) {
    apply({invitation("a")});
    Loop done = *card("a");
    done.status = Loop::Status::done;
    // No times are offered, yet it still counts as a proposal; what matters is that it has no
    // answer.
    done.proposal = TimeProposal{{}, std::nullopt};
    const DateInterval later{kNow + 3 * kDay, kHour};
    EXPECT_TRUE(done.reopenedForMove(later, kNow));
    EXPECT_FALSE(done.reopenedForMove(std::nullopt, kNow));
    EXPECT_FALSE(done.reopenedForMove(DateInterval{kNow - kHour, kHour}, kNow)) << "moved into the past";
    Loop open = done;
    open.status = Loop::Status::open;
    EXPECT_FALSE(open.reopenedForMove(later, kNow));
    Loop noProposal = done;
    noProposal.proposal.reset();
    EXPECT_FALSE(noProposal.reopenedForMove(later, kNow));
    Loop noTime = done;
    noTime.invitedFor.reset();
    EXPECT_FALSE(noTime.reopenedForMove(later, kNow));
    // Without a first name the reason only says it moved.
    Loop nameless = done;
    nameless.counterpart.clear();
    EXPECT_TRUE(nameless.reopenedForMove(later, kNow)->why.startsWith(QStringLiteral("Moved to ")));
}

// The account ends at the first colon after "invite:", and the rest is the event's id, so "evt:2"
// keeps its colon. An empty account, an empty event, a missing second colon or another prefix
// gives no parts.
TEST_F(Invitations, InvitePartsTakeTheIdApart) {
    const struct {
        const char* id;
        const char* account;  // none: no parts
        const char* event;
    } cases[] = {
        {"invite:me@acme.example:evt1", "me@acme.example", "evt1"},
        {"invite:me@acme.example:evt:2", "me@acme.example", "evt:2"},
        {"invite:me@acme.example:", nullptr, nullptr},
        {"invite::evt1", nullptr, nullptr},
        {"invite:me@acme.example", nullptr, nullptr},
        {"rsvp-wait:me@acme.example:evt1", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto parts = triage::inviteParts(QString::fromUtf8(c.id));
        if (!c.account) {
            EXPECT_FALSE(parts);
            continue;
        }
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->account, QString::fromUtf8(c.account));
        EXPECT_EQ(parts->eventId, QString::fromUtf8(c.event));
    }
}

TEST_F(Invitations, ForgettingTheAccountTakesItsCardsClashesAndReadTime) {
    calendar->week.invitations = {invitation("a"), invitation("b")};
    check();
    closeLoop(model, card("b")->id, QStringLiteral("Dismissed"), false, false);
    // Another account's card, put in directly since that account is not connected. It shows that
    // forgetting goes by account and does not clear all invitations.
    triage::applyInvitations(model, {invitation("c")}, QStringLiteral("me@home.example"), true, Calendar::current());
    dayState(model).setInviteClashes({{card("a")->id, InviteClash{std::nullopt, {kNow, kHour}, std::nullopt}},
                                      {QStringLiteral("invite:me@home.example:c"),
                                       InviteClash{std::nullopt, {kNow, kHour}, std::nullopt}}});

    // Removing the account forgets its invitations.
    google::forgetGoogleAccount(model, kAccount);
    EXPECT_EQ(card("a"), nullptr);
    EXPECT_EQ(card("b"), nullptr) << "closed ones too";
    EXPECT_NE(findLoop(model, QStringLiteral("invite:me@home.example:c")), nullptr);
    EXPECT_EQ(dayState(model).inviteClashes().size(), 1u);
    EXPECT_TRUE(dayState(model).inviteClashes().contains(QStringLiteral("invite:me@home.example:c")));
    EXPECT_TRUE(dayState(model).invitationsCheckedAt.empty());

    // Connected again, its next read starts afresh, at once.
    sourcesState(model).setGoogleAccounts({test::googleAccount(kAccount)});
    check();
    // The clock has not moved since the first read, so a read time left behind would have stopped
    // this one and the count would be 1.
    EXPECT_EQ(calendar->reads, 2);
    EXPECT_NE(card("b"), nullptr);
    // It was dismissed before the account was forgotten. It is open now because the closed card
    // went too, leaving nothing to mark the invitation as dealt with.
    EXPECT_EQ(card("b")->status, Loop::Status::open);
}

// Uses the base client itself in place of the fake. Its answer must leave no read time, just as a
// failed read does.
TEST_F(Invitations, ACalendarThatReachesNothingReadsNothing) {
    test::finish(triage::checkInvitations(model, std::make_shared<CalendarClient>(), kAccount, true));
    EXPECT_TRUE(coreState(model).loops().empty());
    EXPECT_TRUE(dayState(model).invitationsCheckedAt.empty());
}

} // namespace
} // namespace brx::invitations_test
