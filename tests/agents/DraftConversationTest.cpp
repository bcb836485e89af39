// An agent's draft for a card it was started from: whether it writes to the
// card's person, and how it moves into the card's Gmail or Slack thread.
#include "agents/DraftConversation.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// Settles when an agent's draft counts as written to a card's person, and when it takes over the
// card's thread. Small builders make e-mail and Slack drafts and one card for each source, and the
// tests vary these. isToCounterpart only answers yes or no, while adoptThread changes the draft it
// is given, so its tests look at the draft afterwards.
SlackRef slackRef(const char* channel, const char* ts, std::optional<QString> thread = std::nullopt) {
    SlackRef ref;
    ref.channel = q(channel);
    ref.ts = q(ts);
    ref.replyThread = std::move(thread);
    ref.place = q("#launch");
    return ref;
}

// Each recipient is named "Someone", so a match can only come from the address. The subject and
// account differ from those of mailCard(), which makes it visible when adoptThread clears or
// replaces them.
AgentDraft emailTo(std::initializer_list<const char*> addresses) {
    AgentDraft d;
    d.via = AgentDraft::Via::email;
    d.subject = q("Fix is live");
    d.account = q("me@work.example");
    for (const char* a : addresses)
        d.to.push_back({q("Someone"), q(a), std::nullopt, std::nullopt});
    return d;
}

// An empty channel leaves the Slack reference unset, which is how a draft without a channel is
// made. Otherwise the reference has a channel but an empty ts and no reply thread, so those can
// only come from a card later.
AgentDraft slackIn(const char* channel, std::optional<QString> person = std::nullopt) {
    AgentDraft d;
    d.via = AgentDraft::Via::slack;
    if (*channel)
        d.slack = slackRef(channel, "");
    d.slackPerson = std::move(person);
    return d;
}

// The address has capitals on purpose: drafts write it in other cases and must still match.
Loop mailCard() {
    Loop card = test::loop(q("gmail:1"), Loop::Kind::reply, Loop::Source::gmail);
    card.counterpart = q("Ana Lima");
    card.counterpartEmail = q("Ana@Acme.com");
    GmailRef ref;
    ref.threadId = q("t-1");
    ref.subject = q("Login bug");
    ref.account = q("me@acme-user.example");
    card.gmail = ref;
    return card;
}

// The broadcast flag and member count are set here only so that a test can see them left behind
// when a draft takes the thread.
Loop slackCard() {
    Loop card = test::loop(q("slack:1"), Loop::Kind::reply, Loop::Source::slack);
    card.counterpart = q("Ana Lima");
    SlackRef ref = slackRef("C1", "1700.1", q("1699.9"));
    ref.mention = q("<@U9>");
    ref.broadcast = true;
    ref.members = 40;
    card.slack = ref;
    return card;
}

TEST(DraftConversation, ADraftIsToTheCardsPersonByAddressChannelOrName) {
    Loop noAddress = mailCard();
    noAddress.counterpartEmail.reset();
    // For e-mail one matching address among several is enough. For Slack either the channel or the
    // person's name is enough: D2 is not the card's channel C1, yet the name Ana Lima decides it,
    // while C2 with Bo has neither.
    const struct {
        const char* name;
        AgentDraft draft;
        Loop card;
        bool toCounterpart;
    } cases[] = {
        {"one recipient is the person, any case", emailTo({"bo@acme.com", "ana@acme.COM"}), mailCard(), true},
        {"only others", emailTo({"bo@acme.com"}), mailCard(), false},
        {"a card without an address", emailTo({"ana@acme.com"}), noAddress, false},
        {"the card's channel", slackIn("C1"), slackCard(), true},
        {"a direct message to the person of a card from a channel", slackIn("D2", q("Ana Lima")), slackCard(), true},
        {"another channel, someone else", slackIn("C2", q("Bo")), slackCard(), false},
        {"no draft channel: the person by name", slackIn("", q("Ana Lima")), slackCard(), true},
        {"no draft channel, someone else", slackIn("", q("Bo")), slackCard(), false},
        {"a card without Slack: the person by name", slackIn("C1", q("Ana Lima")), mailCard(), true},
        {"neither channel nor name", slackIn(""), mailCard(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(agents::isToCounterpart(c.draft, c.card), c.toCounterpart);
    }
}

TEST(DraftConversation, ADraftJoinsTheCardsThreadOnlyWhenItAnswersIt) {
    // An e-mail to the person takes the card's thread and its account, and
    // leaves the subject to the thread.
    AgentDraft mail = emailTo({"ana@acme.com"});
    agents::adoptThread(mail, mailCard());
    ASSERT_TRUE(mail.thread);
    EXPECT_EQ(mail.thread->threadId, q("t-1"));
    // "Fix is live" is cleared and not replaced by the card's "Login bug".
    EXPECT_FALSE(mail.subject);
    EXPECT_EQ(mail.account, q("me@acme-user.example"));

    // A thread without an account keeps the draft's.
    Loop noAccount = mailCard();
    // Only the account goes; the thread id stays, so the draft still joins the thread and a
    // missing account must not wipe its own.
    noAccount.gmail->account.reset();
    AgentDraft kept = emailTo({"ana@acme.com"});
    agents::adoptThread(kept, noAccount);
    EXPECT_EQ(kept.account, q("me@work.example"));

    // A Slack draft in the card's channel answers in its thread, without the
    // broadcast and member count.
    AgentDraft slack = slackIn("C1", q("Ana Lima"));
    agents::adoptThread(slack, slackCard());
    ASSERT_TRUE(slack.slack);
    // The draft came with an empty ts and no reply thread; both now hold the card's values.
    EXPECT_EQ(slack.slack->ts, q("1700.1"));
    EXPECT_EQ(slack.slack->replyThread, q("1699.9"));
    EXPECT_EQ(slack.slack->mention, q("<@U9>"));
    EXPECT_EQ(slack.slack->place, q("#launch"));
    EXPECT_FALSE(slack.slack->broadcast);
    EXPECT_FALSE(slack.slack->members);

    // Every other draft stays as it was.
    AgentDraft threaded = emailTo({"ana@acme.com"});
    // The address matches the card's person, so only the thread it already has, t-9, keeps this
    // draft from taking t-1.
    GmailRef own;
    own.threadId = q("t-9");
    threaded.thread = own;
    // This draft is to the card's person by name, as the table above shows, yet that is not enough
    // to join: without the card's channel it stays out of the thread.
    AgentDraft slackDirect = slackIn("", q("Ana Lima"));
    const struct {
        const char* name;
        AgentDraft draft;
        Loop card;
    } unchanged[] = {
        {"an e-mail to someone else", emailTo({"bo@acme.com"}), mailCard()},
        {"an e-mail with its own thread", threaded, mailCard()},
        {"an e-mail for a card without Gmail", emailTo({"ana@acme.com"}), slackCard()},
        {"a Slack draft in another channel", slackIn("C2"), slackCard()},
        {"a Slack draft without a channel", slackDirect, slackCard()},
        {"a Slack draft for a mail card", slackIn("C1"), mailCard()},
    };
    for (const auto& c : unchanged) {
        SCOPED_TRACE(c.name);
        // A copy, since adoptThread edits in place; the case keeps the original, and comparing
        // whole drafts catches a change in a field no check names.
        AgentDraft draft = c.draft;
        agents::adoptThread(draft, c.card);
        EXPECT_EQ(draft, c.draft);
    }
}

} // namespace
} // namespace brx
