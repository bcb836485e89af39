// The texts about where a reply goes: the line under a reply, its tooltip,
// a follow-up's rows, the notice after sending, and their phrases.

#include "sending/RecipientLines.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using sending::RecipientRow;

// U+2066 and U+2069 are Unicode's left-to-right isolate and its closing mark. They are invisible,
// so an expected text without them looks the same in a failure message and still compares unequal.
const QString kLri = QString(QChar(0x2066));
const QString kPdi = QString(QChar(0x2069));

// The text as the views show an address that must keep its own direction whatever the text around
// it. Tooltips are expected with the bare address instead.
QString iso(const char* address) { return kLri + QString::fromUtf8(address) + kPdi; }

EmailAddress linePerson(const char* name, const char* email) {
    return {QString::fromUtf8(name), QString::fromUtf8(email)};
}

// A reply from Dana Whitfield <dana@acme.com>, to `replyTo`.
Loop lineCard(const char* replyTo, Loop::Kind kind = Loop::Kind::reply) {
    // The counterpart is fixed and only the reply-to varies, so a case can send the reply to
    // someone other than the person the card names.
    Loop l;
    l.id = QStringLiteral("gmail:1");
    l.source = Loop::Source::gmail;
    l.kind = kind;
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    GmailRef g;
    g.threadId = QStringLiteral("t1");
    g.messageId = QStringLiteral("m1");
    g.replyTo = QString::fromUtf8(replyTo);
    l.gmail = g;
    return l;
}

// Works on a copy, so one base card can serve several cases. The card must have its mail part,
// which is written to without a check. An empty `cc` leaves the field unset rather than set to an
// empty list.
Loop withOthers(Loop l, std::vector<EmailAddress> to, std::vector<EmailAddress> cc = {}) {
    l.gmail->alsoTo = std::move(to);
    if (!cc.empty())
        l.gmail->cc = std::move(cc);
    return l;
}

struct LineCase {
    const char* what;
    Loop card;
    // No value means that the card shows no line or no tooltip at all, which differs from an empty
    // text. The notice always has words.
    std::optional<QString> line, help;
    QString notice;
};

