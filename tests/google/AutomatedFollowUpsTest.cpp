// Follow-up cards about mail an automation sent close on their own; mail a
// person wrote stays, whatever words it holds.

#include "google/AutomatedFollowUps.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Person.h"
#include "service/BrenvixServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/StoredRenewal.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace brx::automated_follow_ups {
namespace {

// The model's clock is set to this moment and the cards' ages count back from it, so the age
// limits are met or missed exactly.
const Timestamp kNow = Timestamp::fromUnixSeconds(1'800'000'000);
const QString kMe = QStringLiteral("me@firm.example");
const QString kOther = QStringLiteral("other@firm.example");
// Written with U+2019 and without the word "unsubscribe", so the rows that close by it show that
// both this apostrophe and this wording are recognised.
const QString kFooter = QStringLiteral("You\u2019re getting this because you signed up.");

// One card to build and whether it should close. The defaults give no reason to close: an hour
// old, no mailing list, a plain title and message. A row therefore states only what sets it apart.
struct FollowUpCard {
    const char* name;
    bool closes;
    QString title = QStringLiteral("Quarterly numbers");
    QString message = QStringLiteral("Could you look at the numbers?");
    bool listMail = false;
    double age = 3600;
    std::function<void(Loop&)> also = {};
};

// Builds the card of row i. Its id, thread, person and address take their number from i, so no two
// rows share a person; the rows about a shared code rely on that.
Loop followUpCard(const FollowUpCard& c, int i) {
    Loop card = test::loop(QStringLiteral("followup:t%1").arg(i), Loop::Kind::followUp);
    card.title = c.title;
    card.message = c.message;
    card.counterpart = QStringLiteral("Person %1").arg(i);
    card.counterpartEmail = QStringLiteral("p%1@acme.example").arg(i);
    // The age is in seconds. The rows that set `broughtBackAt` are judged against this moment.
    card.receivedAt = kNow - c.age;
    card.gmail = GmailRef{};
    card.gmail->threadId = QStringLiteral("t%1").arg(i);
    card.gmail->subject = c.title;
    card.gmail->account = kMe;
    if (c.listMail)
        card.gmail->mailingLists = TextList{QStringLiteral("news@lists.acme.example")};
    // Runs last, so a row can overwrite what was set above, such as the account.
    if (c.also)
        c.also(card);
    return card;
}

TEST(AutomatedFollowUps, WhichCardsClose) {
    // Puts 700 characters after the phrase, which moves it out of the closing part of the message
    // where a footer is looked for.
    const QString longTail = QString(700, u'x');
    // Received at now minus 3600, a card brought back at now minus 60 is newer than its message
    // and stays; brought back at now minus 7200, it is older and closes. Three people share the
    // first code, so those cards close. The second code also has three cards, but one is 15 days
    // old and doesn't count, which leaves two people and closes none. Age doesn't matter to the
    // footer: the card of 40 days still closes.
    const std::vector<FollowUpCard> cards = {
        {"list mail ending in a footer (typographic apostrophe)", true, "Weekly digest", "News. " + kFooter, true},
        {"a person asking to be unsubscribed", false, "Your list", "Please unsubscribe me from this list.", false},
        {"list mail with the phrase far from its end", false, "Digest", "Unsubscribe? No. " + longTail, true},
        {"a reply on a list thread", false, "Re: Weekly digest", "Thanks. " + kFooter, true},
        {"marked to wait anyway", false, "Weekly digest", "News. " + kFooter, true,
         3600, [](Loop& l) { l.waitAnyway = true; }},
        {"a sample card", false, "Weekly digest", "News. " + kFooter, true, 3600, [](Loop& l) { l.isDemo = true; }},
        {"an old card still closes by its footer", true, "Old digest", "News. " + kFooter, true, 40 * 86400},
        {"title opens with a name not waited on", true, "Newsletter of the week"},
        {"the name as a mere prefix of a word", false, "Alignment meeting"},
        {"the short name as a whole word", true, "  AL: checking in"},
        {"brought back after its message", false, "Weekly digest", "News. " + kFooter, true, 3600,
         [](Loop& l) { l.broughtBackAt = kNow - 60; }},
        {"brought back before a newer message", true, "Weekly digest", "News. " + kFooter, true, 3600,
         [](Loop& l) { l.broughtBackAt = kNow - 7200; }},
        {"another computer reads its account", false, "Weekly digest", "News. " + kFooter, true, 3600,
         [](Loop& l) { l.gmail->account = kOther; }},
        {"one code across three people (1)", true, "Order AB12CD34 shipped"},
        {"one code across three people (2)", true, "Order AB12CD34 shipped"},
        {"one code across three people (3)", true, "Order AB12CD34 shipped"},
        {"a code two recent people share (1)", false, "Ticket ZX98QW76 opened"},
        {"a code two recent people share (2)", false, "Ticket ZX98QW76 opened"},
        {"the same code too old to count", false, "Ticket ZX98QW76 opened", "Hello", false, 15 * 86400},
    };

    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    test::setNow(model, kNow);
    // The names differ in case from the titles they match. The empty one would be the beginning of
    // any title, so the rows that stay open also show that it is skipped.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.notWaitingOn = TextList{QStringLiteral("newsletter"), QStringLiteral("Al"), QString()};
        p.demoMode = false;
        p.dataSharingAgreedAt = Timestamp{1};
        p.dataSharingVersion = 9;
    });
    // The list is shared, and another computer holds the lease of `kOther`.
    sourcesState(model).setSecrets({{QString(Keychain::brenvixSession), QStringLiteral("s")},
                                    {QString(Keychain::brenvixRenewal), test::storedRenewalText()}});
    // Leases are keyed by "google:" and the account, so this one touches only the row that moves
    // its card to `kOther`; the other cards belong to `kMe`, which has no entry here.
    syncState(model).setSourceLeases(
        {{QStringLiteral("google:") + kOther,
          BrenvixServer::SourceLease{false, QStringLiteral("Mac"), kNow + 60, false}}});
    // The cards must all be in the list before the single pass below, because a shared code is
    // counted across cards.
    for (std::size_t i = 0; i < cards.size(); ++i)
        addLoop(model, followUpCard(cards[i], int(i)));
    // A reply card with a footer is no follow-up and stays.
    Loop reply = followUpCard({"reply", false, "Weekly digest", "News. " + kFooter, true}, 99);
    // Changed after building, so this card equals the first row's in title, message and list and
    // differs in its kind. The number 99 keeps its id apart from the table's.
    reply.kind = Loop::Kind::reply;
    addLoop(model, reply);

