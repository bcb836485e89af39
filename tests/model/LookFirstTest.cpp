/*
 * Pins the warnings a user should see before a reply is sent or an agent's command is approved.
 * Most tests build a Loop, pass it with a model to LookFirst and compare the whole list of
 * reasons, so an extra, missing or reordered reason fails. The text judged is the second argument
 * when it holds a value, and the loop's own draft when it is std::nullopt. The same loops go
 * through check, whose marks are offsets into that text and whose note is a shorter summary. The
 * later tests cover the helpers that name recipients and lists, the Slack broadcast note, and the
 * age limit on open agent relays.
 */
#include "model/LookFirst.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/ModelServices.h"
#include "model/OwnedModel.h"
#include "model/records/AgentDraft.h"
#include "model/records/RecipientName.h"
#include "slack/BroadcastNote.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using LookFirst::Recipients;

using test::q;

// Keeps the given order, which matters because the results are compared as ordered lists.
TextList texts(std::initializer_list<const char*> items) {
    TextList out;
    for (const char* s : items)
        out.push_back(q(s));
    return out;
}

// The argument order is the reverse of the initialiser's: the name fills the first field and the
// address the second. Both are strings, so swapping them would still compile and the recipient
// tests would fail in confusing ways.
EmailAddress addr(const char* email, const char* name = "") {
    return {q(name), q(email)};
}

// A reply to Ann at her own address, with nothing else that needs a look.
Loop mailReply(const char* replyTo = "ann@acme.com") {
    Loop loop;
    loop.id = QStringLiteral("gmail:1");
    loop.kind = Loop::Kind::reply;
    loop.title = QStringLiteral("Lunch");
    loop.counterpart = QStringLiteral("Ann Smith");
    loop.counterpartEmail = QStringLiteral("ann@acme.com");
    GmailRef gmail;
    gmail.threadId = QStringLiteral("t1");
    gmail.messageId = QStringLiteral("m1");
    gmail.subject = QStringLiteral("Lunch");
    gmail.replyTo = q(replyTo);
    loop.gmail = gmail;
    return loop;
}

// Passing std::nullopt as the command leaves detail without a value, which is how the tests
// describe an approval that has no command to judge.
Loop toolApproval(const char* tool, std::optional<QString> command) {
    Loop loop;
    loop.id = QStringLiteral("agent:1");
    loop.source = Loop::Source::claudeCode;
    loop.kind = Loop::Kind::approval;
    AgentRef agent;
    agent.tool = q(tool);
    agent.detail = std::move(command);
    loop.agent = agent;
    return loop;
}

// Ranges are half-open, so [5, 19) is cut as 14 characters from 5. The text must be the same one
// the marks were computed for, because sliced requires both bounds to lie inside it.
TextList marked(const std::vector<TextRange>& marks, const QString& text) {
    TextList out;
    for (const TextRange& r : marks)
        out.push_back(text.sliced(r.start, r.end - r.start));
    return out;
}

