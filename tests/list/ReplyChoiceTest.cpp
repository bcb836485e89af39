/*
 * Checks the two ways of answering a mail card, to the sender alone or to everyone on the thread:
 * when both are offered, what names, addresses and counts each side shows, which side counts as
 * chosen, and which address the mail goes out from. Most cases take the loop built by thread(),
 * change it in one respect and pass it straight to the list functions with the fixture's model, so
 * that loop need not be listed in the model. The last two tests do put cards into the core state,
 * because the name tables they check are read from there.
 */
#include "list/ReplyChoice.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "list/ReplyRow.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/AgentDraft.h"
#include "model/records/GoogleAccount.h"
#include "model/records/SimpleAction.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

EmailAddressList people(std::initializer_list<std::pair<const char*, const char*>> list) {
    EmailAddressList out;
    for (const auto& [name, email] : list)
        out.push_back({q(name), q(email)});
    return out;
}

// A reply to Ann Smith whose reply to all also reaches Cy on To and Bob
// Stone on Cc.
Loop thread(Loop::Kind kind = Loop::Kind::reply) {
    Loop l;
    l.id = QStringLiteral("gmail:t1");
    l.kind = kind;
    l.source = Loop::Source::gmail;
    l.title = QStringLiteral("Lunch next week");
    l.counterpart = QStringLiteral("Ann Smith");
    // The same address as replyTo below, so the person the reply goes to can be shown under the
    // counterpart's name. The case of the sender that can't be named changes both together.
    l.counterpartEmail = QStringLiteral("ann@acme.com");
    GmailRef g;
    g.threadId = QStringLiteral("t1");
    g.messageId = QStringLiteral("m1");
    g.replyTo = QStringLiteral("ann@acme.com");
    g.account = QStringLiteral("me@acme.com");
    // Cy has an address but no name and Bob has both, so one thread covers a name drawn from an
    // address as well as a given one.
    g.alsoTo = people({{"", "cy.park@acme.com"}});
    g.cc = people({{"Bob Stone", "bob@acme.com"}});
    l.gmail = g;
    l.draft = QStringLiteral("Sounds good");
    return l;
}

class ReplyChoiceTest : public ::testing::Test {
  protected:
    ReplyChoiceTest() { connectedAddresses(model) = {q("me@acme.com")}; }
    // The sending address goes by these accounts. Connecting an address in the constructor is not
    // enough to have one shown, and neither is a single account here.
    void accounts(std::vector<GoogleAccount> list) { sourcesState(model).setGoogleAccounts(std::move(list)); }
    // Declared before model, which is a reference into it. Both are set up before the
    // constructor's body runs, so the body can already use model.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(ReplyChoiceTest, OnlyMailRepliesAndNudgesReachingOthersHaveAChoice) {
    struct Case {
        const char* what;
        std::function<void(Loop&)> change;
        bool hasChoice;
    };
    const Case cases[] = {
        {"a reply with others on the thread", [](Loop&) {}, true},
        {"a nudge with others on the thread", [](Loop& l) { l.kind = Loop::Kind::followUp; }, true},
        {"everyone taken off still counts", [](Loop& l) { l.droppedRecipients = TextList{q("cy.park@acme.com"), q("bob@acme.com")}; }, true},
        {"a promise", [](Loop& l) { l.kind = Loop::Kind::promise; }, false},
        {"no Gmail reference (Slack)", [](Loop& l) { l.source = Loop::Source::slack; l.gmail.reset(); }, false},
        {"a no-reply sender", [](Loop& l) { l.gmail->replyTo = q("noreply@acme.com"); }, false},
        {"nobody besides the sender", [](Loop& l) { l.gmail->alsoTo.reset(); l.gmail->cc = people({{"", "ME@acme.com"}}); }, false},
        {"the answer to an introduction", [](Loop& l) { l.bccSender = true; }, false},
    };
    for (const Case& c : cases) {
        // A fresh thread for each case, so that one row's change can't carry over into the next.
        Loop l = thread();
        c.change(l);
        EXPECT_EQ(list::replyChoice(l, model).has_value(), c.hasChoice) << c.what;
    }
}

