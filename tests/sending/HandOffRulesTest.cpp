// Who an item can be handed to, the note proposed to them, and the quick
// road through Gmail's compose page.

#include "foundation/APIError.h"
#include "foundation/Url.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "sending/HandOffs.h"

#include "foundation/Keychain.h"
#include "model/DayState.h"
#include "tests/sending/HandOffCards.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Text.h"

#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace handoffrules {

using test::q;

// Checks the hand-off rules by putting cards into the model of a SendingWorld and calling the
// sending functions on it. The tests go from choosing a person, through the proposed note, to the
// two ways out: the Gmail compose address, and the stored note that is edited and then sent.
// Results are read back from the card and from the day state, which holds the open picker, the
// notes and the pending sends. Candidate lists are compared by address, and a person without one
// shows up as an empty entry, so they fail a comparison instead of dropping out of it.
QStringList addresses(const std::vector<Person>& people) {
    QStringList out;
    for (const Person& p : people)
        out << p.email.value_or(QString());
    return out;
}

TEST(HandOffRules, CandidatesLeaveOutTheSenderAndTheUserAndPutColleaguesFirst) {
    test::SendingWorld s;
    sourcesState(s.model).mutateGoogleAccounts(
        [](std::vector<GoogleAccount>& a) { a.front().aliases = {q("team@acme.com")}; });
    // Ann's card is in the model like the others, so she is among the people met; only being this
    // item's sender keeps her out.
    const Loop item = test::mailFrom(q("gmail:ann"), q("Ann Smith"), q("Ann@Acme.com"));
    addLoop(s.model, item);
    // The order matters: Cy, an outsider, is met before the colleagues Bob and Ed. Team drops out
    // as the user's alias, Bob and Ed move to the front, and Cy, Di and Fay fill the list up to
    // five, which cuts off Gus and Hal.
    for (const auto& [name, email] : std::vector<std::pair<const char*, const char*>>{
             {"Cy Out", "cy@other.test"}, {"Team", "TEAM@acme.com"}, {"Bob Stone", "bob@acme.com"},
             {"Di Gmail", "di@gmail.com"}, {"Ed Acme", "ed@acme.com"}, {"Fay Far", "fay@far.test"},
             {"Gus Far", "gus@far.test"}, {"Hal Far", "hal@far.test"}})
        addLoop(s.model, test::mailFrom(q("gmail:") + q(email), q(name), q(email)));

    const std::vector<Person> people = sending::handOffCandidates(s.model, item, 5);
    EXPECT_EQ(addresses(people),
              (QStringList{q("bob@acme.com"), q("ed@acme.com"), q("cy@other.test"), q("di@gmail.com"),
                           q("fay@far.test")}))
        << "colleagues first, then the others in order; never Ann, the user or an alias";
    EXPECT_EQ(sending::handOffCandidates(s.model, item, 0).size(), 0u);
    EXPECT_EQ(addresses(sending::handOffCandidates(s.model, item, 1)), QStringList{q("bob@acme.com")})
        << "a colleague met late still comes before the others met earlier";

    // An account at a consumer domain has no colleagues: the people come in
    // the order met.
    sourcesState(s.model).mutateGoogleAccounts([](std::vector<GoogleAccount>& a) {
        a.front().email = q("me@gmail.com");
        a.front().aliases.clear();
    });
    EXPECT_EQ(addresses(sending::handOffCandidates(s.model, item, 3)),
              (QStringList{q("cy@other.test"), q("team@acme.com"), q("bob@acme.com")}));
}

TEST(HandOffRules, SlackCandidatesAreTheNamedMembersInCodePointOrder) {
    test::SendingWorld s;
    saveSecret(s.model, q("xoxp-1"), Keychain::slackUserToken);
    Loop item = test::slackReply(q("1.0001"), q("Sure"));
    item.slack->sender = q("UANN");
    sourcesState(s.model).slackIdentity = SlackIdentity{q("UME"), q("T1"), QString()};
    sourcesState(s.model).slackEmails = {{q("UANN"), q("ann@x.test")}, {q("UME"), q("me@x.test")},
                                         {q("U1"), q("Zed@X.test")},   {q("U2"), q("amy@x.test")},
                                         {q("U3"), q("eve@x.test")},   {q("U4"), q("noname@x.test")}};
    sourcesState(s.model).slackNames = {{q("UANN"), q("Ann")},
                                        {q("UME"), q("Me")},
                                        {q("U1"), q("Zed")},
                                        {q("U2"), q("amy")},
                                        {q("U3"), q(u"\u00c9ve")}};
    // Code point order puts Z (U+005A) before a (U+0061) and a before É (U+00C9), which gives Zed,
    // amy, Éve. A sort that ignores case or follows a language would put amy first.
    EXPECT_EQ(addresses(sending::handOffCandidates(s.model, item, 5)),
              (QStringList{q("zed@x.test"), q("amy@x.test"), q("eve@x.test")}));
}

