// Introductions made to the user: which new mail is one, how it reads, and
// what its reply card does with the introducer and the people introduced.

#include "triage/Intros.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/EmailMessage.h"
#include "model/records/Relationship.h"
#include "tests/support/ScopedLocale.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::intros_test {
namespace {

// Follows an introduction made to the user through three stages. looksLikeIntroduction judges bare
// wording, names and sender; isIntroduction adds what the thread, the recipients and the model say
// about the same mail; the card functions then work on a Loop that already holds the introducer
// and the people introduced. NewMail and introReply each build one valid case, and the tests alter
// it, so that a wrong result points to a particular rule. In the wording and mail tests the user's
// name is Orrin.
QString q(const char* s) { return QString::fromUtf8(s); }

// The arguments are the reverse of EmailAddress, which takes the name first. With the name left
// empty, the card functions show the address instead.
EmailAddress addr(const char* email, const char* name = "") { return {q(name), q(email)}; }

// ---- How an introduction reads

struct Reading {
    const char* what;
    const char* subject;
    QString text;
    // First names of the other people on the mail. "Orrin, meet Y" counts only if Y is among them,
    // which is why "meet Bram" fails with an empty list.
    TextList names;
    // The defaults describe a third person making an introduction that is recognised. Fields are
    // filled in order, so a row that expects false has to give a sender too.
    const char* sender = "Ann Byrd";
    const char* senderAddress = "ann@byrd.example";
    bool expected = true;
};

TEST(LooksLikeIntroduction, Table) {
    // Fills the whole 600-character limit, so a phrase placed after it starts at character 601 and
    // is not read.
    const QString padding(600, u'x');
    // 580 emoji plus the 18 characters of " introduce you two" make 598, just inside the limit.
    // Counted in UTF-16 units it would be 1160 + 18 = 1178, and the phrase would be cut off.
    const QString emoji = q("😀").repeated(580);
    const TextList tamsin{q("Tamsin")};
    // A phrase for two people, or one that names a listed person, is enough under any subject. An
    // intro subject or an arrow needs a supporting word in the text: "Hope all is well" fails
    // where "Great to connect you" passes. An arrow also fails when the sender is on one of its
    // sides, by name (Tamsin Vale) or by company (byrdworks.example). A consumer mail provider is
    // no company, so a sender at gmail.com may write "Gmail team".
    const std::vector<Reading> rows{
        {"two-person phrase, any subject", "Hello", q("I'd love to introduce you two."), {}},
        {"putting you two in touch", "Hello", q("Putting you two in touch!"), {}},
        {"x, meet Y by the recipient's name", "Hello", q("Orrin, meet Tamsin. She runs ops."), tamsin},
        {"Y, meet the user", "Hello", q("Tamsin, meet Orrin. He builds boats."), tamsin},
        {"introduce you to Y", "Hello", q("Let me introduce you to Tamsin."), tamsin},
        {"connect you with Y", "Hello", q("Happy to connect you with Tamsin"), tamsin},
        {"put you in touch with Y", "Hello", q("I'll put you in touch with Tamsin"), tamsin},
        {"a name of someone not on the mail", "Hello", q("Orrin, meet Bram."), tamsin, "Ann", "ann@x.example", false},
        {"one-letter names are never searched", "Hello", q("Orrin, meet B."), {q("B")}, "Ann", "a@x.example", false},
        {"only the first 600 characters", "Hello", padding + q(" introduce you two"), {}, "Ann", "a@x.example",
         false},
        // Characters as a person sees them: 580 emoji are 1160 UTF-16 units.
        {"the 600 characters counted as a person sees them", "Hello", emoji + q(" introduce you two"), {}},
        {"a one-letter name outside the basic plane is never searched", "Hello", q("Orrin, meet 𝒜."), {q("𝒜")},
         "Ann", "a@x.example", false},
        {"typographic apostrophe in the text", "Hello", q("Orrin, meet O’Neil."), {q("O'Neil")}},
        {"intro subject without a word", "Intro: Orrin / Tamsin", q("Hope all is well."), {}, "Ann", "a@x.example",
         false},
        {"intro subject with a word", "Intro: Orrin / Tamsin", q("Great to connect you."), {}},
        {"e-intro subject", "E-intro - Orrin & Tamsin", q("You should meet."), {}},
        {"arrow by a third person", "Orrin <> Tamsin", q("You two should really meet."), {}},
        {"arrow sent by one side", "Orrin <> Tamsin", q("Would love to meet."), {}, "Tamsin Vale",
         "tamsin@vale.example", false},
        {"arrow naming the sender's company", "Orrin <> Byrdworks", q("Would love to meet."), {}, "Ann",
         "ann@byrdworks.example", false},
        {"arrow, consumer-mail sender's provider on a side", "Orrin <> Gmail team", q("meet them"), {}, "Ann",
         "ann@gmail.com"},
        {"no arrow, no intro subject", "Coffee", q("Let's meet soon."), {}, "Ann", "a@x.example", false},
        {"a spaced arrow is none", "Orrin < - > Tamsin", q("meet"), {}, "Ann", "a@x.example", false},
    };
    for (const Reading& r : rows)
        EXPECT_EQ(triage::looksLikeIntroduction(q(r.subject), r.text, r.names, q("Orrin"), q(r.sender),
                                                q(r.senderAddress)),
                  r.expected)
            << r.what;
}

// Names from mail are searched as themselves: pattern characters in them
// neither widen the search nor break it.
TEST(LooksLikeIntroduction, NamesMatchOnlyLiterally) {
    // Everything but the listed name and the text is held fixed, so the result depends on whether
    // "meet" is followed by exactly that name.
    const auto reads = [](const char* name, const char* text) {
        return triage::looksLikeIntroduction(q("Hello"), q(text), {q(name)}, q("Orrin"), q("Ann"),
                                             q("ann@x.example"));
    };
    // Read as a pattern, the dot would match the x in "Joxn".
    EXPECT_FALSE(reads("Jo.n", "Orrin, meet Joxn."));
    EXPECT_TRUE(reads("Jo.n", "Orrin, meet Jo.n."));
    // Read as a pattern, the part after the bar would match any text at all.
    EXPECT_FALSE(reads("Bo|.*", "Orrin, meet anybody."));
    // The open bracket would make an invalid pattern; taken literally, the name is simply not in
    // the text.
    EXPECT_FALSE(reads("(Bo", "Orrin, meet Bo."));
    EXPECT_TRUE(reads("Ti\\Eo", "Orrin, meet Ti\\Eo."));
    // The name is Ti\Eo once C++ has read the literal. In a regular expression \E ends a \Q
    // quotation, so quoting the name as \QTi\Eo\E would search for "Tio" and wrongly match here.
    EXPECT_FALSE(reads("Ti\\Eo", "Orrin, meet Tio."));
}

TEST(IntroDomains, AddressDomainAndCompanyLabel) {
    EXPECT_EQ(triage::addressDomain(q("Ann@Byrd.Example")), q("byrd.example"));
    EXPECT_EQ(triage::addressDomain(q("no-at-sign")), q("no-at-sign"));
    // Empty pieces between the @ signs are skipped and the last remaining one is taken: "a@@b@"
    // leaves a and b, so the result is b. "@@" leaves nothing and gives no domain, while a text
    // without the sign is returned whole.
    EXPECT_EQ(triage::addressDomain(q("a@@b@")), q("b"));
    EXPECT_EQ(triage::addressDomain(q("@@")), std::nullopt);
    // The label is the company's own part of the domain, not the "co" in front of the country.
    EXPECT_EQ(triage::companyLabel(q("byrdworks.co.uk")), q("byrdworks"));
    EXPECT_EQ(triage::companyLabel(q("gmail.com")), std::nullopt);
    // An empty optional is accepted, so a result of addressDomain can be passed on without a
    // check.
    EXPECT_EQ(triage::companyLabel(std::nullopt), std::nullopt);
}

// ---- Which new mail is an introduction

struct NewMail {
    OwnedModel modelOwned;
    // Must stay below modelOwned: members are initialised in the order they are declared, and this
    // reference is bound to the model that modelOwned holds.
    AppModel& model = *modelOwned;
    EmailMessage message;
    std::vector<EmailMessage> thread;
    // One company address and one consumer address. Others at firm.example are colleagues, while
    // others at gmail.com are not. The mixed case here and in the rows below checks that addresses
    // and domains are compared without regard to case.
    TextSet own{q("me@firm.example"), q("Me@Gmail.com")};
    std::vector<EmailAddress> to;
    std::vector<EmailAddress> cc;
    std::set<QString> lists;