TEST_F(ReplyChoiceTest, BothSidesNameWhoTheyReachAndWhoIsLeftOff) {
    const std::optional<ReplyChoice> choice = list::replyChoice(thread(), model);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->only, q("Only Ann"));
    EXPECT_EQ(choice->all, q("Ann, Cy, Bob"));
    // The order is the reply-to address, then the others on To, then Cc. These texts use first
    // names, while the lines further down keep the full name.
    EXPECT_EQ(choice->allAddresses, q("To Ann · ann@acme.com\nTo Cy · cy.park@acme.com\nCc Bob · bob@acme.com"));
    EXPECT_EQ(choice->onlyAddresses, q("To Ann · ann@acme.com\nCy and Bob are left off"));
    EXPECT_EQ(choice->allCount, 3);
    // A line holds a name only if the mail gave one: Cy's has none, although the texts above show
    // "Cy" from the address.
    const ReplyChoice::Lines only = {{q("To"), q("Ann Smith"), q("ann@acme.com")}};
    const ReplyChoice::Lines all = {{q("To"), q("Ann Smith"), q("ann@acme.com")},
                                    {q("To"), std::nullopt, q("cy.park@acme.com")},
                                    {q("Cc"), q("Bob Stone"), q("bob@acme.com")}};
    EXPECT_EQ(choice->onlyLines, only);
    EXPECT_EQ(choice->allLines, all);
    // Equal lines must hash alike even when they come from different lists. That these two unequal
    // lines differ in hash is checked for this pair of values.
    EXPECT_EQ(hashOf(all[0]), hashOf(only[0]));
    EXPECT_NE(hashOf(all[0]), hashOf(all[1]));

    // One person left off: "is".
    Loop one = thread();
    one.gmail->alsoTo.reset();
    EXPECT_EQ(list::replyChoice(one, model)->onlyAddresses, q("To Ann · ann@acme.com\nBob is left off"));

    // Several reply-to addresses: the only side names them all.
    Loop several = thread();
    // One reply-to field may hold several addresses parted by commas. Both are then reached by the
    // narrow side, and the full count is Ann, Dee, Cy and Bob, so 4.
    several.gmail->replyTo = q("ann@acme.com, dee.lane@acme.com");
    const std::optional<ReplyChoice> both = list::replyChoice(several, model);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->only, q("Only Ann and Dee"));
    EXPECT_EQ(both->allCount, 4);
    EXPECT_EQ(both->onlyAddresses, q("To Ann · ann@acme.com\nTo Dee · dee.lane@acme.com\nCy and Bob are left off"));

    // A sender the system can't name.
    Loop unnamed = thread();
    // The counterpart's name is just the address, which gives no first name. The narrow side falls
    // back to "the sender", and the wide side names Cy and Bob first and counts the nameless one
    // as "1 more".
    unnamed.counterpart = q("help@vendor.io");
    unnamed.counterpartEmail = q("help@vendor.io");
    unnamed.gmail->replyTo = q("help@vendor.io");
    EXPECT_EQ(list::replyChoice(unnamed, model)->only, q("Only the sender"));
    EXPECT_EQ(list::replyChoice(unnamed, model)->all, q("Cy, Bob and 1 more"));
}

