// What others promised in a meeting becomes owed cards, and their later mail
// or Slack messages close those cards when they deliver. The decisions model
// and Gmail are fakes on 127.0.0.1; the clock is Berlin's.

#include "triage/TheyPromised.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/EmailMessage.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"

#include "triage/InboxReadEnd.h"
#include "model/ListState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "tests/support/DecisionsMailWorld.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Undone.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::they_promised_test {
namespace {

using Answer = Meeting::Answer;

// This is both the Gmail account and the user's own address in the meeting, so a promise under it
// is the user's and not someone else's.
const QString kMe = QStringLiteral("me@firm.example");
// Monday 2 March 2026: the meeting ran 16:00 to 17:00 in Berlin.
const Timestamp kStart = Timestamp::fromUnixSeconds(1772463600);
// 3600 seconds after the start. Cards take their received date from the start, while the time they
// come up is counted from this end.
const Timestamp kEnd = Timestamp::fromUnixSeconds(1772467200);
// Ten minutes after the meeting, so a message dated kNow is later than a card dated kStart.
const Timestamp kNow = kEnd + 600;

// `due` holds the words as spoken, such as "tomorrow"; the date is worked out when the card is
// made.
GranolaNotes::FoundPromise promised(const char* person, const char* what, std::optional<QString> due = {}) {
    return {QString::fromUtf8(person), QString::fromUtf8(what), std::move(due), std::nullopt};
}

Meeting::Attendee attendee(const char* name, const char* email, std::optional<Answer> answer = Answer::accepted,
                           bool organizes = false) {
    return {QString::fromUtf8(name), QString::fromUtf8(email), answer, organizes};
}

// An owed card of `person` (with `email`) as the meeting check makes them.
Loop owedCard(const QString& id, const QString& person, std::optional<QString> email, Timestamp received = kStart) {
    // The card has a promise but no Gmail reference, due words or held-off address. Tests add
    // those where they matter; a Gmail reference, for one, takes the card out of the delivery
    // check.
    Loop card = test::loop(id, Loop::Kind::followUp, Loop::Source::granola);
    card.title = QStringLiteral("Send you the deck");
    card.counterpart = person;
    card.counterpartEmail = std::move(email);
    card.receivedAt = received;
    PromiseRef ref;
    ref.meeting = QStringLiteral("Launch sync");
    ref.meetingEnd = kEnd;
    card.promise = ref;
    return card;
}

// Joins the fake decisions model and the fake mailbox of the base with a fixed zone and locale.
// Tests set `probability` and `status` before handing over a message, then look at `asked` for
// what was put to the model and at the cards for what came of it.
struct OwedWorld : test::DecisionsMailWorld {
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::ScopedLocale locale;
    // The model's "delivers_it" probability; none: the answer has none.
    std::optional<double> probability = 0.9;

    OwedWorld() : DecisionsMailWorld(kMe, kNow) {
        // The answer is put together at each question and reads `probability` then, so a test can
        // change it after the world is built. Because the lambda holds `this`, the world must stay
        // where it was made.
        answers = [this] {
            QJsonObject answer{{"type", "predicate"}, {"name", "delivers_it"}};
            // Without a value the key is left out altogether, which is how an answer without a
            // probability looks.
            if (probability)
                answer.insert("probability", *probability);
            return QJsonArray{answer};
        };
    }