TEST(HandOffRules, OnlyOpenRepliesThatAreNotSamplesCanBeHandedOff) {
    test::SendingWorld s;
    struct Row {
        const char* what;
        std::function<void(Loop&)> change;
        // Whether the Slack user token is stored while this row is judged.
        bool token;
        bool can;
    };
    const Loop mail = test::gmailReply(q("gmail:1"));
    const Loop slack = test::slackReply(q("1.0001"), q("Sure"));
    // The open mail reply passes without a Slack token, so the token matters for Slack items
    // alone. The failing mail rows each change one thing from that passing row, which pins the
    // refusal to that one thing.
    const std::vector<std::pair<Loop, Row>> rows = {
        {mail, {"open mail reply", [](Loop&) {}, false, true}},
        {mail, {"a review", [](Loop& l) { l.kind = Loop::Kind::review; }, false, false}},
        {mail, {"a sample", [](Loop& l) { l.isDemo = true; }, false, false}},
        {mail, {"sending", [](Loop& l) { l.status = Loop::Status::sending; }, false, false}},
        {slack, {"Slack with the token", [](Loop&) {}, true, true}},
        {slack, {"Slack without the token", [](Loop&) {}, false, false}},
    };
    for (const auto& [base, row] : rows) {
        SCOPED_TRACE(row.what);
        Loop loop = base;
        row.change(loop);
        // The rows share one model, so each writes the token anew. The row without the token comes
        // right after the one with it and would otherwise still find it.
        saveSecret(s.model, row.token ? q("xoxp-1") : QString(), Keychain::slackUserToken);
        EXPECT_EQ(sending::canHandOff(s.model, loop), row.can);
    }
}

