// Introductions the user owes, asked both ways: whom the promise asks, what
// its card says at each stage, and the answer that brings the card back.

#include "triage/IntrosOwed.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "model/records/Interaction.h"
#include "model/records/PeopleBook.h"
#include "tests/support/Async.h"
#include "tests/support/DecisionsMailWorld.h"
#include "tests/support/ScopedLocale.h"
#include "ui/Notifier.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::intros_owed_test {
namespace {

// Checks introductions the user has promised to make, from the promise's title to the reply of the
// person asked. The early tests feed titles and known people to introTarget and introAsk, and the
// stage tests read the words off a card with a stored or a derived ask. The answer tests start
// from askedCard, which runs markIntroAsked, and hand messages built by answer() to
// takeIntroAnswer or, through a model, to noteIntroAnswer. Owed and Answered hold that model and
// collect the notifications it posts. Times are offsets from one fixed moment, so day counts and
// snoozes can be compared exactly.
QString q(const char* s) { return QString::fromUtf8(s); }

// Timestamp arithmetic is in seconds, so kNow - 3 * kDay lies 259,200 seconds before kNow.
constexpr double kDay = 86'400;
const Timestamp kNow{800'000'000};
const QString kMe = QStringLiteral("me@firm.example");

// In "X to Y" the side that matches the counterpart, by full or first name, is dropped and the
// other side is the person to ask, in either order. "Intro Tamsin to Bram" gives nobody for Orrin
// Keld, because neither side is him. A name needs a capital, ends at a comma and has at most two
// words, so "Tamsin Vale Keld" gives "Tamsin Vale"; a lone initial as in "T Vale" gives nobody.
TEST(IntroTarget, Table) {
    struct Row {
        const char* title;
        const char* counterpart;
        std::optional<const char*> expected;
    };
    const std::vector<Row> rows{
        {"Make an intro to Tamsin Vale", "Orrin Keld", "Tamsin Vale"},
        {"Intro Orrin to Tamsin", "Orrin Keld", "Tamsin"},
        {"Intro Tamsin to Orrin", "Orrin Keld", "Tamsin"},
        {"Intro them to Tamsin", "Orrin Keld", "Tamsin"},
        {"Intro Orrin Keld to Tamsin", "Orrin Keld", "Tamsin"},
        {"Intro Tamsin to Bram", "Orrin Keld", std::nullopt},
        {"Connect Orrin with Tamsin", "Orrin", "Tamsin"},
        {"E-intro Orrin to Tamsin", "Orrin", "Tamsin"},
        {"  send an introduction to Tamsin  ", "Orrin", "Tamsin"},
        {"Intro to tamsin", "Orrin", std::nullopt},
        {"Intro to Tamsin Vale Keld", "Orrin", "Tamsin Vale"},
        {"Intro to Tamsin, the designer", "Orrin", "Tamsin"},
        {"Intro to T Vale", "Orrin", std::nullopt},
        {"Intro to Édith Piaf", "Orrin", "Édith Piaf"},
        {"Send the deck to Tamsin", "Orrin", std::nullopt},
    };
    for (const Row& r : rows) {
        // Converted to QString so that the comparison is by text and not by pointer, while an
        // empty optional still means that the title names nobody to ask.
        const std::optional<QString> expected =
            r.expected ? std::optional<QString>(q(*r.expected)) : std::optional<QString>();
        EXPECT_EQ(triage::introTarget(q(r.title), q(r.counterpart)), expected) << r.title;
    }
}

// An open reply card from `name` at `email`: a person the user knows.
Loop knownBy(const QString& id, const QString& name, const QString& email) {
    Loop card = test::loop(id);
    card.counterpart = name;
    card.counterpartEmail = email;
    return card;
}

// The user made this promise to Orrin Keld one day before kNow. Tests go on to write through
// card.promise without checking it, so the card must come back with its promise set.
Loop owedIntro(const QString& title) {
    Loop card = test::promiseMadeAt(q("promise:1"), title, kNow - kDay);
    card.counterpart = q("Orrin Keld");
    card.counterpartEmail = q("orrin@keld.example");
    return card;
}

struct Owed : test::DecisionsMailWorld {
    test::ScopedLocale locale;
    std::vector<Notifier::Notification> posted;

