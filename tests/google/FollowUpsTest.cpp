/*
 * Pins down when a sent message still waits for an answer and how the reminder for it is worded.
 * The first tests take the text rules one at a time: does a text ask something, is an address
 * automated, is mail bulk, do many cards share one wording. The Thread builder then assembles
 * whole conversations and runs them through findCandidate, where those rules meet the time limits,
 * the recipient list and the handling of automatic replies. The last test covers the
 * automatic-mail checks on the messages themselves.
 */
#include "google/FollowUps.h"

#include "foundation/Text.h"
#include "model/Loop.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// Asking does not depend on a question mark: a request such as "Could you send the deck by
// Friday." counts, while polite closings such as "Let me know if you have any questions!" do not.
// "No need to reply" wins even over a real question later in the same text.
TEST(FollowUps, ExpectsReply) {
    struct Case {
        const char* text;
        bool expects;
    } cases[] = {
        {"Could you send the deck by Friday.", true},
        {"Thanks for the call. Let me know if you have any questions!", false},
        {"Thanks! Happy to answer any questions about it.", false},
        {"Feel free to reach out whenever.", false},
        {"Here is the file. Does Tuesday work?", true},
        {"Let me know if there is anything else.", false},
        {"Let me know which one you prefer.", true},
        {"FYI, no need to reply. Did you see it?", false},
        {"Nothing needed from you \u2014 all done.", false},
        {"I\u2019d love your thoughts: WHAT YOU THINK matters", true},
        {"Here are the notes from today.", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FollowUps::expectsReply(q(c.text)), c.expects) << c.text;
}

// Elapsed seconds are divided by 86400 and rounded down, then raised to two if lower. One day
// reads as 2, 2.99 days stay at 2, and 14.5 days give 14.
TEST(FollowUps, AskedLineCountsWholeDaysAndNeverFewerThanTwo) {
    const Timestamp sent{1000000};
    EXPECT_EQ(FollowUps::askedLine(sent, sent + 86400), q("You asked 2 days ago · no reply yet"));
    EXPECT_EQ(FollowUps::askedLine(sent, sent + 2.99 * 86400), q("You asked 2 days ago · no reply yet"));
    EXPECT_EQ(FollowUps::askedLine(sent, sent + 3 * 86400), q("You asked 3 days ago · no reply yet"));
    EXPECT_EQ(FollowUps::askedLine(sent, sent + 14.5 * 86400), q("You asked 14 days ago · no reply yet"));
}

TEST(FollowUps, BumpDraftGreetsPeopleByFirstNameOnly) {
    const QString body = q("Just bumping this in case it got buried. Any update when you get a chance?");
    // The signing name is trimmed, so " Mo \n" ends the draft as "Mo".
    EXPECT_EQ(FollowUps::bumpDraft(q("Dana Reyes"), q("dana@x.com"), q(" Mo \n")),
              q("Hi Dana,\n\n") + body + q("\n\nThanks,\nMo"));
    // A company name gets "Hi there" rather than "Hi Acme", and without a signing name the draft
    // closes with "Thanks!" instead of an empty line after "Thanks,".
    EXPECT_EQ(FollowUps::bumpDraft(q("Acme Labs"), q("hello@acme.com"), {}),
              q("Hi there,\n\n") + body + q("\n\nThanks!"));
    EXPECT_TRUE(FollowUps::bumpDraft(q("Sales"), q("sales@acme.com"), {}).startsWith(q("Hi there,\n")));
    // Here the display name is merely the address again, so it gives no first name to greet.
    EXPECT_TRUE(FollowUps::bumpDraft(q("dana@x.com"), q("dana@x.com"), {}).startsWith(q("Hi there,\n")));
}

TEST(FollowUps, OrganisationsAutomatedAddressesAndBulkMail) {
    EXPECT_TRUE(FollowUps::looksLikeOrganization(q("Acme Inc."), q("a@acme.com")));
    EXPECT_TRUE(FollowUps::looksLikeOrganization(q("Smith & Co."), q("a@s.com")));
    EXPECT_TRUE(FollowUps::looksLikeOrganization(q("Acme Support (Tickets)"), q("a@acme.com")));
    EXPECT_TRUE(FollowUps::looksLikeOrganization(q("Billing"), q("billing@acme.com")));
    // A name equal to the local part is not enough to make an organisation: "Billing" is one,
    // "Dana" is not.
    EXPECT_FALSE(FollowUps::looksLikeOrganization(q("Dana"), q("dana@acme.com")));
    // The name outweighs the address: a person writing from info@ remains a person.
    EXPECT_FALSE(FollowUps::looksLikeOrganization(q("Dana Reyes"), q("info@acme.com")));

    EXPECT_TRUE(FollowUps::isAutomatedAddress(q("no-reply@x.com")));
    EXPECT_TRUE(FollowUps::isAutomatedAddress(q("GitHub-Notifications@x.com")));
    EXPECT_TRUE(FollowUps::isAutomatedAddress(q("MAILER-DAEMON@x.com")));
    // The automated word has to be in the local part; a person's mailbox on a domain called
    // notifications still counts as a person.
    EXPECT_FALSE(FollowUps::isAutomatedAddress(q("dana@notifications.x.com")));

    EmailMessage m;
    m.body = q("Hello there");
    EXPECT_FALSE(FollowUps::looksBulk(m));
    // An auto-submitted value of "no", in any case, states that a person sent the mail, so the
    // header's presence alone must not mark it as bulk.
    m.headers[q("auto-submitted")] = q("No");
    EXPECT_FALSE(FollowUps::looksBulk(m));
    m.headers[q("precedence")] = q("Bulk");
    EXPECT_TRUE(FollowUps::looksBulk(m));
    // With headers and body emptied, the snippet is the one thing left to judge by. Its curly
    // apostrophe must match as well.
    m.headers.clear();
    m.body.clear();
    m.snippet = q("You\u2019re receiving this because you signed up");
    EXPECT_TRUE(FollowUps::looksBulk(m));
}

TEST(FollowUps, OpeningsShortTextsAndCodes) {
    EXPECT_TRUE(FollowUps::startsWithAny(q("  Invoice #12"), {q("INVOICE")}));
    // Leading spaces are skipped in the text but not in the opening looked for, so " invoice"
    // cannot match "Invoice".
    EXPECT_FALSE(FollowUps::startsWithAny(q("Invoice"), {q(" invoice")}));
    EXPECT_FALSE(FollowUps::startsWithAny(q("Invoice"), {}));

    EXPECT_TRUE(FollowUps::shortOrAsks(q("sounds good - thanks !")));
    // Eight words without a question are neither short nor asking; the next text has eight words
    // too and passes by its question mark.
    EXPECT_FALSE(FollowUps::shortOrAsks(q("I will send the draft over tomorrow morning.")));
    EXPECT_TRUE(FollowUps::shortOrAsks(q("I will send the draft over tomorrow, ok?")));

    EXPECT_EQ(FollowUps::sharedOpening(q("Quick question"), {q("Quick question")}), std::nullopt);
    // Both texts begin with "quick question" and then part ways. Two shared words are too few for
    // an opening.
    EXPECT_EQ(FollowUps::sharedOpening(q("Quick question about lunch"), {q("quick question for you")}),
              std::nullopt);
    // Words are compared whole and without regard to case. The first other text has "shipped!"
    // where this one has "shipped", so the run common to both others ends after three words. The
    // result keeps this text's capitals, with its double space reduced to one.
    EXPECT_EQ(FollowUps::sharedOpening(q(" Your order  has shipped today"),
                                       {q("your order has shipped!"), q("YOUR ORDER HAS SHIPPED TODAY ok")}),
              q("Your order has"));

    // A code mixes capitals and digits. Left out here are letters alone, a single letter before
    // digits, a hyphenated form, lower case and the three characters of "AB1".
    EXPECT_EQ(FollowUps::codeTokens(q("Order AB12CD34, ref XY1234567 and ABCDEF, X123456, AB-123456 ab12cd34 AB1")),
              (QStringList{q("AB12CD34"), q("XY1234567")}));
}

TEST(FollowUps, NormalisedWordingDropsSalutationNameAndCodes) {
    // The flag in the second field tells whether something personal was removed. No name is passed
    // here, yet the salutation and the code still go, so it is true.
    EXPECT_EQ(FollowUps::normalisedWording(q("Dana, your order AB12CD34 shipped"), {}),
              (FollowUps::Wording{q("your order shipped"), true}));
    // Besides dropping the name with its colon, this lowers the case and turns the curly
    // apostrophe straight, so that typographic variants compare equal.
    EXPECT_EQ(FollowUps::normalisedWording(q("Reminder for Dana: it\u2019s due"), q("Dana")),
              (FollowUps::Wording{q("reminder for it's due"), true}));
    EXPECT_EQ(FollowUps::normalisedWording(q("Your invoice is ready"), q("Dana")),
              (FollowUps::Wording{q("your invoice is ready"), false}));
}

// The address is built from the person's name, so cards for different people also differ by
// address, which counting people relies on.
Loop followUpCard(const QString& id, const QString& title, const QString& person) {
    Loop l;
    l.id = id;
    l.title = title;
    l.counterpart = person;
    l.counterpartEmail = lowercased(person) + q("@x.com");
    return l;
}

TEST(FollowUps, SameWordingIDsNeedsManyPeople) {
    const QStringList people{q("Ann"), q("Bo"), q("Cy"), q("Di"), q("Ed")};
    std::vector<Loop> cards;
    for (int i = 0; i < 4; ++i)
        cards.push_back(followUpCard(q("w%1").arg(i), q("Your invoice is ready"), people[i]));
    // Wording with nothing personal in it may match by chance, so four people are not enough; the
    // fifth makes the whole group count.
    EXPECT_TRUE(FollowUps::sameWordingIDs(cards).empty());
    cards.push_back(followUpCard(q("w4"), q("Your invoice is ready"), people[4]));
    EXPECT_EQ(FollowUps::sameWordingIDs(cards).size(), 5u);

    // These titles become "we miss you" once the name is dropped. Wording that was filled in per
    // person is stronger evidence, so three people are enough here, and two are not.
    std::vector<Loop> personal;
    for (int i = 0; i < 3; ++i)
        personal.push_back(followUpCard(q("p%1").arg(i), people[i] + q(", we miss you"), people[i]));
    EXPECT_EQ(FollowUps::sameWordingIDs(personal), (TextSet{q("p0"), q("p1"), q("p2")}));
    personal.pop_back();
    EXPECT_TRUE(FollowUps::sameWordingIDs(personal).empty());

    // Without the code these titles have nothing in common ("ticket opened", "about", "closed"),
    // so it must be the shared ZX9001 that groups them.
    std::vector<Loop> coded{followUpCard(q("c0"), q("Ticket ZX9001 opened"), people[0]),
                            followUpCard(q("c1"), q("About ZX9001"), people[1]),
                            followUpCard(q("c2"), q("ZX9001 closed"), people[2])};
    EXPECT_EQ(FollowUps::sameWordingIDs(coded).size(), 3u);
}

TEST(FollowUps, SplitAtNameDelimiters) {
    // The second argument limits the number of splits, with -1 for no limit, and the third drops
    // empty pieces. A closing bracket is no delimiter, so it stays in "Acme) ", and the pieces are
    // not trimmed.
    EXPECT_EQ(splitAtNameDelimiters(q("Dana (Acme) | Sales · EU"), -1, false),
              (QStringList{q("Dana "), q("Acme) "), q(" Sales "), q(" EU")}));
    // After the one allowed split the rest is returned as it stands, including the delimiter it
    // starts with.
    EXPECT_EQ(splitAtNameDelimiters(q("a||b|c"), 1, true), (QStringList{q("a"), q("|b|c")}));
    EXPECT_EQ(splitAtNameDelimiters(q("|a||b"), -1, true), (QStringList{q("a"), q("b")}));
}

// A thread of the account me@x.com (alias alias@x.com) about one question.
struct Thread {
    // Message times and the "now" passed to candidate() are both offsets in seconds from this
    // moment, so a case reads as plain elapsed time.
    static constexpr Timestamp kStart{800000000};
    std::vector<EmailMessage> messages;

    static EmailAddress address(const char* text) {
        const QString s = q(text);
        const qsizetype lt = s.indexOf(u'<');
        if (lt < 0) return EmailAddress{{}, s};
        return EmailAddress{s.left(lt).trimmed(), s.mid(lt + 1).chopped(1)};
    }
    static std::vector<EmailAddress> addresses(std::initializer_list<const char*> list) {
        std::vector<EmailAddress> all;
        for (const char* a : list)
            all.push_back(address(a));
        return all;
    }
    Thread& add(const char* from, double at, const char* body, std::initializer_list<const char*> to = {},
                std::initializer_list<const char*> cc = {}, HeaderMap headers = {}, const char* subject = "Budget") {
        EmailMessage m;
        // Ids follow the order of adding, starting at "1"; the tests use them to tell which
        // message was picked.
        m.id = QString::number(messages.size() + 1);
        m.from = address(from);
        m.date = kStart + at;
        m.body = q(body);
        m.to = addresses(to);
        m.cc = addresses(cc);
        m.headers = std::move(headers);
        m.subject = q(subject);
        messages.push_back(std::move(m));
        // Returning the thread itself lets a test chain several messages in reading order.
        return *this;
    }
    // The user's question to Dana at time 0.
    static Thread question(HeaderMap headers = {}, const char* subject = "Budget") {
        Thread t;
        t.add("me@x.com", 0, "Could you send the numbers?", {"Dana <dana@x.com>"}, {}, std::move(headers), subject);
        return t;
    }
    std::optional<FollowUps::Candidate> candidate(double now, const QStringList& skip = {}) const {
        return FollowUps::findCandidate(messages, q("ME@x.com"), TextSet{q("alias@x.com")}, kStart + now, skip);
    }
};

constexpr double kDay = 86400;

// A question falls due after two days and may be raised for twelve more. Both ends are inclusive:
// 2 * 86400 = 172800 seconds is in and one second less is out; 14 * 86400 = 1209600 is in and one
// second more is out.
TEST(FollowUpCandidates, TimeLimits) {
    struct Case {
        double now;
        bool candidate;
    } cases[] = {
        {2 * kDay, true},
        {2 * kDay - 1, false},
        {14 * kDay, true},     // due 12 days ago
        {14 * kDay + 1, false}, // due more than 12 days ago
    };
    for (const Case& c : cases)
        EXPECT_EQ(Thread::question().candidate(c.now).has_value(), c.candidate) << c.now;
}

TEST(FollowUpCandidates, RecipientsCopiesAndBlindCopies) {
    Thread t;
    // The user's own addresses and the two automated ones drop out, leaving Dana and Eve. From the
    // bcc header just Zoe remains: "bad" is no address, ZOE repeats her, Dana and Eve are already
    // recipients, and the quoted name with a comma must not be cut into a false address.
    t.add("Me <me@x.com>", 0, "Thoughts?", {"Dana <dana@x.com>", "alias@x.com", "ME@X.COM"},
          {"Eve <Eve@y.com>", "notifications@github.com", "noreply@y.com"},
          {{q("bcc"), q(R"(Zoe <zoe@x.com>, bad, me@x.com, ZOE@x.com, "a,b"@x.com, dana@x.com, eve@y.com)")}});
    const auto c = t.candidate(2 * kDay);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->message, t.messages.back());
    EXPECT_EQ(c->recipients, Thread::addresses({"Dana <dana@x.com>", "Eve <Eve@y.com>"}));
    EXPECT_EQ(c->copied, TextList{q("eve@y.com")});
    EXPECT_EQ(c->blindCopied, Thread::addresses({"Zoe <zoe@x.com>"}));

    // Four people are too many; three are not.
    Thread four;
    four.add("me@x.com", 0, "Thoughts?", {"a@y.com", "b@y.com"}, {"c@y.com", "d@y.com"});
    EXPECT_FALSE(four.candidate(2 * kDay));
    // Removing one copy leaves two direct recipients and one copied, so the limit counts To and Cc
    // together.
    four.messages.back().cc.pop_back();
    EXPECT_TRUE(four.candidate(2 * kDay));
    Thread none;
    // Mail that went just to the user's alias has nobody to remind.
    none.add("me@x.com", 0, "Thoughts?", {"alias@x.com"});
    EXPECT_FALSE(none.candidate(2 * kDay));
}

