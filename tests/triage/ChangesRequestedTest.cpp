// The review cards of the user's pull requests with changes requested: their
// words, how a read raises, refreshes and raises again a card, and how
// complete and incomplete reads close, keep and remove them.

#include "triage/ChangesRequested.h"
#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::changes_requested_test {
namespace {

// These tests drive two entry points: raiseChangeRequest, which puts one request on its card, and
// applyChangeRequests, which takes a whole read with its settled ids, still-open ids and
// completeness flag. The helpers below build that input, and the checks then look at the model's
// loops, its activity list and the checked dates in the agents state. The clock is fixed at kNow,
// so each age is an exact number of seconds. The last fixture builds two models over one folder to
// show what outlives a restart.
constexpr double kHour = 3600;
constexpr double kDay = 86400;
const Timestamp kNow{790000000};
// Above 2^32: GitHub's ids of pull requests are that large.
constexpr qint64 kBig = 5000000000;

// All ids share the same number, title and address, so a test tells requests apart by id, time,
// body and reviewers alone. Number 42 is what later shows up as "#42" in the card's why text.
ChangeRequest request(qint64 id, Timestamp at, QString body = QStringLiteral("Please split this."),
                      TextList reviewers = {QStringLiteral("ana")}) {
    ChangeRequest r;
    r.id = id;
    r.number = 42;
    r.title = QStringLiteral("Faster parser");
    r.url = Url(QStringLiteral("https://github.com/acme/app/pull/42"));
    r.repo = QStringLiteral("acme/app");
    r.reviewers = std::move(reviewers);
    r.body = std::move(body);
    r.at = at;
    return r;
}

// Fills the checked dates from the changes and the settled ids, not from stillOpen. A test that
// needs a date for an id that is merely still open has to set `checked` itself.
ChangeRequestsResult result(std::vector<ChangeRequest> changes, std::set<qint64> settled,
                            std::set<qint64> stillOpen, bool complete) {
    ChangeRequestsResult r;
    for (const ChangeRequest& one : changes)
        r.checked[one.id] = kNow;
    for (const qint64 id : settled)
        r.checked[id] = kNow;
    // The moves come after both loops because the loops still read these parameters; moved
    // earlier, `checked` would be filled from emptied containers.
    r.changes = std::move(changes);
    r.settled = std::move(settled);
    r.stillOpen = std::move(stillOpen);
    r.complete = complete;
    return r;
}

QString cardID(qint64 id) {
    return QStringLiteral("github-changes:") + QString::number(id);
}

// A review card as the list holds it, its request a day old.
Loop storedCard(qint64 id, Loop::Status status, std::optional<Timestamp> closedAt = std::nullopt) {
    // Message, counterpart and link stay unset, so a message found later on such a card proves
    // that a request was written into it.
    Loop l;
    l.id = cardID(id);
    l.source = Loop::Source::github;
    l.kind = Loop::Kind::review;
    l.status = status;
    l.title = QStringLiteral("Changes requested: Faster parser");
    l.receivedAt = Timestamp{kNow.seconds - kDay};
    l.closedAt = closedAt;
    return l;
}

class ChangesRequested : public ::testing::Test {
  protected:
    // With the clock pinned, a card closed during a test carries exactly kNow as its closing time
    // and can be compared for equality.
    void SetUp() override { test::setNow(model, kNow); }
    const Loop* card(qint64 id) const { return findLoop(model, cardID(id)); }
    void stored(qint64 id, Loop::Status status, std::optional<Timestamp> closedAt = std::nullopt) {
        addLoop(model, storedCard(id, status, closedAt));
    }
    // Kind and text must both match, which keeps the two reasons for closing, settled and gone
    // from the listing, apart in the counts.
    qsizetype closedOnItsOwn(const QString& text) const {
        return std::ranges::count_if(listState(model).activity(), [&](const Activity& a) {
            return a.kind == Activity::Kind::closedOnItsOwn && a.text == text;
        });
    }
    OwnedModel modelOwned{test::modelEnv()};
    // Bound to the model that modelOwned holds, so it must stay declared after it: members are
    // initialized in declaration order.
    AppModel& model = *modelOwned;
};

TEST(ChangeRequestTexts, ReviewersAndMessage) {
    const auto names = [](std::initializer_list<const char*> logins) {
        TextList list;
        for (const char* l : logins)
            list.push_back(QString::fromUtf8(l));
        return triage::changeRequestReviewersText(list);
    };
    EXPECT_EQ(names({}), QString());
    EXPECT_EQ(names({"ana"}), QStringLiteral("ana"));
    EXPECT_EQ(names({"ana", "ben"}), QStringLiteral("ana and ben"));
    // Two reviewers are named and the rest counted: four logins give two names and 4 - 2 = 2 more.
    EXPECT_EQ(names({"ana", "ben", "cy", "dee"}), QStringLiteral("ana and ben and 2 more"));

    // "é" as e and a combining accent: one character the user sees, two code units.
    const QString accented = QStringLiteral("e\u0301");
    // No message means that nothing visible is left of the body, as with blanks, zero-width spaces
    // or soft hyphens alone. The limit is 3000 characters as the user sees them, and the ellipsis
    // comes on top of it: 3001 accented letters are 6002 code units and keep 6000 of them.
    struct Case {
        QString body;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {QStringLiteral("  \n\r\n\t "), std::nullopt},
        {QStringLiteral("\u200B\u00AD\n"), std::nullopt},
        {QStringLiteral("\n  Split\u200B this, please.\u2066 \n"), QStringLiteral("Split this, please.")},
        {QString(3000, u'a'), QString(3000, u'a')},
        {QString(3001, u'a'), QString(3000, u'a') + QStringLiteral("…")},
        // The cut lands after a space: trimmed before the ellipsis.
        {QString(2999, u'a') + QStringLiteral(" bc"), QString(2999, u'a') + QStringLiteral("…")},
        {accented.repeated(3001), accented.repeated(3000) + QStringLiteral("…")},
        // Surrounding blanks are trimmed before counting.
        {QStringLiteral("   ") + QString(3000, u'a') + QStringLiteral("   "), QString(3000, u'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.left(40).toStdString());
        EXPECT_EQ(triage::changeRequestMessage(c.body), c.message);
    }

    // The ids come out in numeric order. Sorted as text, 5000000000 would stand before 7.
    EXPECT_EQ(triage::changeRequestCardIDs({kBig, 7}),
              (std::vector<QString>{QStringLiteral("github-changes:7"),
                                    QStringLiteral("github-changes:5000000000")}));
}

TEST_F(ChangesRequested, RaisesTheReviewCard) {
    // The id is also in stillOpen, as in a real listing: a complete read closes open cards whose
    // pull request it no longer lists.
    triage::applyChangeRequests(
        model, result({request(kBig, kNow - kHour, QStringLiteral(" Needs tests. "),
                               {QStringLiteral("ana"), QStringLiteral("ben"), QStringLiteral("cy")})},
                      {}, {kBig}, true));
    const Loop* c = card(kBig);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->source, Loop::Source::github);
    EXPECT_EQ(c->kind, Loop::Kind::review);
    EXPECT_EQ(c->status, Loop::Status::open);
    EXPECT_EQ(c->title, QStringLiteral("Changes requested: Faster parser"));
    EXPECT_EQ(c->preview, std::nullopt);
    EXPECT_EQ(c->message, QStringLiteral("Needs tests."));
    // Three reviewers: the first two by name, then 3 - 2 = 1 more.
    EXPECT_EQ(c->counterpart, QStringLiteral("ana and ben and 1 more"));
    EXPECT_EQ(c->counterpartEmail, std::nullopt);
    EXPECT_EQ(c->why, QStringLiteral("Your pull request · #42"));
    EXPECT_EQ(c->rank, 1.8);
    EXPECT_EQ(c->receivedAt, kNow - kHour);
    EXPECT_EQ(c->link, Url(QStringLiteral("https://github.com/acme/app/pull/42")));
    EXPECT_FALSE(c->isDemo);
    // Applying a read also copies its checked date into the agents state, under the full 64-bit
    // id.
    EXPECT_EQ(agentsState(model).changesChecked.at(kBig), kNow);

    // A page address that is not https is not kept as the card's link.
    ChangeRequest odd = request(8, kNow);
    odd.url = Url(QStringLiteral("javascript:alert(1)"));
    triage::raiseChangeRequest(model, odd);
    // The card itself is still raised; only its link is dropped.
    ASSERT_NE(card(8), nullptr);
    EXPECT_EQ(card(8)->link, std::nullopt);
}

// An open card changes only for a newer request, and then only its message,
// reviewers and time; a closed card comes back only for a request made after
// it closed (or when it has no closing time).
TEST_F(ChangesRequested, RefreshesOnlyForNewerRequestsAndReopensOnlyAfterTheClose) {
    triage::raiseChangeRequest(model, request(1, kNow - kHour));
    // The title serves as a marker: a refresh that rewrote it would bring back "Changes requested:
    // Faster parser".
    changeLoop(model, cardID(1), [](Loop& l) { l.title = QStringLiteral("Kept title"); });

    // Same time as the card's own request, so it does not count as newer, although body and
    // reviewers differ.
    triage::raiseChangeRequest(model,
                               request(1, kNow - kHour, QStringLiteral("Other"), {QStringLiteral("zed")}));
    EXPECT_EQ(card(1)->message, QStringLiteral("Please split this."));
    EXPECT_EQ(card(1)->counterpart, QStringLiteral("ana"));

    // 3599 seconds newer than the card. Its blank body clears the old message instead of leaving
    // it beside the new reviewers.
    triage::raiseChangeRequest(
        model, request(1, kNow - 1, QStringLiteral("   "), {QStringLiteral("zed"), QStringLiteral("ana")}));
    EXPECT_EQ(card(1)->message, std::nullopt);
    EXPECT_EQ(card(1)->counterpart, QStringLiteral("zed and ana"));
    EXPECT_EQ(card(1)->receivedAt, kNow - 1);
    EXPECT_EQ(card(1)->title, QStringLiteral("Kept title"));
    EXPECT_EQ(card(1)->why, QStringLiteral("Your pull request · #42"));

    const Timestamp tenOClock = kNow - 2 * kHour;
    struct Case {
        double madeAfterClose;
        bool raised;
    };
    // The request is made a minute before the close, at the same second, and a minute after.
    // Equality does not reopen, so the comparison is strict.
    for (const Case c : {Case{-60, false}, Case{0, false}, Case{60, true}}) {
        SCOPED_TRACE(c.madeAfterClose);
        stored(2, Loop::Status::done, tenOClock);
        triage::raiseChangeRequest(model, request(2, tenOClock + c.madeAfterClose));
        ASSERT_NE(card(2), nullptr);
        EXPECT_EQ(card(2)->status, c.raised ? Loop::Status::open : Loop::Status::done);
        // The stored card had no message, so an empty one here shows that the closed card was left
        // untouched and not merely kept closed.
        EXPECT_EQ(card(2)->message,
                  c.raised ? std::optional(QStringLiteral("Please split this.")) : std::nullopt);
        // Empties the list so that the next case can store id 2 again. It also drops card 1, which
        // the final count of one card relies on.
        coreState(model).mutateLoops([](std::vector<Loop>& list) { list.clear(); });
    }
    stored(3, Loop::Status::done);
    // Thirty days old, older even than the card's own received time of a day ago: without a
    // closing time there is nothing to compare with, and the card reopens.
    triage::raiseChangeRequest(model, request(3, kNow - kDay * 30));
    EXPECT_EQ(card(3)->status, Loop::Status::open);
    // Reopening reuses the stored card; a second one with the same id would make this 2.
    EXPECT_EQ(coreState(model).loops().size(), 1u);
}

// Pushed or asked again: the open card closes on its own, unless the user
// brought it back; a settled id without an open card is skipped.
TEST_F(ChangesRequested, SettledPullRequestsCloseTheirOpenCards) {
    stored(1, Loop::Status::open);
    stored(2, Loop::Status::open);
    changeLoop(model, cardID(2), [](Loop& l) { l.broughtBackAt = kNow - kHour; });
    stored(3, Loop::Status::done, kNow - kHour);
    // The read is marked incomplete on purpose: an id named as settled closes its card anyway,
    // while closing by absence needs a complete read.
    triage::applyChangeRequests(model, result({}, {1, 2, 3, 4}, {}, false));
    EXPECT_EQ(card(1)->status, Loop::Status::done);
    EXPECT_EQ(card(1)->resolution, QStringLiteral("Pushed changes, or asked again"));
    EXPECT_EQ(card(1)->closedAt, kNow);
    EXPECT_EQ(card(2)->status, Loop::Status::open);
    // An already closed card keeps its first closing time instead of moving to kNow.
    EXPECT_EQ(card(3)->closedAt, kNow - kHour);
    EXPECT_EQ(card(4), nullptr);
    // Four ids were settled but one card closed, so there is one activity entry.
    EXPECT_EQ(closedOnItsOwn(QStringLiteral("Pushed changes, or asked again")), 1);
}

// The same cards and checked dates through an incomplete and a complete read
// of the same listing: only the complete one closes, removes and forgets.
TEST_F(ChangesRequested, OnlyACompleteReadClosesRemovesAndForgets) {
    struct Case {
        bool complete;
        bool openGoneCloses;
        bool oldGoneRemoved;
    };
    for (const Case c : {Case{false, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(c.complete);
        // Each case gets its own model, because the complete read must start from the same cards
        // and dates as the incomplete one.
        OwnedModel mOwned{test::modelEnv()};
        AppModel& m = *mOwned;
        test::setNow(m, kNow);
        const auto add = [&](qint64 id, Loop::Status status, std::optional<Timestamp> closedAt) {
            addLoop(m, storedCard(id, status, closedAt));
        };
        add(1, Loop::Status::open, std::nullopt);        // listed, stays open
        add(2, Loop::Status::open, std::nullopt);        // gone: approved, merged or closed
        add(3, Loop::Status::done, kNow - kDay * 365);   // listed again: kept however old
        add(4, Loop::Status::done, kNow - 2 * kDay - 1); // gone, closed over two days ago
        add(5, Loop::Status::done, kNow - 2 * kDay);     // gone, closed exactly two days ago
        add(6, Loop::Status::done, std::nullopt);        // gone, never closed at a time
        // Closed 30 days ago and not in the read, yet expected to survive both cases: the cleanup
        // is limited to the review cards and must not reach other GitHub cards.
        Loop other;
        other.id = QStringLiteral("github-wait:2");
        other.status = Loop::Status::done;
        other.closedAt = kNow - kDay * 30;
        addLoop(m, other);
        // Id 9 has a date but no card, which shows that dates are forgotten by themselves and not
        // along with a removed card.
        agentsState(m).changesChecked = {{1, kNow - kDay}, {2, kNow - kDay}, {9, kNow - kDay}};

        ChangeRequestsResult read = result({}, {}, {1, 3}, c.complete);
        // Id 3 is listed without a new date, so `checked` may cover fewer ids than stillOpen.
        read.checked = {{1, kNow}};
        triage::applyChangeRequests(m, read);

        // Gives nullopt for a missing card, so that removed and done stay different outcomes. Card
        // 4, closed 172801 seconds ago, goes; card 5, at exactly 172800, stays.
        const auto status = [&](qint64 id) {
            const Loop* l = findLoop(m, cardID(id));
            return l ? std::optional(l->status) : std::nullopt;
        };
        EXPECT_EQ(status(1), Loop::Status::open);
        EXPECT_EQ(status(2), c.openGoneCloses ? Loop::Status::done : Loop::Status::open);
        EXPECT_EQ(status(3), Loop::Status::done);
        EXPECT_EQ(status(4), c.oldGoneRemoved ? std::nullopt : std::optional(Loop::Status::done));
        EXPECT_EQ(status(5), Loop::Status::done);
        EXPECT_EQ(status(6), c.oldGoneRemoved ? std::nullopt : std::optional(Loop::Status::done));
        EXPECT_NE(findLoop(m, QStringLiteral("github-wait:2")), nullptr);
        if (c.openGoneCloses) {
            EXPECT_EQ(findLoop(m, cardID(2))->resolution, QStringLiteral("Approved, merged or closed"));
            EXPECT_EQ(std::ranges::count_if(listState(m).activity(),
                                            [](const Activity& a) {
                                                return a.kind == Activity::Kind::closedOnItsOwn &&
                                                       a.text == QStringLiteral("Approved, merged or closed");
                                            }),
                      1);
        }
        // An incomplete read merges: id 1 moves to kNow while 2 and 9 keep their older dates. A
        // complete read leaves id 1 alone.
        const std::map<qint64, Timestamp> checked =
            c.complete ? std::map<qint64, Timestamp>{{1, kNow}}
                       : std::map<qint64, Timestamp>{{1, kNow}, {2, kNow - kDay}, {9, kNow - kDay}};
        EXPECT_EQ(agentsState(m).changesChecked, checked);
    }
}

// The checked dates live only while the app runs: after a restart every
// listed pull request is read once more, and its card changes only where the
// review is newer.
class ChangesRequestedSaving : public test::TempHome {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        // The key cache belongs to the process, not the fixture, so it is reset before and after
        // each test to keep a key from one test out of the next.
        LocalCipher::resetKeyCacheForTesting();
        secrets.install();
        folder = dataHome() + QStringLiteral("/Brenvix");
        QDir().mkpath(folder);
        world = std::make_unique<test::ModelWorld>(folder);
    }
    void TearDown() override {
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }
    // Every call uses the same world and secret store, so a second model opens what the first one
    // saved, as after a restart. The store is a member of the fixture and outlives the models that
    // point to it.
    ModelHolder makeModel() {
        AppModelEnv env = world->env();
        env.secrets = &secrets;
        // The qualification is needed: inside the class, the plain name would find this method
        // instead of the free function.
        auto m = brx::makeModel(env);
        test::setNow(*m, kNow);
        return m;
    }
    test::FakeSecretStore secrets;
    QString folder;
    std::unique_ptr<test::ModelWorld> world;
};

TEST_F(ChangesRequestedSaving, CheckedDatesAreNotSaved) {
    {
        // The inner block destroys the first model before the second is built, so the two never
        // work on the folder at the same time.
        ModelHolder first = makeModel();
        triage::applyChangeRequests(*first, result({request(1, kNow - kHour)}, {}, {1}, true));
        ASSERT_EQ(agentsState(*first).changesChecked.size(), 1u);
        scheduleSave(*first);
        saveNow(*first);
    }
    ModelHolder again = makeModel();
    // Finding the card proves that the save took place; without it, the empty dates below would
    // show nothing.
    ASSERT_NE(findLoop(*again, cardID(1)), nullptr);
    EXPECT_TRUE(agentsState(*again).changesChecked.empty());
    // The date is gone, so the request is applied again, but its time equals the saved card's and
    // the new wording is not taken. The checked date is recorded all the same.
    triage::applyChangeRequests(
        *again, result({request(1, kNow - kHour, QStringLiteral("Reworded"))}, {}, {1}, true));
    EXPECT_EQ(findLoop(*again, cardID(1))->message, QStringLiteral("Please split this."));
    EXPECT_EQ(agentsState(*again).changesChecked.size(), 1u);
}

} // namespace
} // namespace brx::changes_requested_test