    Owed() : DecisionsMailWorld(kMe, kNow) {
        // The callback captures this, so an Owed has to stay where it was constructed: a copy
        // would still post into the first object's list.
        listState(*model).notifier->deliver = [this](const Notifier::Notification& n) {
            posted.push_back(n);
        };
    }
    // The promise card goes last because ask() reads loops().back(); the people before it are the
    // ones introAsk can find. The list is taken by value, so the caller's rows stay unchanged.
    void known(std::vector<Loop> people, const Loop& card) {
        people.push_back(card);
        coreState(*model).setLoops(people);
    }
    std::optional<IntroAsk> ask() const { return triage::introAsk(*model, coreState(*model).loops().back()); }
};

TEST(IntroAsk, AsksTheOneKnownPersonTheTitleNames) {
    const Loop card = owedIntro(q("Make an intro to Tamsin Vale"));
    const Loop tamsin = knownBy(q("gmail:t"), q("Tamsin Vale"), q("Tamsin@Vale.example"));
    // The title is the same in each row and only the known people change. Two addresses under one
    // name leave the choice open, so nobody is asked rather than the first match. The last three
    // rows have a single match whose address cannot be asked: the counterpart's, the user's own,
    // or one that takes no replies.
    const std::vector<std::pair<const char*, std::vector<Loop>>> none{
        {"nobody of that name", {knownBy(q("gmail:b"), q("Bram Holt"), q("bram@holt.example"))}},
        {"two of that name", {tamsin, knownBy(q("gmail:u"), q("Tamsin Vale"), q("tv@other.example"))}},
        {"only at the counterpart's address", {knownBy(q("gmail:o"), q("Tamsin Vale"), q("orrin@keld.example"))}},
        {"only at an own address", {knownBy(q("gmail:m"), q("Tamsin Vale"), kMe)}},
        {"only at a no-reply address", {knownBy(q("gmail:n"), q("Tamsin Vale"), q("noreply@vale.example"))}},
    };
    for (const auto& [what, people] : none) {
        // A new world for each row, so that people from one row cannot be found in the next.
        Owed w;
        w.known(people, card);
        EXPECT_FALSE(w.ask()) << what;
    }

    Owed w;
    w.known({tamsin}, card);
    const std::optional<IntroAsk> ask = w.ask();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->name, q("Tamsin Vale"));
    EXPECT_EQ(ask->email, q("tamsin@vale.example"));
    // Finding the person does not count as asking: askedAt stays empty until markIntroAsked sets
    // it.
    EXPECT_FALSE(ask->askedAt);

    // A company entry is never asked.
    Owed company;
    Interaction org;
    org.loopID = q("gmail:c");
    // The name is exactly the one in the title, so a match by name alone would accept this entry.
    // The "org:" form of person is what makes it a company.
    org.person = q("org:vale.example");
    org.name = q("Tamsin Vale");
    listState(*company.model).setInteractions({org});
    company.known({}, card);
    EXPECT_FALSE(company.ask());
}

TEST(IntroAsk, NoneForTheAskerOrCardsThatAreNoOwedIntroduction) {
    Owed w;
    // Surname and address both differ from Orrin Keld's, and still no ask comes back: sharing the
    // first name is enough to rule a person out.
    const Loop orrin = knownBy(q("gmail:o2"), q("Orrin Vale"), q("orrin@vale.example"));
    w.known({orrin}, owedIntro(q("Intro to Orrin Vale")));
    EXPECT_FALSE(w.ask()) << "the person to ask has the counterpart's first name";

    // The same stored ask goes on all three cards below, so a refusal comes from the card itself
    // and not from a lack of somebody to ask. They differ from an owed introduction by the forMe
    // flag, by the id prefix, and by the kind.
    IntroAsk stored;
    stored.name = q("Bram Holt");
    stored.email = q("bram@holt.example");
    Loop forMe = owedIntro(q("Intro to Bram"));
    forMe.promise->forMe = true;
    forMe.promise->introTo = stored;
    Loop noNotes = owedIntro(q("Intro to Bram"));
    noNotes.id = q("nonotes:1");
    noNotes.promise->introTo = stored;
    Loop reply = owedIntro(q("Intro to Bram"));
    reply.kind = Loop::Kind::reply;
    reply.promise->introTo = stored;
    for (const Loop& card : {forMe, noNotes, reply})
        EXPECT_FALSE(triage::introAsk(*w.model, card)) << card.id.toStdString();
    // The stage reads a stored ask of any promise card directly.
    EXPECT_EQ(triage::introStage(forMe, *w.model), triage::IntroStage::notAsked);
    EXPECT_EQ(triage::introActionTitle(noNotes, *w.model), q("Ask Bram"));
}