TEST(FollowUpCandidates, WhatTheUserWroteMustAsk) {
    struct Case {
        std::initializer_list<const char*> bodies;
        bool candidate;
    } cases[] = {
        {{"Thanks for the call! Happy to answer any questions."}, false},
        {{"Thanks for the call! Does Friday work for you?"}, true},
        {{"FYI, no need to reply. Any thoughts?"}, false},
        // The user's closing run counts as one text.
        {{"Could you review the draft?", "Attaching the file now."}, true},
    };
    for (const Case& c : cases) {
        Thread t;
        double at = 0;
        for (const char* body : c.bodies)
            t.add("me@x.com", at++, body, {"dana@x.com"});
        // The second message of the last case asks nothing, so the case passes only if the texts
        // of the closing run are judged together.
        EXPECT_EQ(t.candidate(3 * kDay).has_value(), c.candidate) << *c.bodies.begin();
    }
    // A question before someone else's answer is not part of the run.
    Thread answered;
    // Dana's answer cuts the thread, so the closing run is "Great, thanks." alone and the earlier
    // question no longer counts.
    answered.add("me@x.com", 0, "Could you review it?", {"dana@x.com"})
        .add("dana@x.com", 10, "Sure.", {"me@x.com"})
        .add("me@x.com", 20, "Great, thanks.", {"dana@x.com"});
    EXPECT_FALSE(answered.candidate(3 * kDay));
}

