/*
 * Table-driven and step-by-step checks of who a mail reply reaches: the people carried along from
 * the original mail, the mailing lists among them, the final To, Cc and Bcc for sending, and the
 * edits a user can make to that set. Small builders make addresses, text lists, reply entries and
 * incoming messages, and results are flattened to plain text lists so that one comparison covers
 * membership, order and spelling. Tests that depend on the user's own addresses must set the
 * connected addresses in the model before asking for recipients. The last test stores an entry in
 * the model and edits it by id, so it reads the entry back after each step instead of looking at
 * its local copy.
 */
#include "triage/ReplyRecipients.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "google/MIME.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/EmailMessage.h"
#include "model/records/PublicMail.h"
#include "triage/Intros.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

// Takes the email first and the name second, while EmailAddress is filled with the name first, so
// keep the swap in the return when changing either. The name defaults to empty for cases that look
// only at the email.
EmailAddress addr(const char* email, const char* name = "") {
    return {QString::fromUtf8(name), QString::fromUtf8(email)};
}

// Drops the names but keeps order, repeats and letter case, so an expected list must match all
// three. Tests that care about names read them from the result directly.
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

// replyTo is the raw Reply-To value and may hold several addresses, a display form or blanks. The
// counterpart stays the same whatever is passed, which lets a test make the two differ. Bcc
// choice, dropped recipients, alsoTo and cc are left for the test to fill in.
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
    loop.gmail = gmail;
    return loop;
}

TEST(ReplyRecipients, EntryWithoutMailGoesToNobody) {
    // The owner must outlive the reference taken from it on the next line, so both stay in the
    // test's scope.
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // No mail reference is set, so this covers the path where there is nothing to read recipients
    // from: all three results are empty.
    Loop loop;
    loop.kind = Loop::Kind::reply;
    const auto r = replyRecipients(loop, false, model);
    EXPECT_TRUE(r.to.empty());
    EXPECT_TRUE(r.cc.empty());
    EXPECT_TRUE(r.lists.empty());
}

TEST(ReplyRecipients, LeavesOutOwnDroppedAndUnplainAddressesKeepingOrderAndNames) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // The letter case differs from that used in the mail below, so the own address is found only
    // if case is ignored.
    connectedAddresses(model) = texts({"Me@Acme.com"});
    Loop loop = mailReply("ann@acme.com");
    // Of these five, the second is the user's own address, the third has a display form inside the
    // email field, and the fourth is taken off below in another case. The first and last are the
    // same address under two names, and both remain.
    loop.gmail->alsoTo =
        std::vector{addr("bob@acme.com", "Bob"), addr("ME@acme.com"), addr("Bob <bob2@acme.com>"),
                    addr("Carol@Acme.com", "Carol"), addr("bob@acme.com", "Bob again")};
    loop.gmail->cc = std::vector{addr("dan@acme.com"), addr("eve@acme.com"), addr("me@acme.com")};
    loop.droppedRecipients = texts({"CAROL@acme.com", "eve@acme.com"});

    // With false as second argument, droppedRecipients is applied: Cc goes from three entries to
    // one, losing one as taken off and one as the user's own.
    const auto respected = replyRecipients(loop, false, model);
    EXPECT_EQ(emails(respected.to),
              texts({"bob@acme.com", "bob@acme.com"})); // duplicates are not removed here
    // The first of the two equal addresses keeps its own name; the later spelling of the name does
    // not replace it.
    EXPECT_EQ(respected.to[0].name, QStringLiteral("Bob"));
    EXPECT_EQ(emails(respected.cc), texts({"dan@acme.com"}));

    // True puts back only what the user took off. The own address and the display form stay out,
    // and the fourth entry returns to its old place between the two repeats, in its original
    // letter case.
    const auto ignoring = replyRecipients(loop, true, model);
    EXPECT_EQ(emails(ignoring.to), texts({"bob@acme.com", "Carol@Acme.com", "bob@acme.com"}));
    EXPECT_EQ(emails(ignoring.cc), texts({"dan@acme.com", "eve@acme.com"}));
}