// The double opt-in, stage by stage: what the card's action, its line and
// its progress words say.
TEST(IntroStages, WordsOfEachStage) {
    struct Row {
        const char* what;
        // Applied to an ask that already has its name and address, so a row gives only the times
        // and the answer that make its stage.
        std::function<void(IntroAsk&)> change;
        triage::IntroStage stage;
        const char* action;
        const char* line;
        const char* progress;
    };
    // The stage follows from askedAt and answeredAt alone. A yes and a no are both "answered", and
    // declined only changes the words: after a yes the next e-mail goes to both people, after a no
    // to Orrin alone. The waiting line counts days from askedAt to the model's clock, here three.
    const std::vector<Row> rows{
        {"not asked", [](IntroAsk&) {}, triage::IntroStage::notAsked, "Ask Tamsin",
         "Asks Tamsin (tamsin@vale.example) first, then introduces them once Tamsin answers.", "Asking Tamsin"},
        {"asked three days ago", [](IntroAsk& a) { a.askedAt = kNow - 3 * kDay; },
         triage::IntroStage::waitingForAnswer, "Ask Tamsin again", "Asked Tamsin 3 days ago. No answer yet.",
         "Asking Tamsin"},
        {"answered yes",
         [](IntroAsk& a) {
             a.askedAt = kNow - 3 * kDay;
             a.answeredAt = kNow - kDay;
             a.declined = false;
         },
         triage::IntroStage::answered, "Introduce them",
         "Tamsin said yes. The introduction goes to Orrin and Tamsin (tamsin@vale.example).",
         "Introducing Orrin and Tamsin"},
        {"declined",
         [](IntroAsk& a) {
             a.askedAt = kNow - 3 * kDay;
             a.answeredAt = kNow - kDay;
             a.declined = true;
         },
         triage::IntroStage::answered, "Write to Orrin", "Tamsin said no. The note goes to Orrin alone.",
         "Sending to Orrin"},
    };
    Owed w;
    for (const Row& r : rows) {
        Loop card = owedIntro(q("Make an intro to Tamsin Vale"));
        IntroAsk ask;
        ask.name = q("Tamsin Vale");
        ask.email = q("tamsin@vale.example");
        r.change(ask);
        // Tamsin is not added to the people known in this world: a stored ask supplies the name
        // and address by itself.
        card.promise->introTo = ask;
        card.draft = q("a draft"); // a stored ask shows its action all the same
        EXPECT_EQ(triage::introStage(card, *w.model), r.stage) << r.what;
        EXPECT_EQ(triage::introActionTitle(card, *w.model), q(r.action)) << r.what;
        EXPECT_EQ(triage::introStatusLine(card, *w.model), q(r.line)) << r.what;
        EXPECT_EQ(triage::introProgressLine(card), q(r.progress)) << r.what;
    }
}