// Everything at once, to pin the order of the reasons and of the notes.
TEST(LookFirst, ReasonsComeInTheirFixedOrderAndCheckNotesPaymentAndBcc) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    Loop loop = mailReply("billing@evil.example");
    loop.title = QStringLiteral("Invoice");
    loop.message = QStringLiteral("Please note our bank details have been updated.");
    loop.draft = QStringLiteral("Paid $1,200 on Tuesday at 3pm, bcc'ing my accountant");
    // With the sender left on To, the draft's "bcc'ing" contradicts the recipients. The apostrophe
    // ends the word "bcc" here, while the plain "bccing" in the BccReason test does not count.
    loop.bccSender = false;
    // A loop with both a mail part and a Slack part lets the broadcast reason appear in the same
    // list as the mail reasons. It needs replyThread and broadcast together.
    SlackRef slack;
    slack.channel = QStringLiteral("C1");
    slack.ts = QStringLiteral("1.0");
    slack.replyThread = QStringLiteral("1.0");
    slack.place = QStringLiteral("#general");
    slack.broadcast = true;
    slack.members = 42;
    loop.slack = slack;

    // No composer text is given, so the amount and the date are found in the draft.
    EXPECT_EQ(LookFirst::reasons(loop, std::nullopt, model),
              texts({"Asks about payment details", "Goes to a different address", "Names an amount",
                     "Names a date", "Says Bcc, but Ann is on To", "Notifies all 42 in #general"}));

    // The composer's own text replaces the draft for the text tests only.
    EXPECT_EQ(LookFirst::reasons(loop, QString(), model),
              texts({"Asks about payment details", "Goes to a different address",
                     "Says Bcc, but Ann is on To", "Notifies all 42 in #general"}));

    // This text differs from the draft by lacking the Bcc words, yet the note below still mentions
    // Bcc. That shows that the Bcc test reads the draft while the marks follow the text passed in.
    const QString text = q("Paid $1,200 on Tuesday at 3pm");
    const auto check = LookFirst::check(loop, text, model);
    EXPECT_EQ(marked(check.marks, text), texts({"$1,200", "Tuesday at 3pm"}));
    // The different address is returned by itself in goesTo and is left out of the note. Amounts
    // and dates show as marks instead, and the broadcast reason is not repeated in the note
    // either.
    EXPECT_EQ(check.goesTo, q("billing@evil.example"));
    EXPECT_EQ(check.note, q("Asks about payment details \u00B7 Says Bcc, but Ann is on To"));
}

// Runs each phrase twice, first as composer text and then as the saved draft, because both routes
// must reach the same verdict.
TEST(LookFirst, AmountAndDateReasonsFromTheTextBeingSent) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    struct Case {
        const char* text;
        bool amount, date;
    };
    // Near misses sit beside the matches to fix where a word ends: "5k" is an amount but "5 kids"
    // is not, "3pm" is a time but "3pmx" is not, and the plural "Sundays" is no date. A phrase
    // such as "per seat" counts without any number.
    const Case cases[] = {
        {"let's meet Tuesday at 3pm for $1,200", true, true},
        {"about 5K a year", true, false},
        {"about 5k a year", true, false},
        {"about 5 usd", false, false}, // currency words count letter case
        {"about 5 USD", true, false},
        {"\u20AC20 each", true, false},
        {"$ 5", true, false},
        {"billed per seat", true, false},
        {"5 kids", false, false},
        {"see you tomorrow", false, true},
        {"by END OF THE WEEK", false, true},
        {"on Jan. 5", false, true},
        {"on 3/4", false, true},
        {"at 10:30 a.m.", false, true},
        {"at 9 PM", false, true},
        {"3pmx", false, false},
        {"\u20AC\u0665 each, at \u0663pm", true, true}, // digits of any script count
        {"at \U0001D7D1 pm", false, true},
        {"Sundays are quiet", false, false},
        {"nothing to see", false, false},
    };
    for (const auto& c : cases) {
        // A new loop for each case has no draft yet, so the first check can only find what is in
        // the composer text.
        Loop loop = mailReply();
        TextList expected;
        if (c.amount) expected.push_back(QStringLiteral("Names an amount"));
        if (c.date) expected.push_back(QStringLiteral("Names a date"));
        EXPECT_EQ(LookFirst::reasons(loop, q(c.text), model), expected) << c.text;
        loop.draft = q(c.text);
        EXPECT_EQ(LookFirst::reasons(loop, std::nullopt, model), expected) << "draft: " << c.text;
    }
}

