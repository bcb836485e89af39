/*
 * Checks how mails, recorded meetings, calendar events, meeting notes and cards are turned into
 * the items of the context index. The builders are called directly with a filled record, without a
 * model or a store, and the returned item is compared field by field. Keys and refs are compared
 * as exact text, because a card and its mail thread find each other by an equal key. The rest
 * concerns what is left out: mail that gives no item, people without a name or address, and items
 * of accounts that are not connected.
 */
#include "context/ContextItemBuilders.h"
#include "model/Loop.h"
#include "model/records/EmailMessage.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingFindings.h"
#include "model/records/MeetingRecord.h"
#include "tests/support/LoopFixtures.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using context::cardItems;

TEST(ContextMailItemTest, SkippedLabelsThreadlessMailAndInvitationsGiveNoItem) {
    struct Case {
        const char* name;
        TextList labels;
        QString thread;
        bool invite;
        bool item;
    };
    const std::vector<Case> cases = {
        {"inbox", {QStringLiteral("INBOX"), QStringLiteral("category_social")}, QStringLiteral("t"), false, true},
        {"social", {QStringLiteral("INBOX"), QStringLiteral("CATEGORY_SOCIAL")}, QStringLiteral("t"), false, false},
        {"draft", {QStringLiteral("DRAFT")}, QStringLiteral("t"), false, false},
        {"no thread", {}, QString(), false, false},
        {"invitation", {}, QStringLiteral("t"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmailMessage m;
        m.labelIds = c.labels;
        m.threadId = c.thread;
        m.isCalendarInvite = c.invite;
        EXPECT_EQ(context::mailItem(m, QStringLiteral("a@x.com")).has_value(), c.item);
    }
}

TEST(ContextMailItemTest, TheAccountIsLowerCasedThePeopleKeepTheirHeaders) {
    EmailMessage m;
    m.threadId = QStringLiteral("t1");
    // A sender with neither name nor address is not a participant, so the two recipients are all
    // that remain.
    m.from = {QStringLiteral(""), QStringLiteral("")};
    m.to = {{QStringLiteral("Ann"), QStringLiteral("Ann@X.com")}, {QStringLiteral(""), QStringLiteral("bo@x.com")}};
    const std::optional<ContextItem> item = context::mailItem(m, QStringLiteral("Me@Example.COM"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->key, QStringLiteral("gmail:me@example.com:t1"));
    EXPECT_EQ(item->ref, QStringLiteral(R"({"account":"me@example.com","thread":"t1"})"));
    ASSERT_EQ(item->participants.size(), 2u);
    EXPECT_EQ(item->participants[0].email, std::optional(QStringLiteral("Ann@X.com")));
    // An empty name in the header becomes an absent one, so later code need not tell the two
    // apart. The address keeps its capitals, unlike the account in the key.
    EXPECT_FALSE(item->participants[1].name);
    EXPECT_TRUE(item->keepsLatest);
}

TEST(ContextMeetingRecordItemTest, TheSummaryBecomesOneLinePerSection) {
    MeetingRecord r;
    r.id = QStringLiteral("r");
    // A person without any details still counts as a participant here, whereas a calendar event
    // leaves out an attendee who has neither name nor address.
    r.attendees = {MeetingPerson{}};
    EXPECT_EQ(context::meetingRecordItem(r, {}).gist, QString());
    EXPECT_EQ(context::meetingRecordItem(r, {}).brenvixWrote.rawValue, 0);
    EXPECT_EQ(context::meetingRecordItem(r, {}).participants.size(), 1u);
    // The points of a section are joined by spaces behind its title and a colon, and sections are
    // parted by a line break. Once there is a gist, brenvixWrote marks it as generated; without a
    // summary no flag is set.
    r.summary = MeetingSummary{{QStringLiteral("Decisions"), {QStringLiteral("Ship"), QStringLiteral("Hire")}},
                               {QStringLiteral("Next"), {QStringLiteral("Call Bo")}}};
    const ContextItem item = context::meetingRecordItem(r, {QStringLiteral("cal:a:e")});
    EXPECT_EQ(item.gist, QStringLiteral("Decisions: Ship Hire\nNext: Call Bo"));
    EXPECT_EQ(item.brenvixWrote.rawValue, ContextItem::Texts::gist);
    ASSERT_EQ(item.relations.size(), 1u);
    EXPECT_EQ(item.relations[0].kind, ContextItem::Relation::Kind::recapOf);
}

TEST(ContextCalendarItemTest, AttendeesWithANameOrAnAddressAndTheLinkWhenThereIsOne) {
    Meeting e;
    e.id = QStringLiteral("ev1");
    e.title = QStringLiteral("Planning");
    e.start = Timestamp::fromUnixSeconds(1.7e9);
    e.end = e.start + 1800;
    e.recurringEventId = QStringLiteral("weekly");
    // The second of the three has neither name nor address and is dropped. The other two each lack
    // one of them, and the missing one comes out absent, not empty.
    e.attendees = {{QStringLiteral("Ann"), QString(), std::nullopt, false},
                   {QString(), QString(), std::nullopt, false},
                   {QString(), QStringLiteral("Bo@X.com"), std::nullopt, false}};
    ContextItem item = context::calendarItem(e, QStringLiteral("Me@X.com"));
    EXPECT_EQ(item.key, QStringLiteral("cal:me@x.com:ev1"));
    EXPECT_EQ(item.ref, QStringLiteral(R"({"account":"me@x.com","event":"ev1"})"));
    EXPECT_EQ(item.end, e.end);
    EXPECT_EQ(item.series, e.recurringEventId);
    // The attendees of an event are a full list that takes the place of the stored one, so
    // somebody removed from the event does not linger in the index.
    EXPECT_TRUE(item.replacesParticipants);
    EXPECT_FALSE(item.keepsLatest);
    ASSERT_EQ(item.participants.size(), 2u);
    EXPECT_EQ(item.participants[0].name, std::optional(QStringLiteral("Ann")));
    EXPECT_FALSE(item.participants[0].email);
    EXPECT_FALSE(item.participants[1].name);
    EXPECT_EQ(item.participants[1].email, std::optional(QStringLiteral("Bo@X.com")));
    e.htmlLink = Url(QStringLiteral("https://calendar.google.com/event?eid=1"));
    item = context::calendarItem(e, QStringLiteral("me@x.com"));
    // The link member appears once the event has a link. The JSON writer escapes its slashes, and
    // the comparison is with the exact text, so the escapes belong to the expected value.
    EXPECT_EQ(item.ref, QStringLiteral(R"({"account":"me@x.com","event":"ev1","link":"https:\/\/calendar.google.com\/event?eid=1"})"));
}

TEST(ContextMeetingNotesItemTest, WhenAndWhoAndTheMeetingsItRecaps) {
    MeetingFindings f;
    f.title = QStringLiteral("Pricing call");
    f.start = Timestamp::fromUnixSeconds(1.7e9);
    f.end = f.start + 3600;
    f.attendees = {QStringLiteral("ann@x.com"), QStringLiteral("bo@x.com")};
    const ContextItem alone = context::meetingNotesItem(QStringLiteral("n1"), f, {});
    EXPECT_EQ(alone.key, QStringLiteral("granola:n1"));
    EXPECT_EQ(alone.source, ContextItem::Source::granola);
    EXPECT_EQ(alone.ref, QStringLiteral(R"({"meeting":"n1"})"));
    // The findings do have a title, yet it is left out of the item: just the time, the people and
    // the relations go into the index.
    EXPECT_EQ(alone.title, QString());
    EXPECT_EQ(alone.gist, QString());
    EXPECT_FALSE(alone.replacesParticipants);
    EXPECT_TRUE(alone.relations.empty());
    ASSERT_EQ(alone.participants.size(), 2u);
    EXPECT_FALSE(alone.participants[1].name);
    EXPECT_EQ(alone.participants[1].email, std::optional(QStringLiteral("bo@x.com")));
    // The related keys become recapOf relations in the order given, whether they name a calendar
    // event or a recorded meeting.
    const TextList related{QStringLiteral("cal:a:e"), QStringLiteral("meeting:r"), QStringLiteral("cal:a:f")};
    const ContextItem linked = context::meetingNotesItem(QStringLiteral("n1"), f, related);
    ASSERT_EQ(linked.relations.size(), 3u);
    for (std::size_t i = 0; i < related.size(); ++i) {
        EXPECT_EQ(linked.relations[i].kind, ContextItem::Relation::Kind::recapOf);
        EXPECT_EQ(linked.relations[i].key, related[i]);
    }
}

TEST(ContextCardItemsTest, KeywordsTextsAndTheItemsACardBrings) {
    Loop card = test::loop(QStringLiteral("c"), Loop::Kind::followUp, Loop::Source::gmail);
    card.counterpart = QStringLiteral("Ann");
    card.counterpartEmail = QStringLiteral("ann@x.com");
    card.gmail = GmailRef{};
    card.gmail->threadId = QStringLiteral("t");
    card.gmail->account = QStringLiteral("Me@X.com");
    context::CardAccounts accounts{std::nullopt, std::nullopt, QSet<QString>{QStringLiteral("me@x.com")}};
    std::vector<ContextItem> items = cardItems(card, std::nullopt, {}, accounts);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].keywords, (TextList{QStringLiteral("waiting"), QStringLiteral("open"), QStringLiteral("Gmail")}));
    EXPECT_EQ(items[0].brenvixWrote.rawValue, ContextItem::Texts::gist | ContextItem::Texts::keywords);
    EXPECT_EQ(items[1].key, QStringLiteral("gmail:me@x.com:t"));
    EXPECT_EQ(items[0].relations.at(0).key, items[1].key);

    // An account outside the connected ones: the relation, no thread item.
    accounts.accounts = QSet<QString>{QStringLiteral("other@x.com")};
    items = cardItems(card, std::nullopt, {}, accounts);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].relations.size(), 1u);

    // Without a Slack workspace a Slack card has no Slack item.
    Loop slack = test::loop(QStringLiteral("s"), Loop::Kind::question, Loop::Source::slack);
    // With neither gist nor counterpart there is nothing to build a title from, so a general
    // phrase with the name of the source is used.
    slack.gist.reset();
    slack.counterpart.clear();
    items = cardItems(slack, std::nullopt, {}, {});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, QStringLiteral("A Slack message in Slack"));
    EXPECT_FALSE(items[0].replacesParticipants);
}