TEST(ReplyRecipients, ReportsOnlyTheMailingListsTheReplyReaches) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // Each row places a list address in a different spot: Reply-To, To, Cc, taken off, or nowhere.
    // An empty dropped list here means the entry's field is left unset.
    struct Case {
        const char* what;
        const char* replyTo;
        std::vector<EmailAddress> alsoTo, cc;
        TextList dropped;
        TextList expected;
    };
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
        // The second list is on no row's recipient lines and is never expected, so every row also
        // shows that knowing a list is not enough to report it. Reported lists come back in
        // lowercase even where the mail writes them with capitals.
        loop.gmail->mailingLists = texts({"dev@lists.acme.com", "other@lists.acme.com"});
        if (!c.dropped.empty()) loop.droppedRecipients = c.dropped;
        const auto r = replyRecipients(loop, false, model);
        // Copied into a TextList by iterators so it can be compared with the expected list,
        // whatever container holds the lists.
        EXPECT_EQ(TextList(r.lists.begin(), r.lists.end()), c.expected) << c.what;
    }
}

// The value is split at commas only when every piece is a plain address. One bad piece keeps the
// whole value together as a single trimmed, lowercase entry, so the third row gives one text with
// the comma still in it. Blank and empty values give no entry at all.
TEST(ReplyRecipients, ReplyToAddresses) {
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
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    connectedAddresses(model) = texts({"me@acme.com"});
    // Each failing row breaks one condition of the first, passing row: the Bcc choice, a single
    // Reply-To address, somebody left to write to, or the entry being a reply.
    struct Case {
        const char* what;
        Loop::Kind kind;
        // Three states: an unset choice counts the same as false here, so only an explicit true
        // can make an introduction.
        std::optional<bool> bccSender;
        const char* replyTo;
        std::vector<EmailAddress> alsoTo, cc;
        std::optional<TextList> dropped;
        bool expected;
    };
    // In the row where everyone else is taken off, the sender would move to Bcc and the one other
    // person is dropped, leaving nobody on To or Cc, hence false. The row with only the user's own
    // address ends the same way, because that address is filtered out first.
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
        loop.droppedRecipients = c.dropped;
        EXPECT_EQ(isIntroReply(loop, model), c.expected) << c.what;
    }
    // A default entry has no mail reference, and the answer must be false rather than a read of a
    // missing value.
    EXPECT_FALSE(isIntroReply(Loop{}, model));
}

// An introduction's Cc people go on To when nobody else would: the sender is
// on Bcc and To is never empty.
TEST(IntroReply, CcPeopleMoveToToWhenToIsEmpty) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    Loop loop = mailReply("ann@acme.com");
    loop.bccSender = true;
    loop.gmail->alsoTo = std::vector{addr("bob@x.org")};
    loop.gmail->cc = std::vector{addr("cy@x.org"), addr("dan@x.org")};
    // Captures the entry by reference and works the recipients out anew on each call, so the edits
    // between the checks below take effect.
    const auto shown = [&] {
        const ReplyRecipients r = replyPeople(loop, model);
        return std::pair{emails(r.to), emails(r.cc)};
    };
    EXPECT_EQ(shown(), std::pair(texts({"bob@x.org"}), texts({"cy@x.org", "dan@x.org"})));
    // Taking off the only To person leaves To empty while the sender is on Bcc, so both Cc people
    // move up and Cc becomes empty.
    loop.droppedRecipients = texts({"bob@x.org"});
    EXPECT_EQ(shown(), std::pair(texts({"cy@x.org", "dan@x.org"}), TextList{}));
    // The same people as in the step before, but now Cc stays as it is and the To part is empty:
    // the result lists the people besides the sender, not the sender.
    loop.bccSender = false; // not an introduction: the sender is on To
    EXPECT_EQ(shown(), std::pair(TextList{}, texts({"cy@x.org", "dan@x.org"})));
}

// ---- Reply-all of a new entry