    // Each call passes the same meeting key, so reading the notes twice gives the same card ids:
    // "owed:", the key, and the promise's place in the list.
    std::vector<Loop> fromMeeting(const std::vector<GranolaNotes::FoundPromise>& found,
                                  const Meeting::AttendeeList& attendees) {
        return triage::owedLoopsFromMeeting(*model, found, QStringLiteral("Launch sync"), kStart, kEnd, attendees,
                                            QStringLiteral("uid1@1772463600"), Loop::Source::granola, kMe);
    }
    // `key` names the message. Together with the card's id it forms the record that the pair was
    // judged, as in "owed:m:0|m1", so a test that wants a fresh judgment has to pass another key.
    void delivered(Person writer, const QString& text, Timestamp at, const QString& key = QStringLiteral("m1")) {
        test::finish(triage::checkDelivery(*model, std::move(writer), text, QStringLiteral("email"), at, key));
    }
    // Each message gets a thread of its own, so a match can't come from a shared thread.
    void mail(const QString& id, const QString& from, Timestamp at, const QString& body = QStringLiteral("Deck attached.")) {
        mailbox.add(test::FakeMail{id, QStringLiteral("t-") + id, from, kMe, QStringLiteral("Deck"), body,
                                   qint64(at.unixSeconds()), {QStringLiteral("INBOX")}, {},
                                   QStringLiteral("text/plain")});
    }
};

TEST(TheyPromised, WriterMatchesTheCardsPerson) {
    const auto person = [](const char* name, std::optional<QString> email = {}, std::optional<QString> domain = {}) {
        return Person{QString::fromUtf8(name), std::move(email), std::move(domain)};
    };
    struct Case {
        const char* name;
        const char* counterpart;
        std::optional<QString> cardEmail;
        Person writer;
        bool matches;
    } const cases[] = {
        {"addresses differing in case only", "Ana Ruiz", QStringLiteral("Ana@Acme.example"),
         person("Ana", QStringLiteral("ana@acme.example")), true},
        {"addresses differ, names equal", "Ana Ruiz", QStringLiteral("ana@acme.example"),
         person("Ana Ruiz", QStringLiteral("ana@other.example")), false},
        {"no card address, full name", "Ana Ruiz", std::nullopt, person("Ana Ruiz", QStringLiteral("ana@acme.example")),
         true},
        {"no card address, first name of the address", "Ana", std::nullopt,
         person("ana.ruiz@acme.example", QStringLiteral("ana.ruiz@acme.example")), true},
        {"no card address, another name", "Ben", std::nullopt, person("Ana Ruiz", QStringLiteral("ana@acme.example")),
         false},
        {"writer without address, card with one, same name", "Ana Ruiz", QStringLiteral("ana@acme.example"),
         person("ana ruiz"), true},
        {"writer without address, card with one, another name", "Ana Ruiz", QStringLiteral("ana@acme.example"),
         person("Ben Ode"), false},
        {"company domain", "Ana Ruiz", QStringLiteral("Ana@Acme.example"),
         person("Acme", std::nullopt, QStringLiteral("acme.example")), true},
        {"company domain, another domain", "Ana Ruiz", QStringLiteral("ana@notacme.example.org"),
         person("Acme", std::nullopt, QStringLiteral("acme.example")), false},
        {"company by name, card without address", "Acme", std::nullopt,
         person("Acme", std::nullopt, QStringLiteral("acme.example")), true},
    };
    for (const Case& c : cases) {
        const Loop card = owedCard(QStringLiteral("owed:x:0"), QString::fromUtf8(c.counterpart), c.cardEmail);
        EXPECT_EQ(triage::writerMatches(card, c.writer), c.matches) << c.name;
    }
}

// Runs one list of promises through the naming, address, wording and timing rules together. A
// promise's place in the list is part of its card's id, so adding a row in the middle changes the
// ids expected below.
TEST(TheyPromised, MeetingPromisesBecomePutOffCards) {
    OwedWorld w;
    // A person the user already deals with, by address.
    Loop known = test::loop(QStringLiteral("r1"));
    // Cleo isn't among the attendees. Her promise is given under an address, and this card is what
    // turns it into her name and lets the address go straight onto the new card.
    known.counterpart = QStringLiteral("Cleo Park");
    known.counterpartEmail = QStringLiteral("cleo@park.example");
    addLoop(*w.model, known);
    // The mix matters: Ana accepted, Ben declined, and two have an address but no name. Ben's
    // refusal is why his address is held off and not put on his card.
    const Meeting::AttendeeList attendees{
        attendee("Ana Ruiz", "Ana@Acme.example", Answer::accepted, true),
        attendee("Ben Ode", "ben@ode.example", Answer::declined),
        attendee("", "dee@nowhere.example", Answer::tentative),
        attendee("", "x1@nowhere.example", Answer::accepted),
    };
    // The second entry is the user, recognised despite the spaces and capitals, and makes no card.
    // Its number isn't given to the next one, so the ids run 0, 2, 3 and on. The last two hold
    // search operators: neither the text of a promise nor a name like that may yield an address.
    const std::vector<Loop> made = w.fromMeeting(
        {
            promised("ana ruiz", "send the user the deck", QStringLiteral("tomorrow")),
            promised(" ME@firm.example ", "nothing"),
            promised("Ben", "share the user's notes", QStringLiteral("Friday")),
            promised("Zed@Unknown.example", "Check the numbers"),
            promised("Dee", "call back"),
            promised("x1@nowhere.example", "write up"),
            promised("cleo@park.example", "book a room"),
            promised("Mo", "follow up on x@y.example OR in:inbox"),
            promised("x@y.example OR in:inbox", "look into it"),
        },
        attendees);

    // `email` is the address on the card itself and `heldOff` the one kept aside in the promise.
    // No row has both, and the last two have neither.
    struct Expected {
        const char* id;
        const char* title;
        const char* counterpart;
        std::optional<QString> email;
        std::optional<QString> heldOff;
        Timestamp comesUp;
    };
    // Due tomorrow (Tuesday): 09:00 Wednesday is before the meeting's end
    // plus two days, 17:00 Wednesday. Due Friday: 09:00 Saturday.
    const Timestamp twoDaysOn = Timestamp::fromUnixSeconds(1772640000);
    // A card comes up at the later of two times: two days after the meeting's end, or nine on the
    // morning after the due day. Ben's Friday gives Saturday 09:00, which is past Wednesday 17:00
    // and so wins. In the titles "the user" becomes "you" and "the user's" becomes "your".
    const Expected expected[] = {
        {"owed:uid1@1772463600:0", "Send you the deck", "Ana Ruiz", QStringLiteral("ana@acme.example"), std::nullopt,
         twoDaysOn},
        {"owed:uid1@1772463600:2", "Share your notes", "Ben Ode", std::nullopt, QStringLiteral("ben@ode.example"),
         Timestamp::fromUnixSeconds(1772870400)},
        {"owed:uid1@1772463600:3", "Check the numbers", "Zed@Unknown.example", std::nullopt,
         QStringLiteral("zed@unknown.example"), twoDaysOn},
        {"owed:uid1@1772463600:4", "Call back", "Dee", QStringLiteral("dee@nowhere.example"), std::nullopt, twoDaysOn},
        {"owed:uid1@1772463600:5", "Write up", "x1@nowhere.example", QStringLiteral("x1@nowhere.example"), std::nullopt,
         twoDaysOn},
        {"owed:uid1@1772463600:6", "Book a room", "Cleo Park", QStringLiteral("cleo@park.example"), std::nullopt,
         twoDaysOn},
        {"owed:uid1@1772463600:7", "Follow up on x@y.example OR in:inbox", "Mo", std::nullopt, std::nullopt, twoDaysOn},
        {"owed:uid1@1772463600:8", "Look into it", "x@y.example OR in:inbox", std::nullopt, std::nullopt, twoDaysOn},
    };
    // The loop reads `expected` by the index of `made`, so a wrong count has to end the test here.
    ASSERT_EQ(made.size(), std::size(expected));
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Expected& e = expected[i];
        const Loop& card = made[i];
        EXPECT_EQ(card.id, QString::fromUtf8(e.id));
        EXPECT_EQ(card.title, QString::fromUtf8(e.title)) << e.id;
        EXPECT_EQ(card.counterpart, QString::fromUtf8(e.counterpart)) << e.id;
        EXPECT_EQ(card.counterpartEmail, e.email) << e.id;
        ASSERT_TRUE(card.promise) << e.id;
        EXPECT_EQ(card.promise->heldOff, e.heldOff) << e.id;
        EXPECT_EQ(card.snoozedUntil, e.comesUp) << e.id;
        EXPECT_EQ(card.kind, Loop::Kind::followUp);
        EXPECT_EQ(card.source, Loop::Source::granola);
        EXPECT_EQ(card.receivedAt, kStart);
        EXPECT_EQ(card.promise->meeting, QStringLiteral("Launch sync"));
        EXPECT_EQ(card.promise->meetingEnd, kEnd);
        EXPECT_EQ(card.promise->account, kMe);
        // The cards are handed back and also stored in the model; callers don't add them
        // themselves.
        EXPECT_TRUE(findLoop(*w.model, card.id)) << e.id;
    }
    EXPECT_EQ(made[0].promise->due, QStringLiteral("tomorrow"));
    // The words are kept as they were spoken, and a date is worked out beside them. Without due
    // words both stay empty, as the third card shows.
    EXPECT_TRUE(made[0].promise->dueDate);
    EXPECT_FALSE(made[2].promise->due);
    EXPECT_FALSE(made[2].promise->dueDate);