// Expected marks are listed by their position in the text, not by kind: "Tuesday at 3pm" precedes
// "$1,200" in the first case, while "$5" precedes "Jan 5" in the last.
TEST(LookFirst, MarksCoverWholeAmountsAndJoinDatesAcrossCommaOrAt) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    const std::pair<const char*, TextList> cases[] = {
        {"let's meet Tuesday at 3pm for $1,200", texts({"Tuesday at 3pm", "$1,200"})},
        {"Friday, 3pm works", texts({"Friday, 3pm"})},
        {"Friday, at 3pm works", texts({"Friday, at 3pm"})},
        {"Friday and 3pm", texts({"Friday", "3pm"})},
        {"a $2.5m budget", texts({"$2.5m"})},
        {"5K per seat", texts({"5K per seat"})},
        {"billed per seat, from \u0663pm", texts({"per seat", "\u0663pm"})},
        {"$5 Jan 5", texts({"$5", "Jan 5"})}, // amount and date marks are never merged together
    };
    for (const auto& [text, expected] : cases) {
        Loop loop = mailReply();
        loop.draft = q(text);
        // With std::nullopt the marks index into the draft, so they can be cut from the same
        // string below.
        const auto check = LookFirst::check(loop, std::nullopt, model);
        EXPECT_EQ(marked(check.marks, q(text)), expected) << text;
        // Amounts and dates alone must not fill these two: the reply goes to Ann's usual address
        // and nothing speaks of payment details or Bcc.
        EXPECT_FALSE(check.goesTo) << text;
        EXPECT_FALSE(check.note) << text;
    }
}

