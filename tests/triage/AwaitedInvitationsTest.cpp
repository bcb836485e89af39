// The invitation cards of meetings whose guests have not answered: the words
// of a card, and how passes over complete and incomplete reads raise, change,
// close and remove them.

#include "triage/AwaitedInvitations.h"
#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::awaited_invitations_test {
namespace {

using triage::AwaitedRSVP;

// Checks the cards that a pass over awaited invitations leaves in the model. A fixed clock, US
// English and UTC make the expected texts exact. The fixture holds one model, pass() hands it a
// list of meetings as if just read for one account, and card() finds the result by an id built
// from account and event. Several tests chain such passes, so the order of calls matters: a pass
// starts from the cards the one before left behind.
constexpr double kHour = 3600;
constexpr double kDay = 86400;
// Thu 2025-01-16 12:00 UTC.
const Timestamp kNow{758721600};
const QLocale kUS(QLocale::English, QLocale::UnitedStates);
const QTimeZone kUTC = QTimeZone::utc();

Meeting::Attendee guest(const char* name, const char* email) {
    Meeting::Attendee a;
    a.name = QString::fromUtf8(name);
    a.email = QString::fromUtf8(email);
    return a;
}

// By default the meeting starts at 15:00 UTC, three hours after kNow, and the invitation went out
// two days before kNow. Both times count from kNow and not from the model's clock, so later()
// leaves them where they are.
AwaitedRSVP meeting(const char* id, Meeting::AttendeeList pending, double startsIn = 3 * kHour) {
    AwaitedRSVP r;
    r.id = QString::fromUtf8(id);
    r.title = QStringLiteral("Roadmap");
    r.start = Timestamp{kNow.seconds + startsIn};
    r.sentAt = Timestamp{kNow.seconds - 2 * kDay};
    r.link = Url(QStringLiteral("https://calendar.google.com/event?eid=") + r.id);
    r.pending = std::move(pending);
    return r;
}

class AwaitedInvitations : public ::testing::Test {
protected:
    void SetUp() override {
        test::setNow(model, kNow);
        // Mixed case here, lower case in card()'s default account: a card is found only if its id
        // carries the account in lower case.
        connectedAddresses(model) = {QStringLiteral("Me@Acme.example")};
    }
    void pass(const std::vector<AwaitedRSVP>& awaited, bool complete, const char* account = "Me@Acme.example") {
        triage::updateAwaitedRSVPs(model, awaited, QString::fromUtf8(account), complete, kUS, kUTC);
    }
    // Gives null when no card has that id. The tests look a card up again after a pass instead of
    // keeping the pointer, since a pass may remove the card.
    const Loop* card(const char* event, const char* account = "me@acme.example") const {
        return findLoop(model, QStringLiteral("rsvp-wait:") + QString::fromUtf8(account) + u':' +
                                   QString::fromUtf8(event));
    }
    // Moves on from the model's current time, so calls add up: one hour, then two days less an
    // hour, stands at exactly two days after kNow.
    void later(double seconds) {
        test::setNow(model, Timestamp{coreState(model).exactNow.seconds + seconds});
    }
    // A card closed twice looks the same as one closed once; the number of log entries tells them
    // apart.
    qsizetype closedOnItsOwnEntries() const {
        return std::ranges::count_if(listState(model).activity(), [](const Activity& a) {
            return a.kind == Activity::Kind::closedOnItsOwn;
        });
    }
    // Declared before the reference below, which binds to it: members are built in this order.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(AwaitedInvitations, CardNamesWhoHasNotAnsweredAndWhen) {
    // With one guest the card carries that guest's address; from two on it has none. Past two
    // names the rest become a number: four guests give two names and 4 - 2 = 2 more.
    const struct {
        Meeting::AttendeeList pending;
        const char* who;           // none: no card
        const char* single;        // the card's address, none when absent
    } cases[] = {
        {{guest("", "ana@out.example")}, "ana@out.example", "ana@out.example"},
        {{guest("Ana", "ana@out.example")}, "Ana", "ana@out.example"},
        {{guest("Ana", "a@o.example"), guest("Ben", "b@o.example")}, "Ana and Ben", nullptr},
        {{guest("Ana", "a@o.example"), guest("Ben", "b@o.example"), guest("Cleo", "c@o.example")},
         "Ana and Ben and 1 more", nullptr},
        {{guest("Ana", "a@o.example"), guest("Ben", "b@o.example"), guest("Cleo", "c@o.example"),
          guest("Dara", "d@o.example")},
         "Ana and Ben and 2 more", nullptr},
        // The user's own address is no pending guest, whatever its case.
        {{guest("Me", "me@acme.EXAMPLE"), guest("Ben", "b@o.example")}, "Ben", "b@o.example"},
        {{guest("Me", "ME@acme.example")}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Each row needs a model of its own: the event id is evt1 in all of them, so a shared
        // model would already hold the card of the row before.
        OwnedModel freshOwned{test::modelEnv()};
        AppModel& fresh = *freshOwned;
        test::setNow(fresh, kNow);
        connectedAddresses(fresh) = {QStringLiteral("Me@Acme.example")};
        triage::updateAwaitedRSVPs(fresh, {meeting("evt1", c.pending)}, QStringLiteral("Me@Acme.example"), true,
                                   kUS, kUTC);
        const Loop* l = findLoop(fresh, QStringLiteral("rsvp-wait:me@acme.example:evt1"));
        SCOPED_TRACE(c.who ? c.who : "no card");
        if (!c.who) {
            // Looks at the whole list, so a card under some other id fails too.
            EXPECT_TRUE(coreState(fresh).loops().empty());
            continue;
        }
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->counterpart, QString::fromUtf8(c.who));
        EXPECT_EQ(l->counterpartEmail,
                  c.single ? std::optional(QString::fromUtf8(c.single)) : std::optional<QString>());
    }
}

TEST_F(AwaitedInvitations, FreshCardCarriesTheMeeting) {
    // Thu 15:00 UTC: ICU's own words for the skeleton, which read "Thu 3:00 PM".
    const AwaitedRSVP r = meeting("evt1", {guest("Ana", "ana@out.example")}, 3 * kHour);
    pass({r}, false);
    const Loop* l = card("evt1");
    ASSERT_NE(l, nullptr);
    const QString when = zonedSkeletonText(r.start, QStringLiteral("EEEjmm"), kUS, kUTC);
    // Leaves open what stands between the time and PM, since ICU may put a special space there
    // instead of a plain one.
    EXPECT_TRUE(when.startsWith(QStringLiteral("Thu 3:00")) && when.endsWith(QStringLiteral("PM"))) << when.toStdString();
    EXPECT_EQ(l->title, QStringLiteral("Roadmap, ") + when);
    EXPECT_EQ(l->source, Loop::Source::calendar);
    EXPECT_EQ(l->kind, Loop::Kind::followUp);
    EXPECT_EQ(l->status, Loop::Status::open);
    EXPECT_EQ(l->why, "Hasn't answered your invitation");
    EXPECT_EQ(l->rank, 1);
    // The card dates from when the invitation went out, not from the pass that raised it.
    EXPECT_EQ(l->receivedAt, r.sentAt);
    EXPECT_EQ(l->link, r.link);
    EXPECT_FALSE(l->isDemo);
    EXPECT_FALSE(l->draft || l->gmail || l->resolution || l->closedAt);
}

// A refused link costs the card only its link; the card is still raised. The last row has the
// right scheme but no host, so the scheme alone is not enough.
TEST_F(AwaitedInvitations, OnlyAnHttpsPageIsKeptAsTheLink) {
    const struct {
        const char* link;
        bool kept;
    } cases[] = {{"https://calendar.google.com/event?eid=1", true},
                 {"http://calendar.google.com/event?eid=1", false},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {"https:///nohost", false}};
    int n = 0;
    for (const auto& c : cases) {
        // A new event id per row, 1 to 5, keeps the cards apart in the one model. The temporary
        // byte array lives to the end of the statement, long enough for meeting() to copy its
        // text.
        AwaitedRSVP r = meeting(QByteArray::number(++n).constData(), {guest("Ana", "ana@out.example")});
        r.link = Url(QString::fromUtf8(c.link));
        pass({r}, false);
        const Loop* l = card(QByteArray::number(n).constData());
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->link.has_value(), c.kept) << c.link;
    }
}