    // Read again, even after one was closed: nothing new.
    closeLoop(*w.model, made[0].id, QStringLiteral("Done"), false, false);
    // The same promise again takes place 0 and so would get the id of the card just closed.
    // Closing it doesn't free the id for a new card.
    EXPECT_TRUE(w.fromMeeting({promised("ana ruiz", "send the user the deck")}, attendees).empty());
}

TEST(TheyPromised, HeldOffAddressMovesOntoTheCardOnce) {
    OwedWorld w;
    // The two entries have the same name, and their addresses differ only in case, yet they count
    // as two people. "Ben" therefore stays as it was spoken instead of becoming "Ben Ode".
    const std::vector<Loop> made =
        w.fromMeeting({promised("Ben", "share notes")}, {attendee("Ben Ode", "Ben@Ode.example", std::nullopt),
                                                         attendee("Ben Ode", "ben@ode.example", Answer::needsAction)});
    // Two attendees called Ben: nobody is resolved, nobody's address is used.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].counterpart, QStringLiteral("Ben"));
    EXPECT_FALSE(made[0].counterpartEmail);

    // One Ben, who declined: the address waits until the user adds it, once.
    OwedWorld v;
    // With a single Ben the name can be completed, but he declined the meeting, so his address
    // isn't put on the card yet.
    const Loop card = v.fromMeeting({promised("Ben", "share notes")},
                                    {attendee("Ben Ode", "Ben@Ode.example", Answer::declined)})
                          .at(0);
    EXPECT_EQ(card.counterpart, QStringLiteral("Ben Ode"));
    EXPECT_FALSE(card.counterpartEmail);
    // The address moves: it appears on the card in lower case and is gone from the promise, so a
    // second call has nothing left to add.
    triage::addHeldOffAddress(*v.model, card.id);
    EXPECT_EQ(v.card(card.id).counterpartEmail, QStringLiteral("ben@ode.example"));
    EXPECT_FALSE(v.card(card.id).promise->heldOff);
    // A card that has an address keeps it.
    changeLoop(*v.model, card.id, [](Loop& c) { c.promise->heldOff = QStringLiteral("other@ode.example"); });
    triage::addHeldOffAddress(*v.model, card.id);
    EXPECT_EQ(v.card(card.id).counterpartEmail, QStringLiteral("ben@ode.example"));
}