// A derived ask offers its action only while the card has no draft and the
// AI can draft; it shows no line and no progress.
TEST(IntroStages, DerivedAskOffersItsActionWhileItCanBeDrafted) {
    Owed w;
    const Loop card = owedIntro(q("Make an intro to Tamsin Vale"));
    // The card has no stored ask, so introActionTitle must find Tamsin among the known people, and
    // they have to be in the model before it is called.
    w.known({knownBy(q("gmail:t"), q("Tamsin Vale"), q("tamsin@vale.example"))}, card);
    EXPECT_EQ(triage::introActionTitle(card, *w.model), q("Ask Tamsin"));
    EXPECT_EQ(triage::introStage(card, *w.model), triage::IntroStage::notAsked);
    EXPECT_FALSE(triage::introStatusLine(card, *w.model));
    EXPECT_FALSE(triage::introProgressLine(card));
    Loop drafted = card;
    drafted.draft = q("Hi Tamsin");
    EXPECT_FALSE(triage::introActionTitle(drafted, *w.model));
    // Without secrets there is no drafter. The check uses the card that has no draft, so the
    // missing drafter is the only reason left for the action to disappear.
    sourcesState(*w.model).setSecrets({});
    EXPECT_FALSE(triage::introActionTitle(card, *w.model));
}

// ---- The ask going out, and its answer

Loop askedCard() {
    Loop card = owedIntro(q("Make an intro to Tamsin Vale"));
    IntroAsk ask;
    ask.name = q("Tamsin Vale");
    ask.email = q("tamsin@vale.example");
    card.promise->introTo = ask;
    // Writing time, draft and set-aside time are filled in first so that markIntroAsked has
    // something to clear; on empty fields the checks for it would prove nothing.
    card.promise->writingSince = kNow - 60;
    card.draft = q("Would you like to meet Orrin?");
    card.setAsideForThem = kNow - 60;
    // Below the 3.2 that an answer raises a card to, so the raise can be seen.
    card.rank = 1.5;
    triage::markIntroAsked(card, kNow, q("t-ask"));
    return card;
}

// The defaults make a valid answer: the thread is the one askedCard passes to markIntroAsked, and
// the sender differs from the stored address only in case. The date is one day after the ask, well
// inside its seven-day snooze.
EmailMessage answer(const char* from = "Tamsin@Vale.example", const char* thread = "t-ask") {
    EmailMessage m;
    m.id = q("m-answer");
    m.threadId = q(thread);
    m.from = EmailAddress{q("Tamsin Vale"), q(from)};
    m.subject = q("Re: Orrin");
    m.body = q("Happy to meet Orrin!");
    m.date = kNow + kDay;
    return m;
}

TEST(IntroAnswer, MarkAskedSnoozesForAWeek) {
    const Loop card = askedCard();
    EXPECT_EQ(card.promise->introTo->askedAt, kNow);
    EXPECT_EQ(card.promise->introTo->askThread, q("t-ask"));
    EXPECT_FALSE(card.promise->writingSince);
    // The draft was the text of the ask that has just gone out. The next e-mail on this card is a
    // different one, so the old text must not stay.
    EXPECT_FALSE(card.draft);
    // 7 * 86,400 seconds after kNow, which is 800,604,800. An answer ends the snooze before that.
    EXPECT_EQ(card.snoozedUntil, kNow + 7 * kDay);
    EXPECT_FALSE(card.setAsideForThem);
}

TEST(IntroAnswer, OnlyTheAskedPersonInTheAsksThreadAnswers) {
    const Loop card = askedCard();
    EXPECT_TRUE(triage::answersIntroAsk(card, answer(), q("tamsin@vale.example")));
    // The sender's address is a separate argument and it decides: the message still says it is
    // from Tamsin, but Bram's address is no match.
    EXPECT_FALSE(triage::answersIntroAsk(card, answer(), q("bram@holt.example")));
    EXPECT_FALSE(triage::answersIntroAsk(card, answer("tamsin@vale.example", "t-other"), q("tamsin@vale.example")));
    // An ask takes one answer. Once it has been taken, the same message from the same person in
    // the same thread no longer counts, and neither does one for a card that is done.
    Loop answered = card;
    triage::takeIntroAnswer(answered, answer());
    EXPECT_FALSE(triage::answersIntroAsk(answered, answer(), q("tamsin@vale.example")));
    Loop done = card;
    done.status = Loop::Status::done;
    EXPECT_FALSE(triage::answersIntroAsk(done, answer(), q("tamsin@vale.example")));
}