TEST(FollowUpCandidates, BulkSkippedAndDelegatedMailIsNeverFollowedUp) {
    // The plain question must qualify first; otherwise the refusals below could pass for an
    // unrelated reason.
    EXPECT_TRUE(Thread::question().candidate(2 * kDay));
    EXPECT_FALSE(Thread::question({{q("list-unsubscribe"), q("<mailto:u@x.com>")}}).candidate(2 * kDay));
    // The skip list is matched against the start of the subject without regard to case; "Receipt"
    // on the next line does not match, so that thread stays.
    EXPECT_FALSE(Thread::question({}, "Invoice 42").candidate(2 * kDay, {q("INVOICE")}));
    EXPECT_TRUE(Thread::question({}, "Invoice 42").candidate(2 * kDay, {q("Receipt")}));
    EXPECT_FALSE(Thread::question({{q("sender"), q("Assistant <pa@x.com>")}}).candidate(2 * kDay));
}

TEST(FollowUpCandidates, AutomaticMailAfterTheQuestionIsSetAside) {
    Thread t = Thread::question();
    t.add("dana@x.com", 60, "I am away until Monday.", {"me@x.com"}, {}, {}, "Out of office: Budget");
    const auto c = t.candidate(2 * kDay);
    ASSERT_TRUE(c);
    // The absence notice is the newest message, yet the user's question is still the one followed
    // up, and the notice is not listed as a reply.
    EXPECT_EQ(c->message.id, q("1"));
    EXPECT_TRUE(c->repliesSince.empty());

    // A real reply now stands between two automatic messages. It has id 3, because the absence
    // notice took 2, and it must be the sole entry in repliesSince while the question remains the
    // message to follow up.
    t.add("dana@x.com", 120, "Numbers next week.", {"me@x.com"})
        .add("mailer-daemon@x.com", 180, "Delivery failed", {"me@x.com"}, {}, {}, "Undeliverable: Budget");
    const auto later = t.candidate(2 * kDay);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->message.id, q("1"));
    ASSERT_EQ(later->repliesSince.size(), 1u);
    EXPECT_EQ(later->repliesSince[0].id, q("3"));

    // With the automatic message set aside nothing is left, so there is neither a candidate nor a
    // due date.
    Thread auto_only;
    auto_only.add("dana@x.com", 0, "Away.", {"me@x.com"}, {}, {}, "Automatic reply: hi");
    EXPECT_FALSE(auto_only.candidate(3 * kDay));
    EXPECT_EQ(FollowUps::dueDate(auto_only.messages, q("me@x.com"), {}), std::nullopt);
}