// The prompt is compared whole, since its wording is what the model judges. The first half has
// each optional part; the second drops the meeting and the due words and tests the cut.
TEST(TheyPromised, DeliveryPromptNamesThePromiseAndCutsTheMessage) {
    Loop card = owedCard(QStringLiteral("owed:x:0"), QStringLiteral("Ana Ruiz"), std::nullopt);
    card.promise->due = QStringLiteral("Friday");
    EXPECT_EQ(triage::deliveryPrompt(card, QStringLiteral("Here it is."), QStringLiteral("Slack")),
              QStringLiteral("In the meeting “Launch sync”, Ana Ruiz said they would: Send you the deck (by Friday)\n\n"
                             "Their later Slack message to the user:\n---\nHere it is.\n---"));
    // Without a meeting or due words their phrases disappear entirely, leaving no empty quotes or
    // brackets.
    card.promise->meeting.reset();
    card.promise->due.reset();
    // 2999 letters, a space and 2000 more. The prompt keeps the 2999 and ends them with an
    // ellipsis; the space and what follows it are dropped.
    const QString longText = QString(2999, u'a') + u' ' + QString(2000, u'b');
    EXPECT_EQ(triage::deliveryPrompt(card, longText, QStringLiteral("email")),
              QStringLiteral("Ana Ruiz said they would: Send you the deck\n\nTheir later email message to the user:\n"
                             "---\n") +
                  QString(2999, u'a') + QStringLiteral("…\n---"));
}