TEST(LookFirst, MergeRanges) {
    // The double space after "at" is deliberate. The gap between Tue and Wed is the five
    // characters [8,13), and it must still count as a joining "at".
    const QString text = q("Mon, Tue at  Wed and Thu");
    // Mon [0,3) Tue [5,8) Wed [13,16) Thu [21,24)
    struct Case {
        const char* what;
        std::vector<TextRange> in, out;
    };
    // The ranges may arrive unsorted. In the joining case they are taken as 0, 5, 13: the gap
    // [3,5) is a comma and a space, [8,13) is "at" with spaces, so one range [0,16) remains. In
    // the overlap case the second range ends at 4, and taking its end blindly would shrink the
    // result from 8. In the last case the gap [2,3) is the letter "n", which joins nothing.
    const Case cases[] = {
        {"empty", {}, {}},
        {"joined across comma and at", {{13, 16}, {0, 3}, {5, 8}}, {{0, 16}}},
        {"and keeps them apart", {{13, 16}, {21, 24}}, {{13, 16}, {21, 24}}},
        {"overlap keeps the later end", {{0, 8}, {2, 4}}, {{0, 8}}},
        {"touching", {{0, 3}, {3, 5}}, {{0, 5}}},
        {"gap without space", {{0, 2}, {3, 5}}, {{0, 2}, {3, 5}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LookFirst::mergeRanges(c.in, text), c.out) << c.what;
}

// The final "and" has no comma before it, and an empty list gives an empty phrase, so a caller
// that adds "To " in front must deal with that case itself.
TEST(LookFirst, ListPhrase) {
    EXPECT_EQ(listPhrase({}), QString());
    EXPECT_EQ(listPhrase(texts({"A"})), q("A"));
    EXPECT_EQ(listPhrase(texts({"A", "B"})), q("A and B"));
    EXPECT_EQ(listPhrase(texts({"A", "B", "C", "D"})), q("A, B, C and D"));
}

// Covers the size limits without building any mail: the Recipients values are written by hand as
// count, mailing list flag, people and shared addresses.
TEST(LookFirst, GoesToReasonsAndRecipientPhrase) {
    struct Case {
        const char* what;
        Recipients r;
        TextList reasons;
    };
    // Up to four recipients give no reason of their own, five and six are named, and from seven on
    // only the number is given. A mailing list gets its own reason unless everyone is named: with
    // five recipients, four people plus l@x account for all of them and the list appears as a
    // shared address, while with nine the list and the count are two reasons.
    const Case cases[] = {
        {"list and three people",
         {4, true, texts({"A", "B", "C"}), texts({"l@x"})},
         texts({"Goes to a mailing list"})},
        {"four people", {4, false, texts({"A", "B", "C", "D"}), {}}, {}},
        {"five with two shared",
         {5, false, texts({"A", "B", "C"}), texts({"d@x", "e@x"})},
         texts({"Goes to A, B and C, and the shared addresses d@x and e@x"})},
        {"five with one shared and a list",
         {5, true, texts({"A", "B", "C", "D"}), texts({"l@x"})},
         texts({"Goes to A, B, C and D, and the shared address l@x"})},
        {"six people",
         {6, false, texts({"A", "B", "C", "D", "E", "F"}), {}},
         texts({"Goes to A, B, C, D, E and F"})},
        {"five shared only",
         {5, false, {}, texts({"a@x", "b@x", "c@x", "d@x", "e@x"})},
         texts({"Goes to the shared addresses a@x, b@x, c@x, d@x and e@x"})},
        {"seven", {7, false, {}, {}}, texts({"Goes to 7 people"})},
        {"nine with a list", {9, true, {}, {}}, texts({"Goes to a mailing list", "Goes to 9 people"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LookFirst::goesToReasons(c.r), c.reasons) << c.what;

    // Having all seven names is not enough, since the limit is on the count.
    EXPECT_FALSE(LookFirst::recipientPhrase({7, false, texts({"A", "B", "C", "D", "E", "F", "G"}), {}}));
    // Two names for five recipients would hide three of them, so there is no phrase at all.
    EXPECT_FALSE(LookFirst::recipientPhrase({5, false, texts({"A", "B"}), {}})); // not everyone named
}

// Gives the recipient tests one model each and a reply whose recipients they choose. Tests that
// need a display name or one of the user's own addresses write it into the model before asking.
class LookFirstRecipients : public ::testing::Test {
  protected:
    // Ann writes; the reply carries the given To and Cc.
    Loop reply(std::vector<EmailAddress> to, std::vector<EmailAddress> cc = {}) {
        // Ann's reply address is a recipient too, so the expected count is one more than the To
        // and Cc entries, less any that are the user's own or dropped.
        Loop loop = mailReply();
        loop.gmail->alsoTo = std::move(to);
        loop.gmail->cc = std::move(cc);
        // The list is known for every reply built here, but it matters only when its address is
        // also in To or Cc. The test with six recipients leaves it out and expects no mailing list
        // reason.
        loop.gmail->mailingLists = texts({"dev@lists.acme.com"});
        return loop;
    }
    // Must stay declared before model: members are initialised in declaration order, and the
    // reference binds to the object held here.
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

TEST_F(LookFirstRecipients, MailingListAndThreePeople) {
    const Loop loop = reply({addr("bob@acme.com", "Bob Jones"), addr("dev@lists.acme.com")},
                            {addr("carol.white@acme.com")});
    const auto r = LookFirst::recipients(loop, model);
    // Ann, Bob, Carol and the list address make four. The list counts as a recipient but is kept
    // among the shared addresses, not the people.
    EXPECT_EQ(r.count, 4);
    EXPECT_TRUE(r.toMailingList);
    // The three names come by different routes: Ann from the counterpart, Bob from the first word
    // of the name given with his address, and Carol from carol.white in the address alone.
    EXPECT_EQ(r.people, texts({"Ann", "Bob", "Carol"}));
    EXPECT_EQ(r.sharedAddresses, texts({"dev@lists.acme.com"}));
    EXPECT_EQ(LookFirst::reasons(loop, std::nullopt, model), texts({"Goes to a mailing list"}));
    // With only four recipients the people are not listed, so the note names just the list, using
    // the part of its address before the "@".
    EXPECT_EQ(LookFirst::check(loop, std::nullopt, model).note, q("To the dev list"));
}

TEST_F(LookFirstRecipients, FourPeopleAndTwoSharedAddressesAreNamedInOneReason) {
    // Dan's address comes without a name, so "Daniel" in the expected phrase can only come from
    // this entry.
    knownDisplayNames(model) = {{q("dan@acme.com"), q("Daniel")}};
    const Loop loop = reply({addr("bob@acme.com", "Bob"), addr("x9@acme.com"), addr("Info@Acme.com")},
                            {addr("dan@acme.com"), addr("support@acme.com")});
    const auto reasons = LookFirst::reasons(loop, std::nullopt, model);
    const QString phrase = q("Ann, Bob, x9@acme.com and Daniel, and the shared addresses Info@Acme.com and "
                             "support@acme.com");
    EXPECT_EQ(reasons, TextList{q("Goes to ") + phrase});
    EXPECT_EQ(LookFirst::check(loop, std::nullopt, model).note, q("To ") + phrase);
}

TEST_F(LookFirstRecipients, MailingListAmongNineRecipients) {
    const Loop loop =
        reply({addr("b@acme.com"), addr("c@acme.com"), addr("d@acme.com"), addr("dev@lists.acme.com")},
              {addr("e@acme.com"), addr("f@acme.com"), addr("g@acme.com"), addr("h@acme.com")});
    // Ann, seven other people and the list make nine, so "9 people" includes the list address even
    // though the list also has a reason of its own.
    EXPECT_EQ(LookFirst::reasons(loop, std::nullopt, model),
              texts({"Goes to a mailing list", "Goes to 9 people"}));
    EXPECT_EQ(LookFirst::check(loop, std::nullopt, model).note, q("To 9 people and the dev list"));
}

TEST_F(LookFirstRecipients, OwnAndTakenOffAddressesDoNotCount) {
    // Written in a different letter case from the To entry below, so the match must ignore case.
    connectedAddresses(model) = texts({"Me@Acme.com"});
    Loop loop = reply({addr("me@acme.com"), addr("b@acme.com"), addr("c@acme.com"), addr("d@acme.com")},
                      {addr("e@acme.com"), addr("f@acme.com")});
    // Seven addresses are involved, Ann's plus six, and the user's own is taken away, which leaves
    // six.
    EXPECT_EQ(LookFirst::recipients(loop, model).count, 6);
    loop.droppedRecipients = texts({"f@acme.com"});
    EXPECT_EQ(LookFirst::recipients(loop, model).count, 5);
    loop.droppedRecipients = texts({"e@acme.com", "f@acme.com"});
    EXPECT_EQ(LookFirst::recipients(loop, model).count, 4);
    // Dropping two of the six leaves four, which is below the point where recipients are named.
    EXPECT_EQ(LookFirst::recipientReasons(loop, model), TextList{});
}

TEST_F(LookFirstRecipients, BlankReplyToCountsAsNoReply) {
    Loop loop = reply({addr("b@acme.com"), addr("c@acme.com"), addr("d@acme.com"), addr("e@acme.com"),
                       addr("f@acme.com"), addr("g@acme.com"), addr("dev@lists.acme.com")});
    // Two spaces must be treated like a missing reply address. Otherwise Ann and the seven To
    // entries would make eight recipients and raise both the list reason and the count reason.
    loop.gmail->replyTo = QStringLiteral("  ");
    const auto r = LookFirst::recipients(loop, model);
    EXPECT_EQ(r.count, 1);
    EXPECT_FALSE(r.toMailingList);
    EXPECT_TRUE(r.people.empty());
    EXPECT_EQ(LookFirst::reasons(loop, std::nullopt, model), TextList{});
}

TEST(LookFirst, BccReason) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    struct Case {
        const char* what;
        std::optional<bool> bccSender;
        std::optional<QString> draft;
        std::vector<EmailAddress> alsoTo;
        TextList expected;
    };
    const TextList says = texts({"Says Bcc, but Ann is on To"});
    // Choosing Bcc settles the warning only if someone else remains on To: the same draft and
    // choice warn with nobody in alsoTo and stay quiet once Bob is there. With no choice recorded
    // there is no warning either. The word is matched in any letter case, but only as a whole
    // word.
    const Case cases[] = {
        {"no Bcc choice", std::nullopt, q("moving you to bcc"), {}, {}},
        {"sender kept on To", false, q("Moving you to BCC"), {}, says},
        {"Bcc chosen but nobody else to write to", true, q("moving you to bcc"), {}, says},
        {"an introduction", true, q("moving you to bcc"), {addr("bob@x.org")}, {}},
        {"not the word", false, q("bccing you"), {}, {}},
        {"no draft", false, std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        Loop loop = mailReply();
        loop.bccSender = c.bccSender;
        loop.draft = c.draft;
        loop.gmail->alsoTo = c.alsoTo;
        EXPECT_EQ(LookFirst::bccReasons(loop, model), c.expected) << c.what;
        // One or two recipients add no reason of their own, so the combined list must equal the
        // Bcc result alone.
        EXPECT_EQ(LookFirst::recipientReasons(loop, model), c.expected) << c.what;
    }
}

TEST(LookFirst, CommandReasons) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // A command gets at most one reason, even when several would fit: "git push && npm install" is
    // reported as a push and not as network use, and a forced push stays a push. A null reason
    // means that nothing is expected, as for rmdir, which must not be taken for rm.
    const std::pair<const char*, const char*> cases[] = {
        {"git push && npm install", "Pushes or deploys"},
        {"git push --force origin main", "Pushes or deploys"},
        {"gh pr comment 12 --body 'done'", "Sends a message as you"},
        {"gh pr merge 12", "Sends a message as you"}, // merging posts as the user too
        {"gh release create v1", "Sends a message as you"},
        {"vercel --prod", "Pushes or deploys"},
        {"rm -rf build", "Deletes or overwrites"},
        {"git reset --hard HEAD~1", "Deletes or overwrites"},
        {"psql -c 'DROP TABLE users'", "Deletes or overwrites"},
        {"npx prisma migrate dev", "Changes a database"},
        {"curl https://example.com", "Reaches the network"},
        {"npm i lodash", "Reaches the network"},
        {"pip3 install requests", "Reaches the network"},
        {"git pull", "Reaches the network"},
        {"ls -la", nullptr},
        {"rmdir empty", nullptr},
    };
    for (const auto& [command, reason] : cases) {
        const TextList expected = reason ? TextList{q(reason)} : TextList{};
        EXPECT_EQ(LookFirst::reasons(toolApproval("Bash", q(command)), std::nullopt, model), expected)
            << command;
    }

    // Only an exact "Bash" tool with a command is looked at, and only for approvals.
    EXPECT_EQ(LookFirst::reasons(toolApproval("bash", q("git push")), std::nullopt, model), TextList{});
    EXPECT_EQ(LookFirst::reasons(toolApproval("Shell", q("git push")), std::nullopt, model), TextList{});
    EXPECT_EQ(LookFirst::reasons(toolApproval("Bash", std::nullopt), std::nullopt, model), TextList{});
    Loop question = toolApproval("Bash", q("git push"));
    question.kind = Loop::Kind::question;
    EXPECT_EQ(LookFirst::reasons(question, std::nullopt, model), TextList{});
    // The approval's check lights up nothing.
    const auto check = LookFirst::check(toolApproval("Bash", q("git push")), std::nullopt, model);
    EXPECT_TRUE(check.marks.empty());
    // A reason exists for this command, yet it must not leak into the note.
    EXPECT_FALSE(check.note);
}

// A command's reason is kept by its text: a card whose command changes, or a
// line read again from the same buffer after it was rewritten, is judged for
// what it says now, and going back gives back the first reason.
TEST(LookFirst, AKeptCommandReasonFollowsTheCommand) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // The third step repeats the first after a harmless command, so both a stale "none" and a lost
    // reason would show.
    const std::pair<const char*, const char*> steps[] = {
        {"gh pr comment 12 --body 'done'", "Sends a message as you"},
        {"gh pr view 12", nullptr},
        {"gh pr comment 12 --body 'done'", "Sends a message as you"},
        {"git push", "Pushes or deploys"},
        {"git status", nullptr},
    };
    Loop card = toolApproval("Bash", q(steps[0].first));
    QString buffer;
    for (const auto& [command, reason] : steps) {
        const TextList expected = reason ? TextList{q(reason)} : TextList{};
        card.agent->detail = q(command);
        EXPECT_EQ(LookFirst::reasons(card, std::nullopt, model), expected) << command;
        // Rewriting the same string in place can let it keep its storage, so a result remembered
        // by address instead of content would come back wrong here. Assigning a new string would
        // not test that.
        buffer.replace(0, buffer.size(), q(command));
        EXPECT_EQ(LookFirst::commandReason(buffer), reason ? std::optional<QString>(q(reason)) : std::nullopt)
            << command;
    }
}

TEST(LookFirst, AgentDraftKeepsItsReasonsButChecksNothing) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    Loop loop = mailReply("billing@evil.example");
    loop.draft = QStringLiteral("That's $500 on Friday");
    AgentDraft draft;
    draft.text = *loop.draft;
    // The draft and the agent draft hold the same text, so the empty check below comes from the
    // agent draft being present, not from different words. The first test shows that the same
    // reply address does fill goesTo without one.
    loop.agentDraft = draft;
    EXPECT_EQ(LookFirst::reasons(loop, std::nullopt, model),
              texts({"Goes to a different address", "Names an amount", "Names a date"}));
    const auto check = LookFirst::check(loop, std::nullopt, model);
    EXPECT_TRUE(check.marks.empty());
    EXPECT_FALSE(check.goesTo);
    EXPECT_FALSE(check.note);
}

// One list is named by the part before the "@". If that part is empty, as in "@", the general
// wording is used, and two or more lists are only counted.
TEST(LookFirst, MailingListLabel) {
    EXPECT_EQ(LookFirst::mailingListLabel({}), q("a mailing list"));
    EXPECT_EQ(LookFirst::mailingListLabel(texts({"dev@lists.acme.com"})), q("the dev list"));
    EXPECT_EQ(LookFirst::mailingListLabel(texts({"@"})), q("a mailing list"));
    EXPECT_EQ(LookFirst::mailingListLabel(texts({"a@x", "b@x"})), q("2 mailing lists"));
}

TEST(LookFirst, RegexRanges) {
    // "a*" also matches the empty string at places in "baab" where there is no "a". Those empty
    // matches are dropped, leaving [1,3).
    EXPECT_EQ(LookFirst::regexRanges(q("a*"), q("baab"), false), (std::vector<TextRange>{{1, 3}}));
    // The last argument turns on matching in any letter case. The second match starts inside
    // "xab", so no word boundary is implied.
    EXPECT_EQ(LookFirst::regexRanges(q("AB"), q("ab xab"), true), (std::vector<TextRange>{{0, 2}, {4, 6}}));
    // A pattern that does not compile gives no ranges, even though the text contains the same
    // characters.
    EXPECT_TRUE(LookFirst::regexRanges(q("(unclosed"), q("(unclosed"), false).empty());
}

TEST(BroadcastNote, OnlyForThreadRepliesAlsoPostedInTheChannel) {
    struct Case {
        const char* what;
        bool thread;
        std::optional<bool> broadcast;
        std::optional<qint64> members;
        std::optional<QString> expected;
    };
    // The note needs both a thread and a broadcast, and an unset broadcast counts as no. The
    // member count only picks the wording, and 1200 is printed without a separator.
    const Case cases[] = {
        {"members unknown", true, true, std::nullopt, q("Notifies everyone in #general")},
        {"members known", true, true, 1200, q("Notifies all 1200 in #general")},
        {"not posted in the channel", true, std::nullopt, 5, std::nullopt},
        {"not in a thread", false, true, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        Loop loop;
        loop.kind = Loop::Kind::question;
        SlackRef slack;
        slack.place = QStringLiteral("#general");
        if (c.thread) slack.replyThread = QStringLiteral("1.0");
        slack.broadcast = c.broadcast;
        slack.members = c.members;
        loop.slack = slack;
        EXPECT_EQ(broadcastNote(loop), c.expected) << c.what;
    }
    // A loop with no Slack part at all must be handled too.
    EXPECT_EQ(broadcastNote(Loop{}), std::nullopt);
}

TEST(RecipientName, NamesFromTheNameThenTheBookThenTheAddress) {
    // Eve's entry maps her address to itself, as a book may do when no name is known, and such an
    // entry must not be shown as a name.
    const TextMap<QString> book{{q("dan@acme.com"), q("Danny")}, {q("eve@acme.com"), q("eve@acme.com")}};
    const std::set<QString> skip{q("me@acme.com")};
    struct Case {
        std::optional<QString> name;
        const char* address;
        std::optional<QString> expected;
    };
    // The sources are tried in order and the user's own address is refused first, even with a good
    // name. For eve.adams the book has no entry and the address gives "Eve Adams", cut to "Eve". A
    // guess needs at least two plausible words, so a lone word, a single-letter initial, a digit
    // or a shared-mailbox word such as "info" gives none.
    const Case cases[] = {
        {q("Ann Smith"), "ann@acme.com", q("Ann")},
        {q("Ann Smith"), "ME@acme.com", std::nullopt},   // the user's own address
        {q("DAN@ACME.COM"), "dan@acme.com", q("Danny")}, // the name is the address again
        {q("x@y"), "dan@acme.com", q("Danny")},          // a name with "@" is no name
        {std::nullopt, "eve.adams@acme.com", q("Eve")},  // guessed from the address
        {std::nullopt, "eve@acme.com", std::nullopt},    // the book's entry is an address
        {std::nullopt, "JaneDoe@acme.com", q("Jane")},
        {std::nullopt, "info.desk@acme.com", std::nullopt},
        {std::nullopt, "f.last@acme.com", std::nullopt},
        {std::nullopt, "first.last2@acme.com", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recipientName(c.name, q(c.address), skip, book), c.expected) << c.address;

    // Returns the full name, split at dots, hyphens or inner capitals and with each word's case
    // put right. Cutting it to the first name is left to recipientName.
    EXPECT_EQ(nameFromAddress(q("jean-luc.PICARD@x")), q("Jean Luc Picard"));
    EXPECT_EQ(nameFromAddress(q("FirstLast@x")), q("First Last"));
    EXPECT_EQ(nameFromAddress(q("flast@x")), std::nullopt);
    EXPECT_EQ(nameFromAddress(q("no-reply@x")), std::nullopt);
}

TEST(AppModelAgentRelays, OpenWhileUnsettledAndUnderSixMinutesOld) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // The clock is set by hand, in seconds, so the age limit can be tested to the second.
    coreState(model).exactNow = Timestamp{10000};
    EXPECT_FALSE(hasOpenAgentRelay(model));
    AgentRelay relay;
    relay.channel = QStringLiteral("D1");
    // Exactly 360 seconds old is already too old, while 359 is still open.
    relay.askedAt = Timestamp{10000 - 360};
    coreState(model).agentRelays[q("a")] = relay;
    EXPECT_FALSE(hasOpenAgentRelay(model));
    relay.askedAt = Timestamp{10000 - 359};
    relay.settled = QStringLiteral("answered");
    coreState(model).agentRelays[q("b")] = relay;
    EXPECT_FALSE(hasOpenAgentRelay(model));
    // Relays "a" and "b" stay in the map, one too old and one settled, so the result turns true
    // only because of "c", which has the same age as "b" but is not settled.
    relay.settled.reset();
    coreState(model).agentRelays[q("c")] = relay;
    EXPECT_TRUE(hasOpenAgentRelay(model));
}

} // namespace
} // namespace brx