    google::closeAutomatedFollowUps(model);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Loop* card = findLoop(model, QStringLiteral("followup:t%1").arg(i));
        ASSERT_NE(card, nullptr);
        // Compares both ways: a card closed without reason fails just like one left open.
        EXPECT_EQ(card->status == Loop::Status::done, cards[i].closes) << cards[i].name;
        // The resolution is the same text whether the footer, the name or the shared code closed
        // the card.
        if (cards[i].closes) {
            EXPECT_EQ(card->resolution, QStringLiteral("Sent by an automation")) << cards[i].name;
            EXPECT_EQ(card->closedByJudgment, true) << cards[i].name;
        }
    }
    EXPECT_EQ(findLoop(model, reply.id)->status, Loop::Status::open);
    const auto closedCount = std::ranges::count_if(cards, [](const FollowUpCard& c) { return c.closes; });
    // One activity entry for each closed card, counted from the table so that a new row needs no
    // change here. It must hold before front() is called, since an empty list has no front.
    ASSERT_EQ(qsizetype(listState(model).activity().size()), qsizetype(closedCount));
    EXPECT_EQ(listState(model).activity().front().kind, Activity::Kind::closedOnItsOwn);
    EXPECT_EQ(listState(model).activity().front().text, QStringLiteral("Sent by an automation"));
}

} // namespace
} // namespace brx::automated_follow_ups