TEST(ContextCardItemsTest, MeetingNoteKeysAndTheirTimes) {
    struct Case {
        const char* id;
        std::optional<QString> key;
    };
    // The key is what is left of a card id without its kind and, for a promise, without the
    // trailing number: promise:m@1712000000:42 gives m@1712000000. A recap has no such number, so
    // m@x:42 stays whole. A key without an @ and an unknown kind both give none.
    for (const Case& c : {Case{"promise:m@1712000000:42", QStringLiteral("m@1712000000")},
                          Case{"recap:m@x:42", QStringLiteral("m@x:42")}, Case{"owed:nokey:3", std::nullopt},
                          Case{"other:m@1", std::nullopt}}) {
        SCOPED_TRACE(c.id);
        Loop card = test::loop(QString::fromLatin1(c.id), Loop::Kind::promise, Loop::Source::granola);
        EXPECT_EQ(context::cardMeetingNotesKey(card), c.key);
    }
    Loop card = test::loop(QStringLiteral("promise:m@1712000000:4"), Loop::Kind::promise, Loop::Source::granola);
    context::CardAccounts connected;
    connected.meetingNotes = true;
    const std::vector<ContextItem> items = cardItems(card, std::nullopt, {}, connected);
    ASSERT_EQ(items.size(), 2u);
    // The time of the note is read from the digits behind the @ in its key, not taken from the
    // card.
    EXPECT_EQ(items[1].at, Timestamp::fromUnixSeconds(1712000000));
    // With the meeting notes disconnected the card brings no note of theirs.
    const std::vector<ContextItem> alone = cardItems(card, std::nullopt, {}, {});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_TRUE(alone[0].relations.empty());
}

TEST(ContextCardItemsTest, NumbersFromOutsideAreReadStrictly) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Accepted are an optional minus, digits, and a point that has digits behind it. Infinities,
    // exponents, spaces and a bare trailing point are refused, though common number parsers take
    // some of them; an infinity or a NaN would upset any later comparison of times.
    for (const Case& c : {Case{"1712000000", 1712000000.0}, Case{"-3.5", -3.5}, Case{"inf", std::nullopt},
                          Case{"nan", std::nullopt}, Case{"1e3", std::nullopt}, Case{" 1", std::nullopt},
                          Case{"1.", std::nullopt}, Case{"", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(context::strictDecimal(QString::fromLatin1(c.text)), c.value);
    }
}

} // namespace
} // namespace brx
