// The app model's small rules over its collections: message ids already
// known, cards held by another account, the user's own senders, and the
// tables trimmed when an account goes or time passes.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelCollections.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/FollowUpWait.h"
#include "model/records/SlackPendingChange.h"
#include "model/records/ThreadBrief.h"

#include "model/records/EmailMessage.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::q;

// Builds a card that came from a mail message. The thread id is made from the card's id, so "a"
// gives thread "t-a". The RFC id and the account stay absent unless given, and HeldByOtherAccount
// needs cards that lack one or the other.
Loop mailLoop(const char* id, const char* messageId, std::optional<QString> rfc = std::nullopt,
              std::optional<QString> account = std::nullopt) {
    Loop l = test::requiredOnlyLoop();
    l.id = q(id);
    GmailRef ref;
    ref.threadId = q("t-") + q(id);
    ref.messageId = q(messageId);
    ref.rfcMessageId = std::move(rfc);
    ref.account = std::move(account);
    l.gmail = ref;
    return l;
}

// Clears the Gmail reference outright, so the card has no message id whatever the shared fixture
// starts with.
Loop plainLoop(const char* id) {
    Loop l = test::requiredOnlyLoop();
    l.id = q(id);
    l.gmail.reset();
    return l;
}

// An absent email is a case of its own: an account that is listed but whose address is not known.
GoogleAccount account(std::optional<QString> email, TextList aliases = {}) {
    GoogleAccount a;
    a.email = std::move(email);
    a.aliases = std::move(aliases);
    return a;
}

struct CollectionHelpers : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    // Bound to what modelOwned holds, so it has to be declared after it: members are initialised
    // in the order they are declared.
    AppModel& model = *modelOwned;
};

TEST_F(CollectionHelpers, KnownMessageIdsAndLoops) {
    // The middle card has no mail, so it is left out of the ids while the other two keep their
    // order. It is still found by hasLoop, which goes by card id and minds the case: "b" is there,
    // "B" is not.
    coreState(model).setLoops({mailLoop("a", "m-a"), plainLoop("b"), mailLoop("c", "m-c")});
    EXPECT_EQ(listedMessageIDs(model), (TextList{q("m-a"), q("m-c")}));
    EXPECT_TRUE(hasLoop(model, q("b")));
    EXPECT_FALSE(hasLoop(model, q("B")));
    EXPECT_FALSE(hasLoop(model, q("d")));

    Activity own;
    // This entry names a message itself and also carries a card with another one. Its own
    // reference wins and the card's "m-card" is not listed, so one entry gives one id.
    own.gmail = *mailLoop("x", "m-own").gmail;
    own.card = mailLoop("x", "m-card");
    Activity fromCard;
    fromCard.card = mailLoop("y", "m-card-only");
    // An entry whose card has no mail and an entry with no card at all both add nothing, not even
    // an empty id.
    Activity neither;
    neither.card = plainLoop("z");
    Activity bare;
    listState(model).setActivity({own, fromCard, neither, bare});
    EXPECT_EQ(loggedMessageIDs(model), (TextList{q("m-own"), q("m-card-only")}));

    // The account without an address is skipped, so two addresses come back from three accounts.
    sourcesState(model).setGoogleAccounts(
        {account(q("a@x.com")), account(std::nullopt), account(q("b@x.com"))});
    EXPECT_EQ(accountEmails(model), (TextList{q("a@x.com"), q("b@x.com")}));
}

TEST_F(CollectionHelpers, AddressListsForSearchesAndTests) {
    EXPECT_TRUE(aliasSearchTerms({}).empty());
    // Each alias gives one term that names the address twice, once for "to:" and once for "cc:",
    // so mail that merely copies the alias is covered too.
    EXPECT_EQ(aliasSearchTerms({q("sales@x.com"), q("hi@x.com")}),
              (TextList{q("to:sales@x.com cc:sales@x.com"), q("to:hi@x.com cc:hi@x.com")}));
    // What is not a plain address never reaches the query.
    EXPECT_EQ(aliasSearchTerms({q("a@x.com OR in:anywhere"), q("(b@x.com"), q("c@x.com")}),
              (TextList{q("to:c@x.com cc:c@x.com")}));
    // Lowercasing goes beyond ASCII: the capital E with an acute accent becomes its small form.
    // The list keeps its order, and a set given instead also comes back as a list.
    EXPECT_EQ(lowercasedAddresses(TextList{q("Me@X.com"), q("\u00C9va@x.com")}),
              (TextList{q("me@x.com"), q("\u00E9va@x.com")}));
    EXPECT_EQ(lowercasedAddresses(TextSet{q("B@x.com")}), (TextList{q("b@x.com")}));
}