// A message with the given To and Cc lines and headers.
EmailMessage message(std::vector<EmailAddress> to, std::vector<EmailAddress> cc,
                     std::vector<std::pair<const char*, const char*>> headers = {}) {
    // The sender is fixed, and the Reply-To is handed separately to the function under test, so a
    // row can give a Reply-To that differs from the sender.
    EmailMessage m;
    m.from = addr("ann@acme.com", "Ann");
    m.to = std::move(to);
    m.cc = std::move(cc);
    // Header names are used as keys exactly as given, and the rows write them in lowercase. Giving
    // the same name twice would keep only the last value.
    for (const auto& [name, value] : headers)
        m.headers[QString::fromUtf8(name)] = QString::fromUtf8(value);
    return m;
}

TEST(ReplyAll, WhoANewEntryCarriesAlong) {
    // user holds all the addresses of the user, teamInbox is an optional shared address, and
    // thread holds other messages whose list headers can reveal a list that this message's own
    // headers do not name.
    struct Case {
        const char* what;
        EmailMessage message;
        const char* replyTo;
        TextList user;
        std::optional<QString> teamInbox;
        std::vector<EmailMessage> thread;
        TextList to, cc, lists;
    };
    // Mixed case in both the main address and the alias makes each row depend on case-insensitive
    // matching.
    const TextList me = texts({"Me@Acme.com", "me.alias@ACME.com"});
    // People are carried only if the user or an accepted team inbox was addressed. With a team
    // inbox but no user address on the lines, just the inbox goes: its row has another person on
    // To who is not carried. When the inbox is the user's own address, it is left out as own and
    // the Cc person is carried as usual. List mail is stricter: if To and Cc hold no list, nobody
    // is carried, even with the user on To.
    const std::vector<Case> cases{
        {"own addresses, aliases, the reply-to, no-reply and display forms left out",
         message({addr("ME@acme.com"), addr("bob@acme.com", "Bob"), addr("Ann@Acme.com"),
                  addr("Bo <bo@x.com>"), addr("no-reply@acme.com")},
                 {addr("me.alias@acme.com"), addr("carol@x.org", "Carol"), addr("noreply@x.org")}),
         "ann@acme.com", me, std::nullopt, {},
         texts({"bob@acme.com"}), texts({"carol@x.org"}), {}},
        {"an address on To and Cc in any case goes once, on To, as written first",
         message({addr("me@acme.com"), addr("Bob@X.org", "Bob")}, {addr("bob@x.org", "Bobby"), addr("dan@x.org")}),
         "ann@acme.com", me, std::nullopt, {},
         texts({"Bob@X.org"}), texts({"dan@x.org"}), {}},
        {"every Reply-To address is the sender's, not carried",
         message({addr("me@acme.com"), addr("team@acme.com"), addr("cy@acme.com")}, {addr("Ann@acme.com")}),
         "Team@acme.com, ann@acme.com", me, std::nullopt, {},
         texts({"cy@acme.com"}), {}, {}},
        {"the user not addressed (Bcc): nobody", message({addr("bob@acme.com")}, {addr("cy@acme.com")}),
         "ann@acme.com", me, std::nullopt, {}, {}, {}, {}},
        {"list mail whose To and Cc hold no list: nobody, even with the user on To",
         message({addr("me@acme.com"), addr("bob@acme.com")}, {}, {{"list-id", "Dev <dev.lists.acme.com>"}}),
         "ann@acme.com", me, std::nullopt, {}, {}, {}, {}},
        {"list mail with no To or Cc at all", message({}, {}, {{"list-post", "<mailto:dev@lists.acme.com>"}}),
         "ann@acme.com", me, std::nullopt, {}, {}, {}, {}},
        {"list mail to the list and the user: the others go, the list is reported",
         message({addr("Dev@Lists.acme.com", "Dev"), addr("me@acme.com")}, {addr("bob@acme.com")},
                 {{"list-id", "<dev.lists.acme.com>"}}),
         "ann@acme.com", me, std::nullopt, {},
         texts({"Dev@Lists.acme.com"}), texts({"bob@acme.com"}), texts({"dev@lists.acme.com"})},
        {"a list known from elsewhere in the thread",
         message({addr("me@acme.com"), addr("ops@lists.acme.com")}, {}), "ann@acme.com", me, std::nullopt,
         {message({}, {}, {{"list-post", "<mailto:ops@lists.acme.com>"}})},
         texts({"ops@lists.acme.com"}), {}, texts({"ops@lists.acme.com"})},
        {"the reply-to is the list", message({addr("me@acme.com")}, {}, {{"list-id", "<dev.lists.acme.com>"}}),
         "dev@lists.acme.com", me, std::nullopt, {}, {}, {}, texts({"dev@lists.acme.com"})},
        {"a team inbox at the company's domain goes, alone",
         message({addr("Support@acme.com", "Support"), addr("bob@x.org")}, {}), "ann@x.org", me,
         QStringLiteral("support@ACME.com"), {}, texts({"Support@acme.com"}), {}, {}},
        {"a team inbox of list mail goes",
         message({addr("dev@lists.acme.com")}, {}, {{"list-id", "<dev.lists.acme.com>"}}), "ann@x.org",
         texts({"me@gmail.com"}), QStringLiteral("dev@lists.acme.com"), {},
         texts({"dev@lists.acme.com"}), {}, texts({"dev@lists.acme.com"})},
        {"a team inbox at another company is refused", message({addr("help@other.com")}, {}), "ann@x.org", me,
         QStringLiteral("help@other.com"), {}, {}, {}, {}},
        {"a public mail domain is no company domain", message({addr("team@gmail.com")}, {}), "ann@x.org",
         texts({"me@gmail.com"}), QStringLiteral("team@gmail.com"), {}, {}, {}, {}},
        {"nor is a domain of a public provider", message({addr("team@yahoo.co.nz")}, {}), "ann@x.org",
         texts({"me@yahoo.co.nz"}), QStringLiteral("team@yahoo.co.nz"), {}, {}, {}, {}},
        {"a team inbox that is one of the user's addresses", message({addr("me@gmail.com")}, {addr("b@x.org")}),
         "ann@x.org", texts({"me@gmail.com"}), QStringLiteral("me@gmail.com"), {}, {}, texts({"b@x.org"}), {}},
    };
    // The thread is passed without the message itself, so list headers are found in either place.
    // The row label is printed on failure, since all rows share these three checks.
    for (const Case& c : cases) {
        const ReplyRecipients r =
            replyAllRecipients(c.message, QString::fromUtf8(c.replyTo), c.user, c.teamInbox, c.thread);
        EXPECT_EQ(emails(r.to), c.to) << c.what;
        EXPECT_EQ(emails(r.cc), c.cc) << c.what;
        EXPECT_EQ(TextList(r.lists.begin(), r.lists.end()), c.lists) << c.what;
    }
    // Names stay with their addresses.
    const ReplyRecipients named = replyAllRecipients(cases[0].message, u"ann@acme.com", me, std::nullopt, {});
    // at() throws on an empty result, so a regression that drops everybody fails the test instead
    // of reading out of bounds.
    EXPECT_EQ(named.to.at(0).name, QStringLiteral("Bob"));
    EXPECT_EQ(named.cc.at(0).name, QStringLiteral("Carol"));
}