TEST(HandOffRules, TheProposedNoteGreetsSumsUpAndSigns) {
    Loop mail = test::gmailReply(q("gmail:1"));
    mail.counterpart = q("Ann Lee");
    mail.title = q("Budget review");
    Loop asking = mail;
    // A title that ends in its own question mark takes no full stop after the closing quote, while
    // “Budget review” does.
    asking.title = q("Can you join?");
    Loop dm = test::slackReply(q("1.0001"), q("Sure"));
    dm.counterpart = q("Ann Lee");
    // The place chooses the wording: "Direct message" gives "Ann asked me", and a channel name
    // gives "Ann asked in #launch".
    dm.slack->place = q("Direct message");
    Loop channel = dm;
    channel.slack->place = q("#launch");
    const std::optional<QString> link = q("https://acme.slack.com/p1");
    struct Row {
        const char* what;
        Loop loop;
        QString name;
        std::optional<QString> address;
        QString me;
        std::optional<QString> link;
        QString text;
    };
    const std::vector<Row> rows = {
        {"mail", mail, q("Bob Stone"), q("bob@acme.com"), q("Kim"), std::nullopt,
         q(u"Hi Bob,\n\nCould you take this one? Ann wrote about \u201cBudget review\u201d.\n\nThanks,\nKim")},
        {"a title with its own question mark", asking, q("Bob Stone"), q("bob@acme.com"), q("Kim"), std::nullopt,
         q(u"Hi Bob,\n\nCould you take this one? Ann wrote about \u201cCan you join?\u201d\n\nThanks,\nKim")},
        {"no first name anywhere, no user name", mail, q(" "), q("sales@acme.com"), QString(), std::nullopt,
         q(u"Hi,\n\nCould you take this one? Ann wrote about \u201cBudget review\u201d.\n\nThanks")},
        {"a direct message", dm, q("Bob Stone"), q("bob@acme.com"), q("Kim"), link,
         q("Hi Bob,\n\nCould you take this one? Ann asked me: https://acme.slack.com/p1\n\nThanks,\nKim")},
        {"a channel", channel, q("Bob Stone"), q("bob@acme.com"), q("Kim"), link,
         q("Hi Bob,\n\nCould you take this one? Ann asked in #launch: https://acme.slack.com/p1\n\nThanks,\nKim")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(sending::handOffDefaultText(r.loop, r.name, r.address, r.me, r.link), r.text);
    }
}

TEST(HandOffRules, TheComposeRoadCutsTheMailAndClosesTheCardUndoably) {
    test::SendingWorld s;
    Loop card = test::gmailReply(q("gmail:1"));
    // 100 characters over the 1500 that the compose page gets, so the cut has to happen.
    card.message = QString(1600, u'x');
    // The subject already carries a forward mark, in capitals; it must come through as it is,
    // without a second one in front.
    card.gmail->subject = q("FWD: Budget");
    addLoop(s.model, card);
    // The picker is opened on the card first, so that finding it closed further down shows that
    // the call closed it.
    dayState(s.model).setHandingOff(card.id);
    const Person acme{q("Acme Sales"), q("sales@acme-co.test"), q("acme-co.test")};

    const std::optional<Url> url = sending::handOffInGmail(s.model, card.id, acme);
    ASSERT_TRUE(url);
    // The query is split while still encoded, so that an encoded & or = inside the body isn't
    // taken for a separator. Each value is decoded only when it is read.
    const QUrlQuery query(QUrl(url->text).query(QUrl::FullyEncoded));
    EXPECT_EQ(query.queryItemValue(q("su"), QUrl::FullyDecoded), q("FWD: Budget"));
    const QString body = query.queryItemValue(q("body"), QUrl::FullyDecoded);
    // It takes both checks to pin the cut: a body that kept 1550 letters before the mark would
    // still end in 1500 of them, and only the second check would catch it.
    EXPECT_TRUE(body.endsWith(QString(1500, u'x') + q("…")));
    EXPECT_FALSE(body.contains(QString(1501, u'x')));
    EXPECT_EQ(s.card(card.id).resolution, std::optional(q("Handed to Acme")))
        << "on this road a company is named by first name";
    EXPECT_FALSE(dayState(s.model).handingOff());
    ASSERT_TRUE(coreState(s.model).toast());
    EXPECT_EQ(coreState(s.model).toast()->text, q("Handed to Acme: finish the note in Gmail and send it"));

    EXPECT_FALSE(sending::handOffInGmail(s.model, card.id, acme)) << "a closed card is not handed again";
    // The second argument picks the road: true is the Gmail delivery with the whole message, false
    // the compose page with its limit. The local card still holds the message as it was before the
    // hand-off.
    EXPECT_EQ(sending::forwardedMessage(card, true).count(u'x'), 1600) << "the Gmail delivery never cuts";

    // The compose road counts characters as a person sees them: 1500 emoji
    // (3000 UTF-16 units) are not cut.
    Loop faces = card;
    // Drops the 1600 letters copied with the card, so that the message is the emoji alone.
    faces.message = QString();
    for (int i = 0; i < 1500; ++i)
        *faces.message += QStringLiteral("\U0001F600");
    EXPECT_FALSE(sending::forwardedMessage(faces, false).endsWith(QStringLiteral("…")));
}

TEST(HandOffRules, EditsAreStoredOnlyWhileTheItemIsOpenAndBlankNotesDontGo) {
    test::SendingWorld s;
    const Loop card = test::gmailReply(q("gmail:1"));
    addLoop(s.model, card);
    const Person bob{q("Bob Stone"), q("bob@acme.com"), std::nullopt};
    // The note goes straight into the day state under the card's id, which skips the picker; the
    // functions below find it by that id.
    dayState(s.model).setHandOffNotes({{card.id, HandOffNote{bob, q("Hi"), std::nullopt}}});
    // Spaces and line breaks alone count as blank. The refusal comes when sending, and the card
    // simply stays open.
    sending::setHandOffNoteText(s.model, card.id, q(" \n "));
    sending::sendHandOff(s.model, card.id);
    EXPECT_EQ(s.card(card.id).status, Loop::Status::open) << "a blank note is not sent";

    sending::setHandOffNoteText(s.model, card.id, q("Yours, Bob"));
    const Timestamp failedAt = coreState(s.model).exactNow - 60;
    changeLoop(s.model, card.id, [&](Loop& l) { l.sendFailedAt = failedAt; });
    // Sending doesn't deliver at once. It moves the card to sending and puts the note among the
    // pending sends, where the checks below find it.
    sending::sendHandOff(s.model, card.id);
    ASSERT_EQ(s.card(card.id).status, Loop::Status::sending);
    EXPECT_EQ(s.card(card.id).sendFailedAt, failedAt) << "an earlier failure stays marked while it counts down";
    // Once the card is sending an edit is dropped, so the note on show and the copy waiting to
    // leave keep the same text.
    sending::setHandOffNoteText(s.model, card.id, q("changed while sending"));
    EXPECT_EQ(dayState(s.model).handOffNotes().at(card.id).text, q("Yours, Bob"));
    EXPECT_EQ(dayState(s.model).handOffSends().at(card.id).text, q("Yours, Bob"));

    // Going back to the reply removes the stored note from the day state, rather than only hiding
    // it.
    sending::backToReply(s.model, card.id);
    EXPECT_FALSE(dayState(s.model).handOffNotes().contains(card.id));
}

} // namespace handoffrules
} // namespace brx