TEST(TheyPromised, ADeliveryClosesAtEightTenths) {
    // `status` is the HTTP status of the fake model, and `meanwhile` runs while its answer is on
    // the way. `closes` means closed by this check, so it is false when the user closed the card
    // first. `recorded` is false only for the failed answer, which leaves the pair open to be
    // judged later.
    struct Case {
        const char* name;
        std::optional<double> probability;
        int status;
        std::function<void(AppModel&)> meanwhile;
        bool closes;
        bool recorded;
    } const cases[] = {
        {"0.8 closes", 0.8, 200, nullptr, true, true},
        {"0.79 does not", 0.79, 200, nullptr, false, true},
        {"no probability does not", std::nullopt, 200, nullptr, false, true},
        {"no answer records nothing", 0.9, 500, nullptr, false, false},
        {"closed by the user meanwhile", 0.9, 200,
         [](AppModel& m) { closeLoop(m, QStringLiteral("owed:m:0"), QStringLiteral("Done"), false, false); },
         false, true},
        {"replaced by a newer copy meanwhile", 0.9, 200,
         [](AppModel& m) {
             // One second's difference in the received date is enough to make it another copy. The
             // answer was about the old one, so it must not close this one.
             changeLoop(m, QStringLiteral("owed:m:0"), [](Loop& c) { c.receivedAt = c.receivedAt + 1; });
         },
         false, true},
    };
    for (const Case& c : cases) {
        OwedWorld w;
        w.probability = c.probability;
        w.status = c.status;
        addLoop(*w.model, owedCard(QStringLiteral("owed:m:0"), QStringLiteral("Ana Ruiz"),
                                   QStringLiteral("ana@acme.example")));
        if (c.meanwhile)
            w.whileAnswering = [&] { c.meanwhile(*w.model); };
        // Taken before the message arrives, for comparing with the cards after the undo.
        const std::vector<Loop> before = test::cardsAsStored(*w.model);
        w.delivered(Person{QStringLiteral("Ana Ruiz"), QStringLiteral("ana@acme.example"), std::nullopt},
                    QStringLiteral("Deck attached."), kNow);
        EXPECT_FALSE(w.asked.empty()) << c.name;
        EXPECT_EQ(syncState(*w.model).deliveryChecked.contains(QStringLiteral("owed:m:0|m1")), c.recorded)
            << c.name;
        // Left out where something happened meanwhile: in one of those rows the user's own closing
        // makes the card closed, which says nothing about the check.
        if (!c.meanwhile) {
            EXPECT_EQ(w.closed(QStringLiteral("owed:m:0")), c.closes) << c.name;
        }
        if (!c.closes)
            continue;
        // The resolution uses the first name only, while the card and the writer have the full
        // one.
        EXPECT_EQ(w.card(QStringLiteral("owed:m:0")).resolution, QStringLiteral("Ana followed through")) << c.name;
        EXPECT_EQ(w.card(QStringLiteral("owed:m:0")).closedByJudgment, true) << c.name;
        ASSERT_TRUE(coreState(*w.model).toast()) << c.name;
        const Activity& entry = listState(*w.model).activity().back();
        EXPECT_EQ(entry.kind, Activity::Kind::closedOnItsOwn) << c.name;
        // The toast names the activity entry it belongs to, and only that one, which ties the
        // message on screen to this closing.
        EXPECT_EQ(coreState(*w.model).toast()->logged, TextList{entry.id}) << c.name;
        // The undo also reopens the card, and the next step relies on that: a second closing could
        // show only on an open card.
        EXPECT_TRUE(test::undoPutsBack(*w.model, before)) << c.name;

        // Judged once in the run: the same message does not close it again.
        w.delivered(Person{QStringLiteral("Ana Ruiz"), QStringLiteral("ana@acme.example"), std::nullopt},
                    QStringLiteral("Deck attached."), kNow);
        // The record of the judged pair outlasts the undo. The model isn't asked again, so the
        // card the user has reopened stays open.
        EXPECT_EQ(w.asked.size(), 1u) << c.name;
        EXPECT_FALSE(w.closed(QStringLiteral("owed:m:0"))) << c.name;
    }
}