    NewMail() {
        message.id = q("m1");
        message.threadId = q("t1");
        message.from = addr("ann@byrd.example", "Ann Byrd");
        message.subject = q("Orrin <> Tamsin");
        message.body = q("Orrin, meet Tamsin. You two should meet.");
        // This is a copy, so later changes to message do not reach it; a test that needs both to
        // agree must assign thread again.
        thread = {message};
        to = {addr("tamsin@vale.example", "Tamsin Vale")};
    }
    bool judged() const {
        return triage::isIntroduction(model, message, thread, own, q("Orrin"), to, cc, lists);
    }
};

TEST(NewMail, AnIntroductionFromAThirdPerson) { EXPECT_TRUE(NewMail().judged()); }

TEST(NewMail, NeverAnIntroduction) {
    // Each row spoils the valid mail of the test above in one respect. Except in the last row the
    // body still says "Orrin, meet Tamsin", so these conditions outweigh even clear wording.
    const std::vector<std::pair<const char*, std::function<void(NewMail&)>>> rows{
        {"from an own address, in any case",
         [](NewMail& w) { w.message.from = addr("ME@gmail.com", "Orrin"); }},
        {"nobody else on To or Cc", [](NewMail& w) { w.to.clear(); }},
        {"to a mailing list", [](NewMail& w) { w.lists = {q("team@lists.example")}; }},
        {"a reply", [](NewMail& w) { w.message.subject = q("Re: Orrin <> Tamsin"); }},
        {"a later message of its thread",
         [](NewMail& w) {
             EmailMessage earlier = w.message;
             earlier.id = q("m0");
             // Placed in front, so that m1 is now the second message of the thread. Only the
             // message that opens a thread can be an introduction.
             w.thread.insert(w.thread.begin(), earlier);
         }},
        {"someone the user already answers",
         [](NewMail& w) {
             Relationship r;
             // A single answer from a recipient is enough to make that person someone the user
             // already knows.
             r.theyAnswered = 1;
             listState(w.model).setRelationships({{q("tamsin@vale.example"), r}});
         }},
        {"a priority person",
         [](NewMail& w) {
             coreState(w.model).mutatePrefs(
                 [](Preferences& p) { p.priorityPeople = {q("tamsin@vale.example")}; });
         }},
        {"a colleague at the user's company domain",
         [](NewMail& w) { w.to = {addr("tamsin@Firm.example")}; }},
        {"worded like no introduction",
         [](NewMail& w) {
             w.message.subject = q("Lunch");
             w.message.body = q("See you at noon.");
         }},
    };
    for (const auto& [what, change] : rows) {
        NewMail w;
        change(w);
        EXPECT_FALSE(w.judged()) << what;
    }
}

// A recipient at a consumer-mail domain the user also writes from still
// counts, and the snippet stands in for an empty body.
TEST(NewMail, ConsumerDomainsAreNoCompanyAndTheSnippetStandsIn) {
    NewMail w;
    // The user's own addresses include one at gmail.com, so comparing domains alone would take
    // Tamsin for a colleague.
    w.to = {addr("tamsin@gmail.com", "Tamsin")};
    w.message.subject = q("Hello");
    // With a neutral subject and no body, the wording is left only in the snippet, so a positive
    // result shows that the snippet was read.
    w.message.body.clear();
    w.message.snippet = q("Orrin, meet Tamsin.");
    w.thread = {w.message};
    EXPECT_TRUE(w.judged());
}

// ---- The reply card of an introduction

Loop introReply() {
    Loop loop;
    loop.id = q("gmail:1");
    loop.kind = Loop::Kind::reply;
    loop.status = Loop::Status::open;
    loop.counterpart = q("Ann Byrd");
    loop.counterpartEmail = q("ann@byrd.example");
    // This field has three states: true moves the introducer to Bcc, false keeps them on the
    // reply, and empty means that the card is no introduction.
    loop.bccSender = true;
    GmailRef gmail;
    gmail.threadId = q("t1");
    gmail.messageId = q("m1");
    gmail.replyTo = q("ann@byrd.example");
    // The second person's name is just the address in capitals. Such a name counts as none, and
    // the address is shown in its place.
    gmail.alsoTo = std::vector{addr("tamsin@vale.example", "Tamsin Vale"), addr("bram@x.example", "BRAM@x.example")};
    gmail.cc = std::vector{addr("kit@x.example")};
    loop.gmail = gmail;
    return loop;
}

TEST(IntroductionContext, NamesTheIntroducerAndThePeopleIntroduced) {
    const triage::IntroductionContext made = triage::introductionContext(
        q("Ann Byrd"), q("ann@byrd.example"), {addr("t@v.example", "Tamsin Vale"), addr("b@x.example", "B@X.example")},
        {addr("kit@x.example", "Kit")}, true);
    EXPECT_EQ(made, (triage::IntroductionContext{q("Ann"), {q("Tamsin"), q("b@x.example")}, true}));
    // Nobody on To: the Cc people are the ones introduced.
    EXPECT_EQ(triage::introductionContext(q(""), q("ann@byrd.example"), {}, {addr("kit@x.example", "Kit")}, false)
                  .introduced,
              TextList{q("Kit")});

    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    Loop loop = introReply();
    loop.bccSender = false; // kept on the reply: still an introduction's context
    const std::optional<triage::IntroductionContext> ofCard = triage::introductionContext(loop, model);
    ASSERT_TRUE(ofCard);
    EXPECT_EQ(ofCard->introduced, (TextList{q("Tamsin"), q("bram@x.example")}));
    EXPECT_FALSE(ofCard->movesIntroducerToBcc);
    // The recipients are all still on the card; an empty bccSender alone takes the context away.
    loop.bccSender.reset();
    EXPECT_FALSE(triage::introductionContext(loop, model));
}

TEST(IntroducedNames, FirstNamesOrAddresses) {
    test::ScopedLocale locale;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    Loop loop = introReply();
    // Unlike introductionContext, this list also includes the Cc person although there are people
    // on To. The introducer, Ann, is not named.
    EXPECT_EQ(introducedNames(loop, model), q("Tamsin, bram@x.example, and kit@x.example"));
    // With two reply addresses no names are given at all, although the people introduced are the
    // same.
    loop.gmail->replyTo = q("ann@byrd.example, bo@byrd.example");
    EXPECT_EQ(introducedNames(loop, model), std::nullopt);
}

// The Bcc switch: the first switch keeps the draft of that moment, later
// ones only move the edit time; cards that are not open introductions are
// left alone.
TEST(IntroducerOnBcc, SwitchesOnlyOpenIntroductionsAndKeepsTheFirstDraft) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    Loop loop = introReply();
    loop.draft = q("Thanks Ann (moving you to Bcc)!");
    Loop sending = introReply();
    sending.id = q("gmail:2");
    sending.status = Loop::Status::sending;
    Loop plain = introReply();
    plain.id = q("gmail:3");
    plain.bccSender.reset();
    // Three cards that differ in one respect each: one open, one already sending, and one with no
    // Bcc choice. Only the first may change.
    coreState(model).setLoops({loop, sending, plain});
    // The clock is set by hand before each switch, so draftEditedAt shows which of the two wrote
    // it: 1000 for the first, 2000 for the second.
    coreState(model).exactNow = Timestamp{1000};