TEST(RecipientLines, LineTooltipAndNoticeOfEachKindOfCard) {
    // The joining of names follows the locale: the comma before "and" in "Dana, Ana, and Bo" is
    // expected only because of this.
    test::ScopedLocale english;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    connectedAddresses(model) = {QStringLiteral("me@acme.com")};

    const EmailAddress ana = linePerson("Ana Souza", "ana@acme.com");
    const EmailAddress bo = linePerson("Bo Lind", "bo@lind.se");
    const EmailAddress cy = linePerson("Cy Park", "cy@acme.com");
    const EmailAddress di = linePerson("", "di@acme.com");
    Loop noMail = lineCard("dana@acme.com");
    noMail.gmail.reset();
    Loop intro = withOthers(lineCard("dana@acme.com"), {ana}, {bo});
    // Dana moves to Bcc, Ana stays on To and Bo on Cc. The notice then names Ana and Bo but leaves
    // Dana out.
    intro.bccSender = true;
    Loop introToneOff = intro;
    introToneOff.droppedRecipients = TextList{QStringLiteral("ana@acme.com")};
    Loop everyoneOff = withOthers(lineCard("dana@acme.com"), {ana}, {bo});
    // One address is in capitals on purpose, as a dropped address must match whatever its case.
    everyoneOff.droppedRecipients = TextList{QStringLiteral("ANA@acme.com"), QStringLiteral("bo@lind.se")};
    Loop followUp = lineCard("dana@acme.com, cy@acme.com", Loop::Kind::followUp);
    // Cy is in the reply-to as well as here, and must show once, as Cc and not as To.
    followUp.gmail->copied = TextList{QStringLiteral("cy@acme.com")};
    // Eve is new and gets a Bcc row. Dana is already on To, so her second entry must not show.
    followUp.gmail->blindCopied = std::vector<EmailAddress>{linePerson("Eve Stone", "eve@x.com"),
                                                            linePerson("", "dana@acme.com")};
    // The user's own address in another case must be left out, which makes this read like a reply
    // to the sender alone.
    Loop ownOnly = withOthers(lineCard("dana@acme.com"), {linePerson("Me", "ME@acme.com")});

    // Dana and four others make five people. Two are named, so 5 - 2 = 3 are counted, while the
    // tooltip still lists all five addresses.
    const QString line4 = QStringLiteral("Dana, Ana and 3 more");
    // The notice changes with the number of people: two are named, "Dana and Ana", while reply all
    // with three on To and one on Cc gives "Sent to all 4". A reply-to that isn't the
    // counterpart's address is shown as written, so the user sees that the reply goes elsewhere.
    // Follow-ups say "Nudged" whatever their copies.
    const LineCase cases[] = {
        {"no mail", noMail, std::nullopt, std::nullopt, QStringLiteral("Sent to Dana Whitfield")},
        {"blank reply-to", lineCard("  "), QStringLiteral("A reply would only go to you, so nothing is sent."),
         std::nullopt, QStringLiteral("Sent to Dana Whitfield")},
        {"the sender alone", lineCard("dana@acme.com"), QStringLiteral("dana@acme.com"), std::nullopt,
         QStringLiteral("Sent to Dana Whitfield")},
        {"own address carried", ownOnly, QStringLiteral("dana@acme.com"), std::nullopt,
         QStringLiteral("Sent to Dana Whitfield")},
        {"two reply-to addresses", lineCard("a@acme.com, b@acme.com"), iso("a@acme.com") + ", " + iso("b@acme.com"),
         QStringLiteral("To a@acme.com, b@acme.com"), "Sent to " + iso("a@acme.com") + ", " + iso("b@acme.com")},
        {"reply-to not plain, elsewhere", lineCard("Dana <dana@acme.com>"), iso("Dana <dana@acme.com>"),
         std::nullopt, QStringLiteral("Sent to Dana <dana@acme.com>")},
        {"one reply-to elsewhere, others carried", withOthers(lineCard("help@desk.io"), {ana}),
         iso("help@desk.io") + ", " + iso("ana@acme.com"), QStringLiteral("To help@desk.io, ana@acme.com"),
         "Sent to help@desk.io, " + iso("ana@acme.com")},
        {"reply all", withOthers(lineCard("dana@acme.com"), {ana, bo}, {cy}),
         QStringLiteral("Dana, Ana, and Bo, cc Cy"), QStringLiteral("To dana@acme.com, ana@acme.com, bo@lind.se\nCc cy@acme.com"),
         QStringLiteral("Sent to all 4")},
        {"one other", withOthers(lineCard("dana@acme.com"), {ana}), QStringLiteral("Dana and Ana"),
         QStringLiteral("To dana@acme.com, ana@acme.com"), QStringLiteral("Sent to Dana and Ana")},
        {"four others", withOthers(lineCard("dana@acme.com"), {ana, bo, cy, di}), line4,
         QStringLiteral("To dana@acme.com, ana@acme.com, bo@lind.se, cy@acme.com, di@acme.com"),
         QStringLiteral("Sent to all 5")},
        {"everyone taken off", everyoneOff, QStringLiteral("dana@acme.com"), std::nullopt,
         QStringLiteral("Sent to Dana Whitfield")},
        {"introduction", intro, QStringLiteral("Ana, cc Bo, bcc Dana"),
         QStringLiteral("To ana@acme.com\nCc bo@lind.se\nBcc dana@acme.com"), QStringLiteral("Sent to Ana and Bo")},
        {"introduction, To taken off", introToneOff, QStringLiteral("Bo, bcc Dana"),
         QStringLiteral("To bo@lind.se\nBcc dana@acme.com"), QStringLiteral("Sent to Bo")},
        {"follow-up with copies", followUp, QStringLiteral("dana@acme.com, cc cy@acme.com, bcc Eve"),
         QStringLiteral("To dana@acme.com\nCc cy@acme.com\nBcc eve@x.com"), QStringLiteral("Nudged Dana")},
        {"follow-up without copies", lineCard("dana@acme.com", Loop::Kind::followUp), QStringLiteral("dana@acme.com"),
         std::nullopt, QStringLiteral("Nudged Dana")},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The card is stored as well as passed, because names can also come from the model's
        // cards. Storing it alone keeps other cases from lending theirs.
        coreState(model).setLoops({c.card});
        EXPECT_EQ(sending::replyRecipientsLine(c.card, model), c.line);
        EXPECT_EQ(sending::replyRecipientsHelp(c.card, model), c.help);
        EXPECT_EQ(sending::sentConfirmation(c.card, model), c.notice);
    }
}