TEST(ReplyAll, PublicMailListsAreSortedLowercaseAndOfTheirSize) {
    // The braced list needs both calls to return the same type, although the two lists differ in
    // length.
    for (const auto list : {people::publicMailDomains(), people::publicMailProviders()}) {
        EXPECT_TRUE(std::ranges::is_sorted(list));
        // Length is passed explicitly because a string_view need not end in a null character; the
        // cast is there because Qt sizes are signed.
        for (std::string_view entry : list)
            EXPECT_EQ(QString::fromLatin1(entry.data(), qsizetype(entry.size())),
                      QString::fromLatin1(entry.data(), qsizetype(entry.size())).toLower());
    }
    // Exact sizes make an accidental loss or addition of an entry visible; update these numbers
    // together with the lists.
    EXPECT_EQ(people::publicMailDomains().size(), 82u);
    EXPECT_EQ(people::publicMailProviders().size(), 13u);
    EXPECT_TRUE(people::isPublicMailDomain(u"gmail.com"));
    EXPECT_FALSE(people::isPublicMailDomain(u"acme.com"));
    // A character outside ASCII must make the lookup answer no, not match a similar-looking entry.
    EXPECT_FALSE(people::isPublicMailDomain(u"gmail.cöm"));
    // Providers are bare names without an ending, unlike the full domains checked above.
    EXPECT_TRUE(people::isPublicMailProvider(u"yahoo"));
}