    triage::setIntroducerOnBcc(model, q("gmail:1"), false);
    const Loop* changed = findLoop(model, q("gmail:1"));
    EXPECT_EQ(changed->bccSender, false);
    EXPECT_EQ(changed->originalDraft, q("Thanks Ann (moving you to Bcc)!"));
    EXPECT_EQ(changed->draftEditedAt, Timestamp{1000});

    // Stands for an edit by the user between the switches. If the second switch saved the draft
    // again, originalDraft would become "Thanks Ann!" and the first text would be lost.
    changeLoop(model, q("gmail:1"), [](Loop& l) { l.draft = q("Thanks Ann!"); });
    coreState(model).exactNow = Timestamp{2000};
    triage::setIntroducerOnBcc(model, q("gmail:1"), true);
    // Looked up again, because the pointer from before refers to the card as it was held ahead of
    // these changes.
    changed = findLoop(model, q("gmail:1"));
    EXPECT_EQ(changed->bccSender, true);
    EXPECT_EQ(changed->originalDraft, q("Thanks Ann (moving you to Bcc)!"));
    EXPECT_EQ(changed->draftEditedAt, Timestamp{2000});

    triage::setIntroducerOnBcc(model, q("gmail:2"), false);
    triage::setIntroducerOnBcc(model, q("gmail:3"), false);
    // Still true, as introReply set it. A refused switch must not set an edit time either, or the
    // card would count as edited.
    EXPECT_EQ(findLoop(model, q("gmail:2"))->bccSender, true);
    EXPECT_FALSE(findLoop(model, q("gmail:2"))->draftEditedAt);
    EXPECT_FALSE(findLoop(model, q("gmail:3"))->bccSender);
}

} // namespace
} // namespace brx::intros_test