TEST(AutomaticMail, AutoRepliesBouncesAndTheTrailingRun) {
    const auto message = [](const char* from, const char* subject, HeaderMap headers = {}, const char* body = "") {
        EmailMessage m;
        m.from = EmailAddress{{}, q(from)};
        m.subject = q(subject);
        m.headers = std::move(headers);
        m.body = q(body);
        return m;
    };
    // A telling subject counts even where auto-submitted says "no", and x-autorespond counts by
    // its mere presence, with an empty value. The subject must begin with the phrase, so "Re: out
    // of office" is a person's reply. A delay, or a promise to retry, is not yet a failure, even
    // from a mail system's address.
    struct Case {
        EmailMessage m;
        bool autoReply;
        bool failure;
    } cases[] = {
        {message("a@x.com", "Out of office until Monday", {{q("auto-submitted"), q("no")}}), true, false},
        {message("a@x.com", "Hello", {{q("auto-submitted"), q("auto-replied")}}), true, false},
        {message("a@x.com", "Hello", {{q("x-autorespond"), q("")}}), true, false},
        {message("a@x.com", "Hello", {{q("precedence"), q("list")}}), false, false},
        {message("a@x.com", "Hello", {{q("precedence"), q("Junk")}}), true, false},
        {message("a@x.com", "自动回复: 你好"), true, false},
        {message("a@x.com", "Re: out of office"), false, false},
        {message("MAILER-DAEMON@x.com", "Delivery delayed"), false, false},
        {message("postmaster@x.com", "Anything"), false, true},
        {message("postmaster@x.com", "Anything", {}, "We will retry for 2 days."), false, false},
        {message("a@x.com", "Undeliverable: Budget"), false, true},
        {message("a@x.com", "Mail delivery failed: returning message"), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.m.isAutoReply(), c.autoReply) << test::str(c.m.subject);
        EXPECT_EQ(c.m.isDeliveryFailure(), c.failure) << test::str(c.m.subject);
    }

    // Written by the user, so it must survive the trimming although its subject looks automatic.
    const EmailMessage mine = message("me@x.com", "Auto reply: mine");
    const EmailMessage theirs = message("a@x.com", "Hi");
    const EmailMessage away = message("b@x.com", "Out of office");
    const EmailMessage bounce = message("mailer-daemon@x.com", "failure notice");
    const TextSet own{q("me@x.com")};
    EXPECT_EQ(droppingTrailingAutomatic({theirs, away, bounce}, own), std::vector<EmailMessage>{theirs});
    // Trimming works from the end and stops at the first message that stays. The last absence
    // notice goes, while the one before the user's message is kept.
    EXPECT_EQ(droppingTrailingAutomatic({away, mine, away}, own), (std::vector<EmailMessage>{away, mine}));
    EXPECT_TRUE(droppingTrailingAutomatic({away, bounce}, own).empty());
    EXPECT_TRUE(droppingTrailingAutomatic({}, own).empty());
}

} // namespace
} // namespace brx
