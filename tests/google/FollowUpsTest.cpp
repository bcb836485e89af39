#include "google/FollowUps.h"

#include "foundation/Text.h"
#include "model/Loop.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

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

TEST(FollowUps, AskedLineCountsWholeDaysAndNeverFewerThanTwo) {
    const Timestamp sent{1000000};
    EXPECT_EQ(FollowUps::askedLine(sent, sent + 86400), q("You asked 2 days ago · no reply yet"));
    EXPECT_EQ(FollowUps::askedLine(sent, sent + 2.99 * 86400), q("You asked 2 days ago · no reply yet"));
    EXPECT_EQ(FollowUps::askedLine(sent, sent + 3 * 86400), q("You asked 3 days ago · no reply yet"));
    EXPECT_EQ(FollowUps::askedLine(sent, sent + 14.5 * 86400), q("You asked 14 days ago · no reply yet"));
}

TEST(FollowUps, BumpDraftGreetsPeopleByFirstNameOnly) {
    const QString body = q("Just bumping this in case it got buried. Any update when you get a chance?");
    EXPECT_EQ(FollowUps::bumpDraft(q("Dana Reyes"), q("dana@x.com"), q(" Mo \n")),
              q("Hi Dana,\n\n") + body + q("\n\nThanks,\nMo"));
    EXPECT_EQ(FollowUps::bumpDraft(q("Acme Labs"), q("hello@acme.com"), {}),
              q("Hi there,\n\n") + body + q("\n\nThanks!"));
    EXPECT_TRUE(FollowUps::bumpDraft(q("Sales"), q("sales@acme.com"), {}).startsWith(q("Hi there,\n")));
    EXPECT_TRUE(FollowUps::bumpDraft(q("dana@x.com"), q("dana@x.com"), {}).startsWith(q("Hi there,\n")));
}

TEST(FollowUps, OrganisationsAutomatedAddressesAndBulkMail) {
    EXPECT_TRUE(FollowUps::looksLikeOrganization(q("Acme Inc."), q("a@acme.com")));
    EXPECT_TRUE(FollowUps::looksLikeOrganization(q("Smith & Co."), q("a@s.com")));
    EXPECT_TRUE(FollowUps::looksLikeOrganization(q("Acme Support (Tickets)"), q("a@acme.com")));
    EXPECT_TRUE(FollowUps::looksLikeOrganization(q("Billing"), q("billing@acme.com")));
    EXPECT_FALSE(FollowUps::looksLikeOrganization(q("Dana"), q("dana@acme.com")));
    EXPECT_FALSE(FollowUps::looksLikeOrganization(q("Dana Reyes"), q("info@acme.com")));

    EXPECT_TRUE(FollowUps::isAutomatedAddress(q("no-reply@x.com")));
    EXPECT_TRUE(FollowUps::isAutomatedAddress(q("GitHub-Notifications@x.com")));
    EXPECT_TRUE(FollowUps::isAutomatedAddress(q("MAILER-DAEMON@x.com")));
    EXPECT_FALSE(FollowUps::isAutomatedAddress(q("dana@notifications.x.com")));

    EmailMessage m;
    m.body = q("Hello there");
    EXPECT_FALSE(FollowUps::looksBulk(m));
    m.headers[q("auto-submitted")] = q("No");
    EXPECT_FALSE(FollowUps::looksBulk(m));
    m.headers[q("precedence")] = q("Bulk");
    EXPECT_TRUE(FollowUps::looksBulk(m));
    m.headers.clear();
    m.body.clear();
    m.snippet = q("You\u2019re receiving this because you signed up");
    EXPECT_TRUE(FollowUps::looksBulk(m));
}

TEST(FollowUps, OpeningsShortTextsAndCodes) {
    EXPECT_TRUE(FollowUps::startsWithAny(q("  Invoice #12"), {q("INVOICE")}));
    EXPECT_FALSE(FollowUps::startsWithAny(q("Invoice"), {q(" invoice")}));
    EXPECT_FALSE(FollowUps::startsWithAny(q("Invoice"), {}));

    EXPECT_TRUE(FollowUps::shortOrAsks(q("sounds good - thanks !")));
    EXPECT_FALSE(FollowUps::shortOrAsks(q("I will send the draft over tomorrow morning.")));
    EXPECT_TRUE(FollowUps::shortOrAsks(q("I will send the draft over tomorrow, ok?")));

    EXPECT_EQ(FollowUps::sharedOpening(q("Quick question"), {q("Quick question")}), std::nullopt);
    EXPECT_EQ(FollowUps::sharedOpening(q("Quick question about lunch"), {q("quick question for you")}),
              std::nullopt);
    EXPECT_EQ(FollowUps::sharedOpening(q(" Your order  has shipped today"),
                                       {q("your order has shipped!"), q("YOUR ORDER HAS SHIPPED TODAY ok")}),
              q("Your order has"));

    EXPECT_EQ(FollowUps::codeTokens(q("Order AB12CD34, ref XY1234567 and ABCDEF, X123456, AB-123456 ab12cd34 AB1")),
              (QStringList{q("AB12CD34"), q("XY1234567")}));
}

TEST(FollowUps, NormalisedWordingDropsSalutationNameAndCodes) {
    EXPECT_EQ(FollowUps::normalisedWording(q("Dana, your order AB12CD34 shipped"), {}),
              (FollowUps::Wording{q("your order shipped"), true}));
    EXPECT_EQ(FollowUps::normalisedWording(q("Reminder for Dana: it\u2019s due"), q("Dana")),
              (FollowUps::Wording{q("reminder for it's due"), true}));
    EXPECT_EQ(FollowUps::normalisedWording(q("Your invoice is ready"), q("Dana")),
              (FollowUps::Wording{q("your invoice is ready"), false}));
}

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
    EXPECT_TRUE(FollowUps::sameWordingIDs(cards).empty());
    cards.push_back(followUpCard(q("w4"), q("Your invoice is ready"), people[4]));
    EXPECT_EQ(FollowUps::sameWordingIDs(cards).size(), 5u);

    std::vector<Loop> personal;
    for (int i = 0; i < 3; ++i)
        personal.push_back(followUpCard(q("p%1").arg(i), people[i] + q(", we miss you"), people[i]));
    EXPECT_EQ(FollowUps::sameWordingIDs(personal), (TextSet{q("p0"), q("p1"), q("p2")}));
    personal.pop_back();
    EXPECT_TRUE(FollowUps::sameWordingIDs(personal).empty());

    std::vector<Loop> coded{followUpCard(q("c0"), q("Ticket ZX9001 opened"), people[0]),
                            followUpCard(q("c1"), q("About ZX9001"), people[1]),
                            followUpCard(q("c2"), q("ZX9001 closed"), people[2])};
    EXPECT_EQ(FollowUps::sameWordingIDs(coded).size(), 3u);
}

TEST(FollowUps, SplitAtNameDelimiters) {
    EXPECT_EQ(splitAtNameDelimiters(q("Dana (Acme) | Sales · EU"), -1, false),
              (QStringList{q("Dana "), q("Acme) "), q(" Sales "), q(" EU")}));
    EXPECT_EQ(splitAtNameDelimiters(q("a||b|c"), 1, true), (QStringList{q("a"), q("|b|c")}));
    EXPECT_EQ(splitAtNameDelimiters(q("|a||b"), -1, true), (QStringList{q("a"), q("b")}));
}

} // namespace
} // namespace brx