TEST(RecipientLines, FollowUpRowsNameThePeopleTheyKnow) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    knownDisplayNames(model) = {{QStringLiteral("Cy@acme.com"), QStringLiteral("Cy Park")}};
    Loop l = lineCard("dana@acme.com, cy@acme.com, zed@acme.com", Loop::Kind::followUp);
    l.gmail->copied = TextList{QStringLiteral("cy@acme.com")};
    // Three kinds of entry: a real name, a "name" that is just the address in other letters and so
    // counts as none, and Cy again, who already has a Cc row and gets no second one.
    l.gmail->blindCopied = std::vector<EmailAddress>{linePerson("Eve Stone", "eve@x.com"),
                                                     linePerson("EVE@y.com", "eve@y.com"),
                                                     linePerson("", "CY@acme.com")};
    // Rows come in the order To, Cc, Bcc. Dana's name comes from the card and Cy's from the known
    // names, while zed has none and keeps only the address.
    const std::vector<RecipientRow> expected = {
        {"To", QStringLiteral("Dana Whitfield"), "dana@acme.com"},
        {"To", std::nullopt, "zed@acme.com"},
        {"Cc", QStringLiteral("Cy Park"), "cy@acme.com"},
        {"Bcc", QStringLiteral("Eve Stone"), "eve@x.com"},
        {"Bcc", std::nullopt, "eve@y.com"},
    };
    EXPECT_EQ(sending::followUpRecipientRows(l, model), expected);
    // Without copies there are no rows at all, and below, the same copies on a plain reply give
    // none either.
    EXPECT_FALSE(sending::followUpRecipientRows(lineCard("dana@acme.com", Loop::Kind::followUp), model));
    Loop reply = l;
    reply.kind = Loop::Kind::reply;
    EXPECT_FALSE(sending::followUpRecipientRows(reply, model));
}

// The notice names a sender known only by address by the whole name the
// people known to the system give them, not by the first name alone.
TEST(RecipientLines, NoticeNamesAnAddressByTheStoredName) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    Loop known = lineCard("dana@acme.com");
    // The id must differ from the other card's, so that the model holds two cards.
    known.id = QStringLiteral("gmail:2");
    Loop byAddress = lineCard("dana@acme.com");
    // The address standing in for the name means that this card knows no name itself, so "Dana
    // Whitfield" has to come from the other one.
    byAddress.counterpart = QStringLiteral("dana@acme.com");
    coreState(model).setLoops({known, byAddress});
    EXPECT_EQ(sending::sentConfirmation(byAddress, model), QStringLiteral("Sent to Dana Whitfield"));
}

TEST(RecipientLines, PhrasesAndShortForms) {
    test::ScopedLocale english;
    // Three names are still written out. From four on, two are named and the rest counted, 4 - 2 =
    // 2, unless the whole list is asked for.
    const TextList two = {"Ana", "Bo"}, three = {"Ana", "Bo", "Cy"}, four = {"Ana", "Bo", "Cy", "Di"};
    EXPECT_EQ(sending::recipientPhrase(two, false), "Ana and Bo");
    EXPECT_EQ(sending::recipientPhrase(three, false), "Ana, Bo, and Cy");
    EXPECT_EQ(sending::recipientPhrase(four, false), "Ana, Bo and 2 more");
    EXPECT_EQ(sending::recipientPhrase(four, true), "Ana, Bo, Cy, Di");
    EXPECT_EQ(sending::peoplePhrase(four), "Ana, Bo and 2 others");
    EXPECT_EQ(sending::peoplePhrase(three), "Ana, Bo, and Cy");
    // Addresses are all listed even when there are four, where names would be cut to two and a
    // count.
    EXPECT_EQ(sending::peoplePhrase({"a@x.com", "b@x.com", "c@x.com", "d@x.com"}), "a@x.com, b@x.com, c@x.com, d@x.com");
    {
        // British English drops the comma before "and", so the phrase must follow the locale in
        // force at the call.
        test::ScopedLocale british(QLocale(QLocale::English, QLocale::UnitedKingdom));
        EXPECT_EQ(sending::peoplePhrase(three), "Ana, Bo and Cy");
    }

    // A name is cut to its first word only when it is a real name: an empty one, or one with an @
    // in it, gives way to the address. A mailing list shows its address even when it has a name,
    // matched whatever the case but shown as it was given.
    const TextSet lists = {QStringLiteral("team@acme.com")};
    EXPECT_EQ(sending::shortLabel("Ana Souza", "ana@acme.com", lists), "Ana");
    EXPECT_EQ(sending::shortLabel("", "ana@acme.com", lists), "ana@acme.com");
    EXPECT_EQ(sending::shortLabel("ANA@acme.com", "ana@acme.com", lists), "ana@acme.com");
    EXPECT_EQ(sending::shortLabel("Ana at ana@x", "ana@acme.com", lists), "ana@acme.com");
    EXPECT_EQ(sending::shortLabel("The Team", "Team@Acme.com", lists), "Team@Acme.com");

    // Splits at commas, trims the spaces and wraps each address. There must be at least two, and a
    // single entry that isn't a plain address turns down the whole list rather than just itself.
    EXPECT_EQ(sending::shownReplyTo(" a@x.com ,b@x.com"), (TextList{iso("a@x.com"), iso("b@x.com")}));
    EXPECT_FALSE(sending::shownReplyTo("a@x.com"));
    EXPECT_FALSE(sending::shownReplyTo("a@x.com, Bo <b@x.com>"));
}

} // namespace
} // namespace brx
