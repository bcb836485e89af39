// Cards set aside until their person writes: whose message brings one back,
// which cards the wake-up pass leaves alone, the notes it gives for the
// they-wrote notice in both looks, the words for when a put-off card comes
// back, and a writer's message reaching the notice through the reminders
// pass.

#include "sending/WhenTheyWrite.h"

#include "capture/PersonReminders.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Person.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/Notifier.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::when_they_write_test {
namespace {

using test::kWednesday;
using test::local;

// Sets cards aside for a person, lets a message from someone arrive, and checks which cards return
// and what the user is told. triage::wakeWhenTheyWrite picks cards with the matching that
// isWritersCard shows, clears their put-off state and returns notes, which capture::personWrote
// passes on to the notifier. The Wake fixture fixes the clock, locale and time zone, so times and
// labels come out the same on any machine. Waking a card uses up its set-aside state, so a test
// has to set the cards again before another pass can wake them.
QString q(const char* s) { return QString::fromUtf8(s); }

// A null pointer becomes no value at all, which is how the rows say that a person or card has no
// address.
std::optional<QString> opt(const char* s) { return s ? std::optional<QString>(q(s)) : std::nullopt; }

// A writer with a domain stands for a company; one without stands for a single person.
Person writer(const char* name, const char* email = nullptr, const char* domain = nullptr) {
    return Person{q(name), opt(email), opt(domain)};
}

Loop cardOf(const char* id, const char* counterpart, const char* email) {
    Loop card = test::loop(q(id));
    card.counterpart = q(counterpart);
    card.counterpartEmail = opt(email);
    return card;
}

TEST(WhenTheyWrite, TheWriterIsTheCardsPersonByDomainThenAddressThenName) {
    const struct {
        const char* name;
        Person writer;
        Loop card;
        bool matches;
    } rows[] = {
        {"a company wins any address at its domain", writer("Acme", "ceo@acme.com", "acme.com"),
         cardOf("c", "Bo Lee", "Bo@Acme.com"), true},
        {"a subdomain is another domain", writer("Acme", nullptr, "acme.com"), cardOf("c", "Bo", "bo@eu.acme.com"),
         false},
        {"a company never wins a card without an address", writer("Acme", nullptr, "acme.com"),
         cardOf("c", "Acme", nullptr), false},
        {"the card's address is compared lower-cased", writer("Ana", "ana@x.com"), cardOf("c", "Ana", "Ana@X.com"),
         true},
        {"different addresses never match, even with the same name", writer("Ana Ruiz", "ana@y.com"),
         cardOf("c", "Ana Ruiz", "ana@x.com"), false},
        {"a card without an address is matched by name", writer("Ana Ruiz", "ana@x.com"),
         cardOf("c", "ana ruiz", nullptr), true},
        {"a writer without an address is matched by name", writer("ANA RUIZ"), cardOf("c", "Ana Ruiz", "ana@x.com"),
         true},
        {"other names", writer("Ana"), cardOf("c", "Ana Ruiz", nullptr), false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(triage::isWritersCard(r.writer, r.card), r.matches) << r.name;
}

// Members are built in the order declared, so the locale and time zone are in force before the
// model and the two moments are made. Keep them at the top.
struct Wake : ::testing::Test {
    test::ScopedLocale english;
    test::ScopedTimeZone zone{"America/New_York"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    const Timestamp now = local(kWednesday, 10, 0);
    const Timestamp asideAt = local(kWednesday, 9, 0);

    Wake() {
        coreState(model).savingStopped = true;
        // The model's clock has to agree with now, since the tests put return times exactly at it
        // or around it.
        test::setNow(model, now);
    }
    // An open reply from Ana Ruiz, set aside for her at nine.
    Loop aside(const char* id) const {
        Loop card = cardOf(id, "Ana Ruiz", "ana@x.com");
        card.title = q("Re: Fwd: the <b>deck</b> & notes");
        card.setAsideForThem = asideAt;
        // 604800 seconds is seven days after asideAt, so at ten the same morning the card is still
        // away.
        card.snoozedUntil = asideAt + 604800;
        return card;
    }
    std::vector<QString> woken(const std::vector<triage::TheyWroteNote>& notes) const {
        std::vector<QString> ids;
        for (const auto& note : notes)
            ids.push_back(note.card);
        return ids;
    }
};

// The message is from 9:15 and the clock says 10:00. Each card differs from the plain one in a
// single respect, and its id says which.
TEST_F(Wake, OnlyOpenCardsSetAsideBeforeTheMessageAndStillAwayComeBack) {
    std::vector<Loop> cards;
    cards.push_back(aside("woken"));
    Loop weekOver = aside("week over");
    // A return time equal to now already counts as back, so there is nothing left to wake.
    weekOver.snoozedUntil = now;
    cards.push_back(weekOver);
    Loop timed = aside("put off to a time");
    // Still snoozed for a week, but to a time and not for a person, so her message doesn't touch
    // it.
    timed.setAsideForThem.reset();
    cards.push_back(timed);
    Loop done = aside("done");
    done.status = Loop::Status::done;
    cards.push_back(done);
    Loop later = aside("set aside after the message");
    later.setAsideForThem = local(kWednesday, 9, 30);
    cards.push_back(later);
    Loop same = aside("set aside with the message");
    // Equal to the message's time, which is not enough: the card must have been set aside strictly
    // before the message.
    same.setAsideForThem = local(kWednesday, 9, 15);
    cards.push_back(same);
    Loop other = aside("someone else's");
    other.counterpartEmail = q("bo@x.com");
    cards.push_back(other);
    Loop sample = aside("sample");
    // A sample card does come back, but no note is given for it, so it is missing from the woken
    // ids below.
    sample.isDemo = true;
    cards.push_back(sample);
    // A reminder of hers still waiting for its moment comes back from being
    // set aside, and its moment stays to come.
    Loop reminder = aside("reminder");
    reminder.kind = Loop::Kind::reminder;
    reminder.reminder = ReminderRef{};
    cards.push_back(reminder);
    coreState(model).setLoops(cards);
    // Made after setLoops, so a signal from filling the list is not counted.
    QSignalSpy pills(&coreState(model), &CoreState::pillChanged);

    const auto notes = triage::wakeWhenTheyWrite(model, writer("Ana Ruiz", "ana@x.com"), local(kWednesday, 9, 15));

    EXPECT_EQ(woken(notes), (std::vector<QString>{q("woken"), q("reminder")}));
    EXPECT_EQ(pills.count(), 1) << "the pill is worked out once for both cards that came back";
    EXPECT_EQ(coreState(model).pill(), computePill(model, computeNeedsYou(model)));
    for (const Loop& before : cards) {
        const Loop* card = findLoop(model, before.id);
        ASSERT_TRUE(card);
        const bool back = before.id == u"woken" || before.id == u"sample" || before.id == u"reminder";
        EXPECT_EQ(!card->snoozedUntil && !card->setAsideForThem, back) << before.id.toStdString();
        if (!back) {
            // Compares the whole card, so a pass that changed some other field of a card it should
            // leave alone would fail here.
            EXPECT_EQ(*card, before) << before.id.toStdString();
        }
    }
    EXPECT_TRUE(findLoop(model, q("reminder"))->reminderPending());
}

// Ana's address and the domain acme.com each match one of the two cards, so a row gives exactly
// one note. The simple look takes its title from the card's notification line and puts the writer
// in the body; the full look does the reverse.
TEST_F(Wake, TheNotesNameTheWriterAndTheCardInEitherLook) {
    Loop company = aside("company");
    company.counterpartEmail = q("bo@acme.com");
    coreState(model).setLoops({aside("person"), company});
    const struct {
        const char* name;
        bool simple;
        Person writer;
        const char* words;
        const char* title; // none: the card's notification line
        const char* body;
    } rows[] = {
        {"full look, a person", false, writer("Ana Ruiz", "ana@x.com"), "Ana", "Ana wrote",
         "Back: the <b>deck</b> & notes"},
        {"full look, a sender without a name", false, writer("ana@x.com", "ana@x.com"), "Ana", "Ana wrote",
         "Back: the <b>deck</b> & notes"},
        {"full look, a company by its name", false, writer("Acme Inc", nullptr, "acme.com"), "Acme Inc",
         "Acme Inc wrote", "Back: the <b>deck</b> & notes"},
        {"simple look", true, writer("Ana Ruiz", "ana@x.com"), "Ana", nullptr, "Ana wrote, so it's back on your list"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The row before has woken one of these cards, so both are put back as set aside.
        coreState(model).setLoops({aside("person"), company});
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.simpleWindow = r.simple;
            p.classicLook = false;
        });
        const auto notes = triage::wakeWhenTheyWrite(model, r.writer, now);
        ASSERT_EQ(notes.size(), 1u);
        const Loop& card = *findLoop(model, notes[0].card);
        EXPECT_EQ(notes[0].writer, q(r.words));
        EXPECT_EQ(notes[0].title, r.title ? q(r.title) : Notifier::loopText(card));
        // "Re: Fwd: " is dropped from the title, while <b> and & stay as plain characters.
        EXPECT_EQ(notes[0].body, q(r.body));
    }
}

TEST_F(Wake, TheLabelSaysWhenACardComesBack) {
    const auto labelled = [&](const char* counterpart, bool forThem, std::optional<Timestamp> until) {
        Loop card = cardOf("c", counterpart, nullptr);
        if (forThem)
            card.setAsideForThem = asideAt;
        card.snoozedUntil = until;
        return triage::whenTheyWriteLabel(card, now);
    };
    const struct {
        const char* name;
        QString label;
        const char* expected;
    } rows[] = {
        {"set aside for the person", labelled("Ana Ruiz", true, asideAt + 604800), "when Ana next writes"},
        {"no first name", labelled("", true, asideAt + 604800), "when  next writes"},
        {"no return moment", labelled("Ana", false, std::nullopt), "later"},
        {"today", labelled("Ana", false, local(kWednesday, 16, 30)), "at 4:30\u202FPM"},
        {"tomorrow", labelled("Ana", false, local(kWednesday.addDays(1), 9, 0)), "tomorrow at 9:00\u202FAM"},
        {"this week", labelled("Ana", false, local(kWednesday.addDays(2), 9, 0)), "Friday at 9:00\u202FAM"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.label, q(r.expected)) << r.name;
}

// Goes through the whole path, from a person's message to a delivered notification, and not
// through the wake-up pass alone.
TEST_F(Wake, AMessageFromThePersonBringsTheCardBackWithOneNotice) {
    std::vector<Notifier::Notification> posted;
    // Replaces delivery with a list, so nothing reaches the desktop and the test can count what
    // would have been shown.
    listState(model).notifier->deliver = [&](const Notifier::Notification& n) { posted.push_back(n); };
    coreState(model).setLoops({aside("gmail:ana")});

    capture::personWrote(model, writer("Ana Ruiz", "ana@x.com"), q("email"), now);

    EXPECT_FALSE(findLoop(model, q("gmail:ana"))->snoozedUntil);
    ASSERT_EQ(posted.size(), 1u);
    // The notification carries the card's id, which ties it to the card that came back.
    EXPECT_EQ(posted[0].identifier, q("gmail:ana"));
    EXPECT_EQ(posted[0].title, q("Ana wrote"));
    // Nobody set aside: nothing more.
    capture::personWrote(model, writer("Ana Ruiz", "ana@x.com"), q("email"), now);
    // The first message cleared the card's set-aside state, so the same message again finds no
    // card to wake and the count stays at 1.
    EXPECT_EQ(posted.size(), 1u);
}

} // namespace
} // namespace brx::when_they_write_test
