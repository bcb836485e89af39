/*
 * Checks who a reply goes to and when it counts as an introduction reply. Tests that need mail
 * start from mailReply, which builds a reply to Ann, and then overwrite its extra To and Cc
 * people, its mailing lists and the addresses taken off. The model contributes just the user's own
 * connected addresses. replyRecipients turns these into To, Cc and the lists reached,
 * replyToAddresses splits a raw Reply-To value, and isIntroReply gives a yes or no for the whole
 * loop.
 */
#include "sending/ReplyRecipients.h"
#include "model/AppModel.h"
#include "model/Loop.h"
#include "triage/IntroReply.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

// The arguments come as email then name, but the braces fill the name first, so the order is
// swapped here.
EmailAddress addr(const char* email, const char* name = "") {
    return {QString::fromUtf8(name), QString::fromUtf8(email)};
}

// Drops the names, so that recipients can be compared with a plain list of addresses in order.
TextList emails(const std::vector<EmailAddress>& list) {
    TextList out;
    for (const auto& a : list)
        out.push_back(a.email);
    return out;
}

TextList texts(std::initializer_list<const char*> items) {
    TextList out;
    for (const char* s : items)
        out.push_back(QString::fromUtf8(s));
    return out;
}

// The extra To and Cc people, the mailing lists and the dropped recipients stay unset, so a test
// sees just what it adds itself.
Loop mailReply(const char* replyTo) {
    Loop loop;
    loop.id = QStringLiteral("gmail:1");
    loop.kind = Loop::Kind::reply;
    loop.counterpart = QStringLiteral("Ann Smith");
    loop.counterpartEmail = QStringLiteral("ann@acme.com");
    GmailRef gmail;
    gmail.threadId = QStringLiteral("t1");
    gmail.messageId = QStringLiteral("m1");
    gmail.replyTo = QString::fromUtf8(replyTo);
    // The tests write through loop.gmail-> without checking it, so it has to be filled here.
    loop.gmail = gmail;
    return loop;
}

TEST(ReplyRecipients, EntryWithoutMailGoesToNobody) {
    AppModel model;
    // No gmail reference is set, so there is nobody to take from it and all three results must
    // come back empty.
    Loop loop;
    loop.kind = Loop::Kind::reply;
    const auto r = replyRecipients(loop, false, model);
    EXPECT_TRUE(r.to.empty());
    EXPECT_TRUE(r.cc.empty());
    EXPECT_TRUE(r.lists.empty());
}

TEST(ReplyRecipients, LeavesOutOwnDroppedAndUnplainAddressesKeepingOrderAndNames) {
    AppModel model;
    model.connectedAddresses = texts({"Me@Acme.com"});
    Loop loop = mailReply("ann@acme.com");
    loop.gmail->alsoTo =
        std::vector{addr("bob@acme.com", "Bob"), addr("ME@acme.com"), addr("Bob <bob2@acme.com>"),
                    addr("Carol@Acme.com", "Carol"), addr("bob@acme.com", "Bob again")};
    loop.gmail->cc = std::vector{addr("dan@acme.com"), addr("eve@acme.com"), addr("me@acme.com")};
    loop.droppedRecipients = texts({"CAROL@acme.com", "eve@acme.com"});

    // With false the addresses taken off are respected. Ann, the reply-to address, shows up in
    // neither list: the result holds the people besides her.
    const auto respected = replyRecipients(loop, false, model);
    EXPECT_EQ(emails(respected.to),
              texts({"bob@acme.com", "bob@acme.com"})); // duplicates are not removed here
    EXPECT_EQ(respected.to[0].name, QStringLiteral("Bob"));
    EXPECT_EQ(emails(respected.cc), texts({"dan@acme.com"}));

    // With true Carol and Eve return, Carol in the spelling she came with. The user's own address
    // and the unplain one stay out, since those two rules do not depend on the flag.
    const auto ignoring = replyRecipients(loop, true, model);
    EXPECT_EQ(emails(ignoring.to), texts({"bob@acme.com", "Carol@Acme.com", "bob@acme.com"}));
    EXPECT_EQ(emails(ignoring.cc), texts({"dan@acme.com", "eve@acme.com"}));
}