TEST(TheyPromised, OneMessageIsJudgedAgainstThreeCardsAtMost) {
    OwedWorld w;
    // Far below the closing mark, so none of the cards closes and only the limit can stop the
    // questions.
    w.probability = 0.1;
    for (int i = 0; i < 4; ++i)
        addLoop(*w.model, owedCard(QStringLiteral("owed:m:") + QString::number(i), QStringLiteral("Ana Ruiz"),
                                   QStringLiteral("ana@acme.example")));
    // Made after the message, a demo, another person's, not a bare
    // follow-up: never asked about.
    addLoop(*w.model, owedCard(QStringLiteral("later"), QStringLiteral("Ana Ruiz"),
                               QStringLiteral("ana@acme.example"), kNow + 1));
    Loop demo = owedCard(QStringLiteral("demo"), QStringLiteral("Ana Ruiz"), QStringLiteral("ana@acme.example"));
    demo.isDemo = true;
    addLoop(*w.model, demo);
    addLoop(*w.model,
            owedCard(QStringLiteral("ben"), QStringLiteral("Ben Ode"), QStringLiteral("ben@ode.example")));
    Loop threaded = owedCard(QStringLiteral("threaded"), QStringLiteral("Ana Ruiz"), QStringLiteral("ana@acme.example"));
    // An empty Gmail reference is enough: the card is now tied to mail and is no longer a bare
    // follow-up.
    threaded.gmail = GmailRef{};
    addLoop(*w.model, threaded);

    const Person ana{QStringLiteral("Ana Ruiz"), QStringLiteral("ana@acme.example"), std::nullopt};
    w.delivered(ana, QStringLiteral("Nothing yet."), kNow);
    // Four cards would qualify, and three are asked about. The later checks read `asked` by
    // position, so the count must be exact here.
    ASSERT_EQ(w.asked.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w.input(std::size_t(i)).contains(QStringLiteral("Ana Ruiz said they would")));
    // The card past the limit isn't recorded as judged, or it would be passed over for this
    // message for good.
    EXPECT_FALSE(syncState(*w.model).deliveryChecked.contains(QStringLiteral("owed:m:3|m1")));

    // The fourth comes with a later message once the others are out of the
    // way; without consent nothing is asked.
    for (int i = 0; i < 3; ++i)
        closeLoop(*w.model, QStringLiteral("owed:m:") + QString::number(i), QStringLiteral("Done"), false,
                  false);
    // Without consent the message must not be recorded either. The same key m2 is handed over
    // again after consent is given, and only then does the fourth question appear.
    w.agree(false);
    w.delivered(ana, QStringLiteral("Here."), kNow, QStringLiteral("m2"));
    EXPECT_EQ(w.asked.size(), 3u);
    w.agree(true);
    w.delivered(ana, QStringLiteral("Here."), kNow, QStringLiteral("m2"));
    EXPECT_EQ(w.asked.size(), 4u);
    EXPECT_TRUE(syncState(*w.model).deliveryChecked.contains(QStringLiteral("owed:m:3|m2")));

    // No answer about the first of two: the second is not asked about and
    // nothing is recorded.
    Loop other = owedCard(QStringLiteral("owed:n:0"), QStringLiteral("Ana Ruiz"), QStringLiteral("ana@acme.example"));
    // A title of its own makes questions about this card recognisable in the model's input.
    other.title = QStringLiteral("Book the room");
    addLoop(*w.model, other);
    w.status = 500;
    w.delivered(ana, QStringLiteral("Here."), kNow, QStringLiteral("m3"));
    // Only a lower bound, since the failed question may be put more than once. The loop then
    // checks that none of the questions added was about the second card.
    ASSERT_GT(w.asked.size(), 4u);
    for (std::size_t i = 4; i < w.asked.size(); ++i)
        EXPECT_FALSE(w.input(i).contains(QStringLiteral("Book the room")));
    EXPECT_FALSE(syncState(*w.model).deliveryChecked.contains(QStringLiteral("owed:m:3|m3")));
    EXPECT_FALSE(syncState(*w.model).deliveryChecked.contains(QStringLiteral("owed:n:0|m3")));
}