// ---- Addresses for sending

TEST(SendRecipients, ToCcAndBccOfAMail) {
    // splitOnCommas matters only when the Reply-To is not a list of plain addresses; a plain list
    // is split either way, as the rows with false show. expected holds To, Cc and Bcc in that
    // order.
    struct Case {
        const char* what;
        const char* replyTo;
        TextList copied;
        std::vector<EmailAddress> blindCopied;
        bool splitOnCommas;
        TextList leftOut;
        SendRecipients expected;
    };
    // Copied entries move from To to Cc, unless that would empty To, in which case all stay on To.
    // Bcc loses addresses already in the Reply-To and malformed ones, but keeps repeats. In the
    // comma-split row, the five pieces shrink to two: blanks go, the second spelling of one
    // address goes as a repeat, and leftOut is not applied although it names that address.
    const std::vector<Case> cases{
        {"one address", " Ann@Acme.com ", {}, {}, false, {}, {texts({"Ann@Acme.com"}), {}, {}}},
        {"own addresses and repeats left out, written forms kept", "Ann@Acme.com, me@acme.com, ann@acme.com, b@x.org",
         {}, {}, false, texts({"ME@acme.com"}), {texts({"Ann@Acme.com", "b@x.org"}), {}, {}}},
        {"copied entries on Cc", "ann@acme.com, b@x.org, c@x.org", texts({"B@X.org"}), {}, false, {},
         {texts({"ann@acme.com", "c@x.org"}), texts({"b@x.org"}), {}}},
        {"nobody on Cc alone", "ann@acme.com, b@x.org", texts({"ann@acme.com", "b@x.org"}), {}, false, {},
         {texts({"ann@acme.com", "b@x.org"}), {}, {}}},
        {"Bcc without reply entries and malformed addresses",
         "ann@acme.com", {}, {addr("ANN@acme.com"), addr("d@x.org"), addr("E <e@x.org>"), addr("d@x.org")}, false,
         {}, {texts({"ann@acme.com"}), {}, texts({"d@x.org", "d@x.org"})}},
        {"not a plain list, split at commas, nothing left out", " Ann <ann@acme.com>,, b@x.org ,B@x.org , ",
         {}, {}, true, texts({"b@x.org"}), {texts({"Ann <ann@acme.com>", "b@x.org"}), {}, {}}},
        {"not a plain list, sent as it stands", " Ann <ann@acme.com>, b@x.org ", {}, {}, false, {},
         {texts({"Ann <ann@acme.com>, b@x.org"}), {}, {}}},
        {"a blank reply-to", "  ", {}, {addr("d@x.org")}, true, {}, {{}, {}, texts({"d@x.org"})}},
    };
    for (const Case& c : cases) {
        GmailRef gmail;
        gmail.replyTo = QString::fromUtf8(c.replyTo);
        // An empty column leaves the optional unset, so these rows cover a reference without any
        // copy choice, not one with an empty list.
        if (!c.copied.empty()) gmail.copied = c.copied;
        if (!c.blindCopied.empty()) gmail.blindCopied = c.blindCopied;
        const SendRecipients r = sendRecipients(gmail, c.splitOnCommas, c.leftOut);
        EXPECT_EQ(r.to, c.expected.to) << c.what;
        EXPECT_EQ(r.cc, c.expected.cc) << c.what;
        EXPECT_EQ(r.bcc, c.expected.bcc) << c.what;
    }
}