// Timeline in hours after kNow: both cards are raised at 0, b closes on its own and a is dismissed
// at 1, and the last passes run at 48 and 50. That is 47 and 49 hours after the closings, on
// either side of the two-day limit.
TEST_F(AwaitedInvitations, PassesFollowTheAnswersAndCloseOnlyAfterCompleteReads) {
    const Meeting::AttendeeList two = {guest("Ana", "ana@out.example"), guest("Ben", "ben@out.example")};
    pass({meeting("a", two), meeting("b", {guest("Cleo", "cleo@out.example")})}, true);
    ASSERT_NE(card("a"), nullptr);
    ASSERT_NE(card("b"), nullptr);
    const Timestamp sent = card("a")->receivedAt;

    // Ana answered and the meeting moved; an incomplete read closes nothing.
    later(kHour);
    pass({meeting("a", {guest("Ben", "ben@out.example")}, kDay)}, false);
    EXPECT_EQ(card("a")->counterpart, "Ben");
    EXPECT_EQ(card("a")->counterpartEmail, QStringLiteral("ben@out.example"));
    // The title has to be made again from the new start, 24 hours after kNow, and not kept from
    // the first pass.
    EXPECT_EQ(card("a")->title,
              QStringLiteral("Roadmap, ") + triage::awaitedRSVPWhenWords(Timestamp{kNow.seconds + kDay}, kUS, kUTC));
    EXPECT_EQ(card("a")->receivedAt, sent);
    EXPECT_EQ(card("a")->why, "Hasn't answered your invitation");
    EXPECT_EQ(card("b")->status, Loop::Status::open);

    // A complete read without "b" closes it on its own, once.
    pass({meeting("a", {guest("Ben", "ben@out.example")}, kDay)}, true);
    EXPECT_EQ(card("b")->status, Loop::Status::done);
    EXPECT_EQ(card("b")->resolution, QStringLiteral("Answered, or it's started"));
    EXPECT_EQ(closedOnItsOwnEntries(), 1);
    pass({meeting("a", {guest("Ben", "ben@out.example")}, kDay)}, true);
    EXPECT_EQ(closedOnItsOwnEntries(), 1);

    // Dismissed while still awaited: it stays done and holds back a second card.
    closeLoop(model, card("a")->id, QStringLiteral("Dismissed"), false, false);
    // Copied before the next pass, which brings a new start that would change the title of an open
    // card.
    const QString dismissedTitle = card("a")->title;
    pass({meeting("a", {guest("Ana", "ana@out.example")}, 2 * kDay)}, true);
    EXPECT_EQ(card("a")->status, Loop::Status::done);
    EXPECT_EQ(card("a")->title, dismissedTitle);
    // Still only a and b: no new card is raised beside the dismissed one.
    EXPECT_EQ(coreState(model).loops().size(), 2u);

    // Two days after closing, only the card of the meeting no longer awaited goes.
    later(2 * kDay - kHour);
    pass({meeting("a", {guest("Ana", "ana@out.example")}, kDay)}, true);
    EXPECT_NE(card("b"), nullptr) << "closed less than two days ago";
    later(2 * kHour);
    // a was closed as long ago as b, and its start, 24 hours after kNow, is past by now. Being in
    // the list is what keeps its card.
    pass({meeting("a", {guest("Ana", "ana@out.example")}, kDay)}, true);
    EXPECT_EQ(card("b"), nullptr);
    ASSERT_NE(card("a"), nullptr);
    // An incomplete read removes nothing either.
    pass({}, false);
    EXPECT_NE(card("a"), nullptr);
    pass({}, true);
    EXPECT_EQ(card("a"), nullptr);
}