// Follows new cards into the mailbox: one search for each card with an address, then the found
// messages in turn until one delivers.
TEST(TheyPromised, MailSinceTheMeetingIsSearchedForEachNewCard) {
    OwedWorld w;
    const Meeting::AttendeeList attendees{attendee("Ana Ruiz", "ana@acme.example"),
                                          attendee("Ben Ode", "ben+work@ode.example")};
    // Nobody called Mo attended, so that card has no address. It can't be searched for, which is
    // why three cards make only two queries.
    const std::vector<Loop> made = w.fromMeeting(
        {promised("Ana", "send the deck"), promised("Ben", "share notes"), promised("Mo", "call")}, attendees);
    ASSERT_EQ(made.size(), 3u);
    // Ana's search finds a message by someone else on her thread, then one
    // of hers that delivers, then one more of hers.
    w.mail(QStringLiteral("a1"), QStringLiteral("Eve <eve@else.example>"), kNow);
    w.mail(QStringLiteral("a2"), QStringLiteral("Ana Ruiz <Ana@Acme.example>"), kNow);
    w.mail(QStringLiteral("a3"), QStringLiteral("Ana Ruiz <ana@acme.example>"), kNow);
    // Only Ana's query finds anything. Ben's search comes back empty, and his card simply stays as
    // it is.
    w.found = [](const QString& q) {
        return q.startsWith(QStringLiteral("from:ana@")) ? QStringList{"a1", "a2", "a3"} : QStringList{};
    };
    test::finish(triage::checkOwedDelivery(*w.model, made, w.gmail()));

    // The search counts from the meeting's start and not its end, so something sent while it was
    // still running is found too.
    const QString after = QStringLiteral(" after:") + QString::number(qint64(kStart.unixSeconds()));
    EXPECT_EQ(w.queries, (std::vector<QString>{QStringLiteral("from:ana@acme.example") + after + QStringLiteral(" #3"),
                                               QStringLiteral("from:ben+work@ode.example") + after +
                                                   QStringLiteral(" #3")}));
    // Eve's message is never put to the model; Ana's first closes the card
    // and her next is not fetched.
    ASSERT_EQ(w.asked.size(), 1u);
    // The default probability of 0.9 is above the closing mark, so her first message is enough.
    EXPECT_TRUE(w.closed(made[0].id));
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("a3")), 0);
    // In this route the Gmail id serves as the message key, so the record reads as the card's id,
    // a bar and "a2".
    EXPECT_TRUE(syncState(*w.model).deliveryChecked.contains(made[0].id + QStringLiteral("|a2")));
}