TEST_F(ReplyChoiceTest, ChosenSideFollowsThePeopleTakenOff) {
    struct Case {
        const char* what;
        std::optional<TextList> dropped;
        // Both are false when just some are taken off: the reply then matches neither side as it
        // stands.
        bool allChosen, onlyChosen;
    };
    // Bob's address is in capitals in the second row and still has to count as him, and in the
    // last row the order differs from the thread's, which must not matter.
    const Case cases[] = {
        {"nobody taken off", std::nullopt, true, false},
        {"one taken off", TextList{q("BOB@acme.com")}, false, false},
        {"everyone taken off", TextList{q("bob@acme.com"), q("cy.park@acme.com")}, false, true},
    };
    for (const Case& c : cases) {
        Loop l = thread();
        l.droppedRecipients = c.dropped;
        const std::optional<ReplyChoice> choice = list::replyChoice(l, model);
        ASSERT_TRUE(choice) << c.what;
        EXPECT_EQ(choice->allChosen, c.allChosen) << c.what;
        EXPECT_EQ(choice->onlyChosen, c.onlyChosen) << c.what;
        EXPECT_EQ(choice->allCount, 3) << c.what; // a reply to all counts everyone
    }
}

TEST_F(ReplyChoiceTest, SendingAddressOnlyWithTwoAccounts) {
    Loop viaAlias = thread();
    viaAlias.gmail->writeAs = q("sales@acme.com");
    Loop strangeAlias = thread();
    strangeAlias.gmail->writeAs = q("sales@elsewhere.com");
    Loop promise;
    promise.id = q("promise:1");
    promise.kind = Loop::Kind::promise;
    promise.counterpart = q("Ann Smith");
    promise.promise = PromiseRef{};
    promise.promise->account = q("me@other.com");
    Loop note = promise;
    note.kind = Loop::Kind::reminder;

    EXPECT_EQ(list::fromAddress(thread(), model), std::nullopt);
    accounts({test::googleAccount(q("me@acme.com"))});
    EXPECT_EQ(list::fromAddress(thread(), model), std::nullopt);
    const std::optional<ReplyChoice> single = list::replyChoice(thread(), model);
    ASSERT_TRUE(single);
    EXPECT_NE(single->allLines.front().field, q("From"));
    EXPECT_NE(single->onlyLines.front().field, q("From"));

    GoogleAccount work = test::googleAccount(q("me@acme.com"));
    work.aliases = {q("sales@acme.com")};
    accounts({work, test::googleAccount(q("me@other.com"))});
    EXPECT_EQ(list::fromAddress(thread(), model), q("me@acme.com"));
    EXPECT_EQ(list::fromAddress(viaAlias, model), q("sales@acme.com"));
    EXPECT_EQ(list::fromAddress(strangeAlias, model), q("me@acme.com"));
    EXPECT_EQ(list::fromAddress(promise, model), q("me@other.com"));
    EXPECT_EQ(list::fromAddress(note, model), std::nullopt); // no Gmail and no promise
    const std::optional<ReplyChoice> two = list::replyChoice(viaAlias, model);
    ASSERT_TRUE(two);
    const ReplyLine from{q("From"), std::nullopt, q("sales@acme.com")};
    EXPECT_EQ(two->allLines.front(), from);
    EXPECT_EQ(two->onlyLines.front(), from);
    // Two lines: From, then To Ann. With one account the From line is absent and the list starts
    // with a recipient.
    EXPECT_EQ(two->onlyLines.size(), 2u);
}