TEST_F(AwaitedInvitations, BroughtBackCardStaysOpen) {
    pass({meeting("a", {guest("Ana", "ana@out.example")})}, true);
    pass({}, true);
    ASSERT_EQ(card("a")->status, Loop::Status::done);
    // Undoes the closing by hand. Status, resolution and closedAt are back to those of an open
    // card, so broughtBackAt sets it apart from the card that the same empty, complete read closed
    // before.
    changeLoop(model, card("a")->id, [&](Loop& l) {
        l.status = Loop::Status::open;
        l.resolution.reset();
        l.closedAt.reset();
        l.broughtBackAt = coreState(model).exactNow;
    });
    pass({}, true);
    EXPECT_EQ(card("a")->status, Loop::Status::open);
}

TEST_F(AwaitedInvitations, EachAccountHasItsOwnCards) {
    connectedAddresses(model).push_back(QStringLiteral("me@home.example"));
    // One meeting read for both accounts: the event id is the same, so only the account in the
    // card's id keeps the two cards from being one.
    const AwaitedRSVP r = meeting("a", {guest("Ana", "ana@out.example")});
    pass({r}, true, "Me@Acme.example");
    pass({r}, true, "me@home.example");
    ASSERT_NE(card("a"), nullptr);
    ASSERT_NE(card("a", "me@home.example"), nullptr);
    // A complete read of one account leaves the other's cards alone.
    pass({}, true, "me@home.example");
    EXPECT_EQ(card("a")->status, Loop::Status::open);
    EXPECT_EQ(card("a", "me@home.example")->status, Loop::Status::done);
}

} // namespace
} // namespace brx::awaited_invitations_test