// A reply-to that is not a plain address goes out as it stands, and the mail
// builder refuses it: no header line can be smuggled into the message.
TEST(SendRecipients, AReplyToThatIsNoPlainAddressIsRefusedByTheMailBuilder) {
    // One value hides a line break and a second header, the other is a list in display form.
    // Neither may be split or tidied on the way, so each must arrive as exactly one To entry.
    for (const char* raw : {"ann@acme.com\r\nBcc: eve@evil.com", "Ann <ann@acme.com>, Eve <eve@evil.com>"}) {
        GmailRef gmail;
        gmail.replyTo = QString::fromUtf8(raw);
        const SendRecipients r = sendRecipients(gmail, false, texts({"me@acme.com"}));
        ASSERT_EQ(r.to.size(), 1u) << raw;
        const MIME::Checked<QString> built = MIME::replyMessage(QStringLiteral("me@acme.com"), r.to, r.cc, r.bcc,
                                                               QStringLiteral("Re: Hi"), std::nullopt, std::nullopt,
                                                               std::nullopt, QStringLiteral("Thanks"));
        // Stops the test if a message was built after all, because the next line reads the error,
        // which exists only on failure.
        ASSERT_FALSE(built.has_value()) << raw;
        // The refusal must name To, which shows that the raw value was the cause and not some
        // other argument.
        EXPECT_EQ(built.error().header, QStringLiteral("To")) << raw;
    }
}

// ---- Choices on the entry

TEST(ReplyChoices, WhenOfferedAndWhereTheReplyGoes) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    connectedAddresses(model) = texts({"me@acme.com"});
    // The one Cc person besides the sender is what makes a choice possible; Reply-To alone would
    // offer none.
    Loop withOthers = mailReply("ann@acme.com");
    withOthers.gmail->cc = std::vector{addr("bob@acme.com")};
    EXPECT_TRUE(offersReplyChoices(withOthers, model));
    // If dropped people did not count, taking off the last one would hide the choices and leave no
    // way to put that person back.
    withOthers.droppedRecipients = texts({"bob@acme.com"}); // taken off still counts
    EXPECT_TRUE(offersReplyChoices(withOthers, model));
    // Copied from an entry that still offers choices, so the status is the only difference behind
    // the opposite answer.
    Loop closed = withOthers;
    closed.status = Loop::Status::done;
    EXPECT_FALSE(offersReplyChoices(closed, model));
    Loop onlyMe = mailReply("ann@acme.com");
    // The user's own address in another case is not another person, so there is nothing to choose.
    onlyMe.gmail->alsoTo = std::vector{addr("ME@acme.com")};
    EXPECT_FALSE(offersReplyChoices(onlyMe, model));
    EXPECT_FALSE(offersReplyChoices(Loop{}, model));

    // Compares the Reply-To with the entry's counterpart. True for an extra address, for a single
    // different one, and for the sender's own address in display form, since that value is not
    // read as a plain address. A follow-up gives false even with two addresses.
    EXPECT_FALSE(replyToBeyondSender(mailReply("ann@acme.com")));
    EXPECT_TRUE(replyToBeyondSender(mailReply("ann@acme.com, cy@acme.com")));
    EXPECT_TRUE(replyToBeyondSender(mailReply("help@vendor.com")));
    EXPECT_TRUE(replyToBeyondSender(mailReply("Ann <ann@acme.com>")));
    Loop followUp = mailReply("ann@acme.com, cy@acme.com");
    followUp.kind = Loop::Kind::followUp;
    EXPECT_FALSE(replyToBeyondSender(followUp));

    EXPECT_FALSE(followUpHasCopies(followUp));
    followUp.gmail->copied = texts({"cy@acme.com"});
    EXPECT_TRUE(followUpHasCopies(followUp));
    // Clears the copies so that the following checks depend on the blind copies alone.
    followUp.gmail->copied.reset();
    followUp.gmail->blindCopied = std::vector{addr("ann@acme.com")}; // already on To
    EXPECT_FALSE(followUpHasCopies(followUp));
    followUp.gmail->blindCopied = std::vector{addr("dan@acme.com")};
    EXPECT_TRUE(followUpHasCopies(followUp));
    EXPECT_FALSE(followUpHasCopies(mailReply("ann@acme.com")));
}