TEST_F(CollectionHelpers, HeldByOtherAccount) {
    sourcesState(model).setGoogleAccounts(
        {account(q("a@x.com")), account(q("b@x.com")), account(std::nullopt)});
    coreState(model).setLoops({
        mailLoop("1", "g1", q("<own@x>"), q("a@x.com")),
        mailLoop("2", "g2", q("<gone@x>"), q("removed@x.com")),
        mailLoop("3", "g3", q("<first@x>")), // no account named: the first account's
        mailLoop("4", "g4", q("<both@x>"), q("a@x.com")),
        mailLoop("5", "g5", q("<both@x>"), q("b@x.com")),
        mailLoop("6", "g6", std::nullopt, q("b@x.com")),
    });
    struct Case {
        const char* rfc;
        const char* reading;
        bool held;
    } const cases[] = {
        {"<own@x>", "a@x.com", false}, {"<own@x>", "b@x.com", true},    {"<own@x>", "A@x.com", true},
        {"<gone@x>", "a@x.com", true}, {"<first@x>", "a@x.com", false}, {"<first@x>", "b@x.com", true},
        {"<both@x>", "a@x.com", true}, {"<both@x>", "b@x.com", true},   {"<none@x>", "a@x.com", false},
        {"", "b@x.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isHeldByOtherAccount(model, q(c.rfc), q(c.reading)), c.held) << c.rfc << " " << c.reading;

    // No account connected at all: every matching card counts as another's.
    sourcesState(model).setGoogleAccounts({});
    EXPECT_TRUE(isHeldByOtherAccount(model, q("<own@x>"), q("a@x.com")));
}

TEST_F(CollectionHelpers, MessageFromOwnAddressIgnoresCase) {
    sourcesState(model).setGoogleAccounts({account(q("me@x.com"), {q("Alias@x.com")})});
    // Only the sender's address differs between these messages, so the result can depend on
    // nothing else in them.
    auto from = [](const char* address) {
        return EmailMessage{EmailAddress{q("Someone"), q(address)}, Timestamp{}};
    };
    struct Case {
        const char* sender;
        bool own;
    } const cases[] = {
        {"ME@X.com", true},     {"me@x.com", true},    {"Alias@x.com", true},
        {" alias@X.com", true}, {"Given@Y.com", true}, {"stranger@x.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasMessageFromOwnAddress(model, {from("other@z.com"), from(c.sender)}, q("given@y.com")),
                  c.own)
            << c.sender;
    EXPECT_FALSE(hasMessageFromOwnAddress(model, {}, q("given@y.com")));
}

TEST_F(CollectionHelpers, TablesTrimmedWhenAnAccountGoes) {
    sourcesState(model).mutateThreadBriefs([](ThreadBriefs& b) {
        b.briefs[q("keep")] = ThreadBrief{q("m1"), 2, {}, std::nullopt};
        b.briefs[q("drop")] = ThreadBrief{q("m2"), 3, {}, std::nullopt};
    });
    // "unknown" has no brief; asking to leave it out is harmless and "keep" is untouched.
    const auto briefs = briefsWithout(model, {q("drop"), q("unknown")});
    ASSERT_EQ(briefs.size(), 1u);
    EXPECT_EQ(briefs.at(q("keep")).messages, 2);
    EXPECT_EQ(sourcesState(model).threadBriefs().briefs.size(), 2u); // the model is not changed

    sourcesState(model).voiceSamples = {
        {q("a@x.com|reply"), {q("one")}},      {q("a@x.com|nudge"), {q("two")}},
        {q("a@x.com.au|reply"), {q("three")}}, {q("a@x.comx|reply"), {q("four")}},
        {q("b@x.com|reply"), {q("five")}},     {q("a@x.com"), {q("six")}}};
    TextList kept;
    for (const auto& [key, samples] : voiceSamplesWithout(model, q("a@x.com")))
        kept.push_back(key);
    EXPECT_EQ(kept, (TextList{q("a@x.com"), q("a@x.com.au|reply"), q("a@x.comx|reply"), q("b@x.com|reply")}));

    const Timestamp now{800000000};
    coreState(model).exactNow = now;
    syncState(model).followUpWaits = {{q("t1"), FollowUpWait{q("t1"), q("a@x.com"), now}},
                                      {q("t2"), FollowUpWait{q("t2"), q("a@x.com"), now + 1}},
                                      {q("t3"), FollowUpWait{q("t3"), q("b@x.com"), now - 100}},
                                      {q("t4"), FollowUpWait{q("t4"), q("A@x.com"), now - 100}}};
    auto keys = [](const TextMap<FollowUpWait>& table) {
        TextList out;
        for (const auto& [key, wait] : table)
            out.push_back(key);
        return out;
    };
    EXPECT_EQ(keys(followUpWaitsWithout(model, q("a@x.com"))), (TextList{q("t3"), q("t4")}));
    EXPECT_EQ(keys(dueFollowUpWaits(model, q("a@x.com"))), (TextList{q("t1")}));
    EXPECT_EQ(keys(dueFollowUpWaits(model, q("b@x.com"))), (TextList{q("t3")}));
}

TEST_F(CollectionHelpers, FreshSlackChangesAreUnderTenMinutesOld) {
    const Timestamp now{800000000};
    coreState(model).exactNow = now;
    // The limit itself is outside: an age of 599 seconds is fresh, 600 is not. A change stamped 30
    // seconds ahead of now has an age of -30 and so still counts as fresh.
    sourcesState(model).slackPendingChanges = {{q("599"), SlackPendingChange{q("edit"), now - 599}},
                                               {q("600"), SlackPendingChange{std::nullopt, now - 600}},
                                               {q("later"), SlackPendingChange{q("edit"), now + 30}}};
    const auto fresh = freshSlackPendingChanges(model);
    EXPECT_EQ(fresh.size(), 2u);
    EXPECT_TRUE(fresh.count(q("599")));
    EXPECT_TRUE(fresh.count(q("later")));
}

} // namespace
} // namespace brx