// Covers both ways a message reaches the check, handed over directly and found by search. In both
// the name fits and the address doesn't.
TEST(TheyPromised, AnotherSendersReplyNeverClosesWhatWasOwed) {
    OwedWorld w;
    addLoop(*w.model, owedCard(QStringLiteral("owed:m:0"), QStringLiteral("Ana Ruiz"),
                               QStringLiteral("ana@acme.example")));
    // A reply on the thread from someone else, named like her.
    w.delivered(Person{QStringLiteral("Ana Ruiz"), QStringLiteral("ana.ruiz@gmail.example"), std::nullopt},
                QStringLiteral("Deck attached."), kNow);
    // And through the search: her address in the query, someone else's
    // message found.
    w.mail(QStringLiteral("e1"), QStringLiteral("Ana Ruiz <ana@acme.example.evil>"), kNow);
    // The fake search returns this message whatever the query asks. Its address begins with Ana's
    // full address, so the sender has to be compared as a whole and not by its beginning.
    w.found = [](const QString&) { return QStringList{"e1"}; };
    test::finish(triage::checkOwedDelivery(*w.model, {w.card(QStringLiteral("owed:m:0"))}, w.gmail()));
    // The mismatch is settled before the model is asked, so even its default answer of 0.9 has no
    // chance to close the card.
    EXPECT_TRUE(w.asked.empty());
    EXPECT_FALSE(w.closed(QStringLiteral("owed:m:0")));
}

TEST(TheyPromised, TheInboxReadHandsMailFromPeopleOver) {
    OwedWorld w;
    addLoop(*w.model, owedCard(QStringLiteral("owed:m:0"), QStringLiteral("Ana Ruiz"),
                               QStringLiteral("ana@acme.example")));
    // All these messages share one thread and subject, which leaves the sender as the only thing
    // that decides whether the card is concerned.
    const auto message = [](const char* id, const char* name, const char* address, const char* body, Timestamp at) {
        EmailMessage m;
        m.id = QString::fromLatin1(id);
        m.threadId = QStringLiteral("t1");
        m.from = EmailAddress{QString::fromUtf8(name), QString::fromUtf8(address)};
        m.subject = QStringLiteral("Deck");
        m.body = QString::fromUtf8(body);
        m.date = at;
        return m;
    };
    // Built by hand to look like the end of a read, so the test starts where finishInboxRead takes
    // over and needs no mail in the fake mailbox.
    google::InboxRead read;
    read.account = kMe;
    read.readStart = kNow;
    // Someone else on her thread first, then Ana herself.
    read.fromPeople = {message("m2", "Ana Ruiz", "Ana@Acme.example", "Deck attached.", kNow - 60),
                       message("m1", "Eve", "eve@acme.example", "Here is the deck.", kNow - 120)};
    test::finish(google::finishInboxRead(*w.model, read));
    // Of the two messages only Ana's is put to the model. Eve writes from the same company and
    // talks of the deck too, but the card has a full address, so a shared domain isn't enough.
    ASSERT_EQ(w.asked.size(), 1u);
    // Shows that the mail's body reaches the prompt, and that this route calls the channel
    // "email".
    EXPECT_TRUE(w.input(0).contains(QStringLiteral("Their later email message to the user:\n---\nDeck attached.")));
    EXPECT_TRUE(w.closed(QStringLiteral("owed:m:0")));
}

} // namespace
} // namespace brx::they_promised_test