TEST(ReplyChoices, TakingOffPuttingBackAndSenderOnlyAreEditsOfTheDraft) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    connectedAddresses(model) = texts({"me@acme.com"});
    Loop loop = mailReply("ann@acme.com");
    // Only an open entry accepts the edits below; the end of the test closes it to show that.
    loop.status = Loop::Status::open;
    loop.draft = QStringLiteral("Thanks!");
    // The first and third are the same person in two spellings and the second is the user, so
    // taking everybody off must yield a single entry from this line.
    loop.gmail->alsoTo = std::vector{addr("bob@acme.com"), addr("me@acme.com"), addr("Bob@acme.com")};
    loop.gmail->cc = std::vector{addr("Cy@acme.com")};
    addLoop(model, loop);
    // Returns a copy of the entry as it is in the model at that moment. It dereferences the lookup
    // result, so the entry must still be in the model.
    const auto stored = [&] { return *findLoop(model, loop.id); };
    // Sets the clock that the edits stamp into draftEditedAt, giving each step an exact time to
    // compare with.
    const auto at = [&](double t) { coreState(model).exactNow = Timestamp{t}; };

    at(100);
    // False takes the address off and true puts it back. The stored form is lowercase, whatever
    // case the caller or the mail uses.
    sending::flipRecipient(model, QStringLiteral("cy@ACME.com"), loop.id, false);
    EXPECT_EQ(stored().droppedRecipients, texts({"cy@acme.com"}));
    EXPECT_EQ(stored().draftEditedAt, Timestamp{100});
    EXPECT_EQ(stored().originalDraft, QStringLiteral("Thanks!"));

    // The draft text changes between the two edits; if the second edit captured the draft again,
    // originalDraft would show this newer text.
    changeLoop(model, loop.id, [](Loop& l) { l.draft = QStringLiteral("Thanks, all!"); });
    at(200);
    sending::flipRecipient(model, QStringLiteral("CY@acme.com"), loop.id, true); // put back in another case
    // The field is now an empty list and not unset: an unset optional would compare unequal here.
    EXPECT_EQ(stored().droppedRecipients, TextList{});
    EXPECT_EQ(stored().draftEditedAt, Timestamp{200});
    EXPECT_EQ(stored().originalDraft, QStringLiteral("Thanks!")); // only the first edit keeps the draft

    at(300);
    // Everybody besides the sender is written into the dropped list, To people before Cc people,
    // so the ordinary filter then leaves nobody to carry along.
    sending::setSenderOnly(model, loop.id, true);
    EXPECT_EQ(stored().droppedRecipients, texts({"bob@acme.com", "cy@acme.com"})); // each once, own left out
    const ReplyRecipients left = replyRecipients(stored(), false, model);
    EXPECT_TRUE(left.to.empty() && left.cc.empty());
    EXPECT_TRUE(offersReplyChoices(stored(), model));
    at(400);
    // Clears the whole dropped list, so it also brings back anyone who had been taken off one by
    // one.
    sending::setSenderOnly(model, loop.id, false);
    EXPECT_EQ(stored().droppedRecipients, TextList{});
    EXPECT_EQ(stored().draftEditedAt, Timestamp{400});

    // Nothing changes on an entry that is not open, or offers no choices.
    changeLoop(model, loop.id, [](Loop& l) { l.status = Loop::Status::done; });
    sending::flipRecipient(model, QStringLiteral("bob@acme.com"), loop.id, false);
    sending::setSenderOnly(model, loop.id, true);
    EXPECT_EQ(stored().droppedRecipients, TextList{});
    EXPECT_EQ(stored().draftEditedAt, Timestamp{400});
    // An unknown id must simply be ignored: the call has to return without dereferencing a missing
    // entry.
    sending::flipRecipient(model, QStringLiteral("bob@acme.com"), QStringLiteral("no such entry"), false);
}

} // namespace
} // namespace brx