TEST_F(ReplyChoiceTest, SendTitleCountsEveryoneOfAReplyToAll) {
    using A = SimpleAction::Case;
    Loop twoTo = thread();
    // Three in all with Ann. The next loop reaches three as well, through two reply-to addresses
    // and one other, so the title has to count both sources.
    twoTo.gmail->alsoTo = people({{"Bo", "bo@acme.com"}, {"Cy", "cy@acme.com"}});
    twoTo.gmail->cc.reset();
    Loop twoReplyTo = twoTo;
    twoReplyTo.gmail->replyTo = q("ann@acme.com, dee@acme.com");
    twoReplyTo.gmail->alsoTo = people({{"Bo", "bo@acme.com"}});
    Loop allOff = twoTo;
    // With both others off, one recipient is left, and the title names her instead of counting.
    allOff.droppedRecipients = TextList{q("bo@acme.com"), q("cy@acme.com")};
    Loop nudge = thread(Loop::Kind::followUp);
    Loop agent = twoTo;
    AgentDraft slackDraft;
    slackDraft.via = AgentDraft::Via::slack;
    slackDraft.slack = SlackRef{q("C1"), QString(), std::nullopt, q("#eng")};
    agent.agentDraft = slackDraft;
    struct Case {
        const char* what;
        SimpleAction action;
        Loop card;
        const char* title;
    };
    const Case cases[] = {
        {"two To, no Cc, one reply-to", A::send, twoTo, "Send to all 3"},
        {"one To, two reply-to", A::send, twoReplyTo, "Send to all 3"},
        {"everyone taken off", A::send, allOff, "Send to Ann"},
        {"a nudge", A::nudge, nudge, "Nudge Ann"},
        {"not a send", A::done, twoTo, "Done"},
        {"an agent's draft, by its own label", A::sendAgentDraft, agent, "Post in #eng"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list::sendTitle(c.action, c.card, model), q(c.title)) << c.what;
}

TEST_F(ReplyChoiceTest, NameMapsReadTheKnownPeopleFirstMetFirst) {
    Loop dana = thread();
    dana.id = q("gmail:a");
    dana.counterpart = q("Dana Whitfield");
    // The two cards spell one address in different case. The tables use lower-case keys, so the
    // cards meet on one key and the first in the list keeps it.
    dana.counterpartEmail = q("Dana@Acme.com");
    Loop other = thread();
    other.id = q("gmail:b");
    other.counterpart = q("Dana Other");
    other.counterpartEmail = q("dana@acme.com");
    coreState(model).setLoops({dana, other});
    knownDisplayNames(model) = {{q("Zed@acme.com"), q("Zed Park")}};
    const TextMap<QString> names = namesByAddress(model);
    const TextMap<QString> shown = displayNamesByAddress(model);
    EXPECT_EQ(names.at(q("dana@acme.com")), q("Dana Whitfield"));
    // A card's name is cut to the first name for display, while a name set in knownDisplayNames is
    // shown whole, as "Zed Park" is.
    EXPECT_EQ(shown.at(q("dana@acme.com")), q("Dana"));
    EXPECT_EQ(shown.at(q("zed@acme.com")), q("Zed Park"));
}

TEST_F(ReplyChoiceTest, TheKeptNameTablesFollowTheCardsAndTheNamesSet) {
    Loop dana = thread();
    dana.counterpart = q("Dana Whitfield");
    dana.counterpartEmail = q("dana@acme.com");
    coreState(model).setLoops({dana});
    // Holding the pointer keeps this table alive while the model moves on. A later change must
    // lead to a new table and leave this one as it was.
    const std::shared_ptr<const TextMap<QString>> before = namesByAddressTable(model);
    EXPECT_EQ(before->at(q("dana@acme.com")), q("Dana Whitfield"));

    coreState(model).mutateLoops(
        [](std::vector<Loop>& loops) { loops.front().counterpart = q("Dana Park"); });
    EXPECT_EQ(namesByAddress(model).at(q("dana@acme.com")), q("Dana Park")) << "a changed card is read again";
    EXPECT_EQ(before->at(q("dana@acme.com")), q("Dana Whitfield")) << "a held table stays whole";

    // Setting a name touches no card, so the tables have to follow this list as well as the loops.
    knownDisplayNames(model) = {{q("zed@acme.com"), q("Zed Park")}};
    EXPECT_EQ(displayNamesByAddress(model).at(q("zed@acme.com")), q("Zed Park"));

    coreState(model).mutateLoops(
        [&](std::vector<Loop>& loops) { loops.front().snoozedUntil = coreState(model).exactNow + 60; });
    EXPECT_TRUE(namesByAddress(model).contains(q("dana@acme.com")))
        << "a card put off still names its person: the known people come from every card";
}

} // namespace
} // namespace brx