TEST(ReplyRecipients, ReportsOnlyTheMailingListsTheReplyReaches) {
    AppModel model;
    struct Case {
        const char* what;
        const char* replyTo;
        std::vector<EmailAddress> alsoTo, cc;
        TextList dropped;
        TextList expected;
    };
    // A list counts as reached through the reply-to address, To or Cc, in any mix of capitals.
    // Once it is taken off as a recipient, or is no recipient at all, it must not be reported.
    const std::vector<Case> cases{
        {"list is the reply-to", "Dev@Lists.acme.com", {}, {}, {}, texts({"dev@lists.acme.com"})},
        {"list on To", "ann@acme.com", {addr("dev@lists.acme.com")}, {}, {}, texts({"dev@lists.acme.com"})},
        {"list on Cc", "ann@acme.com", {}, {addr("DEV@lists.acme.com")}, {}, texts({"dev@lists.acme.com"})},
        {"list taken off",
         "ann@acme.com",
         {addr("dev@lists.acme.com")},
         {},
         texts({"dev@lists.acme.com"}),
         {}},
        {"list not among recipients", "ann@acme.com", {addr("bob@acme.com")}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        Loop loop = mailReply(c.replyTo);
        loop.gmail->alsoTo = c.alsoTo;
        loop.gmail->cc = c.cc;
        // The second list is a recipient in none of the cases, so it would show up as an extra
        // entry if lists were reported without looking at the recipients.
        loop.gmail->mailingLists = texts({"dev@lists.acme.com", "other@lists.acme.com"});
        // An empty list in the table means that nothing was taken off, and the optional field then
        // stays unset.
        if (!c.dropped.empty()) loop.droppedRecipients = c.dropped;
        const auto r = replyRecipients(loop, false, model);
        EXPECT_EQ(TextList(r.lists.begin(), r.lists.end()), c.expected) << c.what;
    }
}

TEST(ReplyRecipients, ReplyToAddresses) {
    // Splitting is all or nothing: at a comma each part must be a plain address, otherwise the
    // whole value stays one entry. Both ways the text is trimmed and lower-cased, and a blank
    // value gives an empty list.
    const std::vector<std::pair<const char*, TextList>> cases{
        {"Ann@Acme.com, bob@x.org", texts({"ann@acme.com", "bob@x.org"})},
        {" Ann <ann@acme.com> ", texts({"ann <ann@acme.com>"})}, // not a list of plain addresses: one entry
        {"ann@acme.com, not an address", texts({"ann@acme.com, not an address"})},
        {"  \t ", {}},
        {"", {}},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(replyToAddresses(QString::fromUtf8(value)), expected) << value;
}

TEST(IntroReply, NeedsAReplyThatBlindCopiesOneSenderAndStillGoesToSomeone) {
    AppModel model;
    model.connectedAddresses = texts({"me@acme.com"});
    struct Case {
        const char* what;
        Loop::Kind kind;
        std::optional<bool> bccSender;
        const char* replyTo;
        std::vector<EmailAddress> alsoTo, cc;
        std::optional<TextList> dropped;
        bool expected;
    };
    // The first row meets every condition, and the later false rows each break one: the Bcc choice
    // is false or unset, there are two reply-to addresses, nobody is left once dropped and own
    // addresses are out, or the kind is a follow-up. One person on Cc is enough.
    const std::vector<Case> cases{
        {"introduction", Loop::Kind::reply, true, "ann@acme.com", {addr("bob@x.org")}, {}, {}, true},
        {"only Cc left", Loop::Kind::reply, true, "ann@acme.com", {}, {addr("bob@x.org")}, {}, true},
        {"sender not on Bcc", Loop::Kind::reply, false, "ann@acme.com", {addr("bob@x.org")}, {}, {}, false},
        {"no Bcc choice",
         Loop::Kind::reply,
         std::nullopt,
         "ann@acme.com",
         {addr("bob@x.org")},
         {},
         {},
         false},
        {"several reply-to addresses",
         Loop::Kind::reply,
         true,
         "ann@acme.com, cy@acme.com",
         {addr("bob@x.org")},
         {},
         {},
         false},
        {"everyone else taken off",
         Loop::Kind::reply,
         true,
         "ann@acme.com",
         {addr("bob@x.org")},
         {},
         texts({"bob@x.org"}),
         false},
        {"only the user besides",
         Loop::Kind::reply,
         true,
         "ann@acme.com",
         {addr("me@acme.com")},
         {},
         {},
         false},
        {"follow-up", Loop::Kind::followUp, true, "ann@acme.com", {addr("bob@x.org")}, {}, {}, false},
    };
    for (const auto& c : cases) {
        Loop loop = mailReply(c.replyTo);
        loop.kind = c.kind;
        loop.bccSender = c.bccSender;
        loop.gmail->alsoTo = c.alsoTo;
        loop.gmail->cc = c.cc;
        // Here an empty brace in the table is an unset optional, not an empty list, so it can be
        // assigned as it is.
        loop.droppedRecipients = c.dropped;
        EXPECT_EQ(isIntroReply(loop, model), c.expected) << c.what;
    }
    // A default loop has no mail at all, and asking about it must give false.
    EXPECT_FALSE(isIntroReply(Loop{}, model));
}

} // namespace
} // namespace brx