TEST(IntroAnswer, TakesTheAnswerAndRaisesTheRankOnlyUpward) {
    Loop card = askedCard();
    triage::takeIntroAnswer(card, answer());
    EXPECT_EQ(card.promise->introTo->answeredAt, kNow + kDay);
    EXPECT_FALSE(card.snoozedUntil);
    EXPECT_FALSE(card.draft);
    // 3.2 is a floor and not a fixed value: 1.5 rises to it, while the 4.5 below stays as it is.
    EXPECT_EQ(card.rank, 3.2);
    EXPECT_TRUE(card.message && card.message->contains(q("Happy to meet Orrin")));
    Loop high = askedCard();
    high.rank = 4.5;
    triage::takeIntroAnswer(high, answer());
    EXPECT_EQ(high.rank, 4.5);
}

struct Answered : Owed {
    Answered() {
        sourcesState(*model).setSecrets({}); // no drafter: the next e-mail is not written here
        coreState(*model).setLoops({askedCard()});
    }
    // True when the message was taken as the answer to an ask. noteIntroAnswer is asynchronous, so
    // finish waits for its result before the test looks at the card.
    bool note(const EmailMessage& m) { return test::finish(triage::noteIntroAnswer(*model, m)); }
    // A reference into the model's list, so the tests call it again after each change instead of
    // keeping it.
    const Loop& card() const { return coreState(*model).loops().front(); }
};

TEST(IntroAnswer, TheAnswerBringsTheCardBackWithANote) {
    Answered w;
    EXPECT_TRUE(w.note(answer()));
    EXPECT_EQ(w.card().promise->introTo->answeredAt, kNow + kDay);
    EXPECT_FALSE(w.card().snoozedUntil);
    ASSERT_EQ(w.posted.size(), 1u);
    EXPECT_EQ(w.posted[0].title, q("Tamsin answered"));
    // "Introduce them" is the action title of an ask that was answered and not declined, so the
    // body depends on the answer being stored before the note is worded.
    EXPECT_EQ(w.posted[0].body, q("Introduce them: Make an intro to Tamsin Vale"));
    EXPECT_EQ(w.posted[0].kind, NotifierKind::theyWrote);
    // A second answer changes nothing more.
    EXPECT_FALSE(w.note(answer()));
    EXPECT_EQ(w.posted.size(), 1u);
}

TEST(IntroAnswer, SimpleLookWordsAndNoNoteForADemoCard) {
    Answered simple;
    // With these two preferences the note changes places: the card's own text becomes the title,
    // and the news of the answer moves into the body.
    coreState(*simple.model).mutatePrefs([](Preferences& p) {
        p.simpleWindow = true;
        p.classicLook = false;
    });
    EXPECT_TRUE(simple.note(answer()));
    ASSERT_EQ(simple.posted.size(), 1u);
    EXPECT_EQ(simple.posted[0].title, Notifier::loopText(simple.card()));
    EXPECT_EQ(simple.posted[0].body, q("Tamsin answered, so you can introduce them"));

    Answered demo;
    Loop card = askedCard();
    card.isDemo = true;
    // Replaces the card set by the constructor, so that card() returns the demo card. Its answer
    // is stored like any other; only the notification is left out.
    coreState(*demo.model).setLoops({card});
    EXPECT_TRUE(demo.note(answer()));
    EXPECT_TRUE(demo.card().promise->introTo->answeredAt);
    EXPECT_TRUE(demo.posted.empty());
}

TEST(IntroAnswer, AutomaticRepliesAndBouncesAreNoAnswer) {
    Answered w;
    EmailMessage away = answer();
    // Sender and thread are those of a valid answer, so this header alone turns the message away.
    away.headers[q("auto-submitted")] = q("auto-replied");
    EXPECT_FALSE(w.note(away));
    EmailMessage bounce = answer("mailer-daemon@vale.example");
    bounce.subject = q("Delivery Status Notification (Failure)");
    EXPECT_FALSE(w.note(bounce));
    // This also supports the bounce check above: had the first message been stored as the answer,
    // the second would have been refused for that reason alone.
    EXPECT_FALSE(w.card().promise->introTo->answeredAt);
    EXPECT_TRUE(w.posted.empty());
}

} // namespace
} // namespace brx::intros_owed_test
