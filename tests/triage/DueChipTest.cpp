// The due chip of a card, the Gmail compose link, and moving a due promise
// to the next work day with a note asking for it.

#include "triage/DueChip.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/GmailCompose.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"

#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::due_chip_test {
namespace {

// Ends with the question mark, so the expected items follow directly.
const QString kGmail = QStringLiteral("https://mail.google.com/mail/?");

// The items come in a fixed order: the account if given, then view, fs, to and su, and the body
// only if it has text. Inside a value, letters, marks and numbers of any script stay as they are,
// along with - . _ and ~, and everything else becomes the percent codes of its UTF-8 bytes. So
// "Q&A = yes" turns into Q%26A%20%3D%20yes, with a space as %20 and not as a plus.
TEST(GmailComposeLink, EveryValueIsEncodedButLettersMarksAndNumbers) {
    const struct {
        const char* name;
        QString to, subject, body;
        std::optional<QString> account;
        QString link;
    } cases[] = {
        {"no body, no account", QStringLiteral("a+b@x.com"), QStringLiteral("Q&A = yes"), QString(), std::nullopt,
         kGmail + QStringLiteral("view=cm&fs=1&to=a%2Bb%40x.com&su=Q%26A%20%3D%20yes")},
        {"the account first, accented letters as they are", QStringLiteral("a+b@x.com"),
         QStringLiteral("Caf\u00E9 cr\u00E8me"), QStringLiteral("Hi Zo\u00EB,\nok"), QStringLiteral("me@x.com"),
         kGmail + QStringLiteral("authuser=me%40x.com&view=cm&fs=1&to=a%2Bb%40x.com&su=Caf\u00E9%20cr\u00E8me&body="
                                 "Hi%20Zo\u00EB%2C%0Aok")},
        {"what would start another item stays inside its value", QStringLiteral("x@y.com&su=hi#frag"),
         QStringLiteral("a=b&body=c"), QStringLiteral("100%"), std::nullopt,
         kGmail + QStringLiteral("view=cm&fs=1&to=x%40y.com%26su%3Dhi%23frag&su=a%3Db%26body%3Dc&body=100%25")},
        {"-._~, marks and other numbers stay; the rest in UTF-8", QStringLiteral("a-b.c_d~e@x.com"),
         QStringLiteral("e\u0301 \u0661\u0662 \U0001F44D"), QString(), std::nullopt,
         kGmail + QStringLiteral("view=cm&fs=1&to=a-b.c_d~e%40x.com&su=e\u0301%20\u0661\u0662%20%F0%9F%91%8D")},
    };
    for (const auto& c : cases) {
        const std::optional<Url> link = gmailComposeURL(c.to, c.subject, c.body, c.account);
        ASSERT_TRUE(link) << c.name;
        EXPECT_EQ(link->text, c.link) << c.name;
        // Read back, every value comes out whole.
        const QUrlQuery query(QUrl(link->text).query(QUrl::FullyEncoded));
        // The query is split while still encoded and only then is a single value decoded. In the
        // third case the address holds "&su=hi#frag"; decoding first would cut it there and add a
        // second su item.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded), c.to) << c.name;
        EXPECT_EQ(query.queryItemValue(QStringLiteral("su"), QUrl::FullyDecoded), c.subject) << c.name;
    }
    // Text that is no Unicode makes no link.
    EXPECT_FALSE(gmailComposeURL(QStringLiteral("a@x.com"), QString(QChar(0xD800)), QString(), std::nullopt));
}

// A model at `now` (Wednesday 12 June 2024, 10:00 UTC unless told) with the
// accounts me@x.com and other@x.com, the user called Mo.
struct World {
    // The default time is worked out when a World is made, in the time zone set at that moment.
    // Tests therefore create their ScopedTimeZone before the World.
    explicit World(Timestamp now = test::local(test::kWednesday, 10, 0)) : modelOwned(world.env()) {
        test::setNow(model, now);
        coreState(model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral("Mo"); });
        // The order matters: a promise that names no account is written from the first one.
        sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@x.com")),
                                               test::googleAccount(QStringLiteral("other@x.com"))});
    }
    // The model's own clock, not the real one, so ages and due days come out the same on each run.
    Timestamp now() const { return coreState(model).exactNow; }
    // The id must belong to a card in the model, as the result is dereferenced unchecked.
    const Loop& card(const QString& id) const { return *findLoop(model, id); }

    // Members are built in this order: the model takes its environment from world, and the
    // reference below needs the owned model. Reordering them would use a member before it exists.
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

// A promise to Ana of "the Q3 deck" due `due`, made in the meeting
// "Kickoff", received three hours before `now`.
Loop promiseTo(Timestamp now, std::optional<Timestamp> due) {
    // Every promise made here has the same id, so a test that puts two in one list has to rename
    // one.
    Loop l = test::loop(QStringLiteral("promise:k:0"), Loop::Kind::promise, Loop::Source::calendar);
    l.title = QStringLiteral("the Q3 deck");
    l.counterpart = QStringLiteral("Ana Lima");
    l.counterpartEmail = QStringLiteral("ana@acme.example");
    // Three hours is the age the chip falls back to, shown as "3h", when no due word applies.
    l.receivedAt = now - 3 * 3600;
    l.promise = PromiseRef{};
    l.promise->meeting = QStringLiteral("Kickoff");
    l.promise->dueDate = due;
    return l;
}

// Seconds in a day. Adding it to a local time keeps the clock time because these tests run in UTC,
// where no day is shorter or longer.
constexpr double kDay = 86400;

// A follow-up shows its age in whole days and never less than one: 49 hours give "2d", while 20
// hours or a time in the future give "1d". A promise goes by its due day: "Today", "Overdue", or
// for a later day a word, but that last one only if the promise also has its due text. A reply
// goes by the day it was asked for, if that is today. What is left shows its age.
TEST(DueChip, TheWordBesideACard) {
    // The expected weekday and month names are English, so the locale is pinned for the length of
    // the test.
    const test::ScopedLocale english;
    const test::ScopedTimeZone zone("UTC");
    World w;
    const Timestamp now = w.now();
    // An hour before the model's now. The base card is thus past its due time but still reads
    // "Today", as the chip compares days and not hours.
    const Timestamp todayAt9 = test::local(test::kWednesday, 9, 0);
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        const char* chip;
    } cases[] = {
        {"a follow-up of 20 hours", [&](Loop& l) { l.kind = Loop::Kind::followUp; l.receivedAt = now - 20 * 3600; },
         "1d"},
        {"a follow-up of 49 hours", [&](Loop& l) { l.kind = Loop::Kind::followUp; l.receivedAt = now - 49 * 3600; },
         "2d"},
        {"a follow-up received in the future", [&](Loop& l) { l.kind = Loop::Kind::followUp; l.receivedAt = now + 3600; },
         "1d"},
        {"a follow-up even when due", [&](Loop& l) { l.kind = Loop::Kind::followUp; l.receivedAt = now - 3 * kDay; },
         "3d"},
        {"a promise due this morning", [](Loop&) {}, "Today"},
        {"a promise due yesterday", [&](Loop& l) { l.promise->dueDate = todayAt9 - kDay; }, "Overdue"},
        {"a promise due tomorrow in words",
         [&](Loop& l) {
             // The date alone is not enough: the case further down with the same date but no text
             // shows the age instead.
             l.promise->dueDate = todayAt9 + kDay;
             l.promise->due = QStringLiteral("tomorrow");
         },
         "Tomorrow"},
        {"a promise due Saturday in words",
         [&](Loop& l) {
             // Wednesday the 12th plus three days is Saturday the 15th. The chip is the short
             // weekday of the date, not the text "by Saturday".
             l.promise->dueDate = todayAt9 + 3 * kDay;
             l.promise->due = QStringLiteral("by Saturday");
         },
         "Sat"},
        {"a promise due in eight days in words",
         [&](Loop& l) {
             // Eight days on is the 20th, too far for a weekday to be clear, so the chip gives
             // month and day.
             l.promise->dueDate = todayAt9 + 8 * kDay;
             l.promise->due = QStringLiteral("the 20th");
         },
         "Jun 20"},
        {"a promise due tomorrow without words: its age", [&](Loop& l) { l.promise->dueDate = todayAt9 + kDay; },
         "3h"},
        {"a promise without a due date", [](Loop& l) { l.promise->dueDate.reset(); }, "3h"},
        {"a card without a promise", [](Loop& l) { l.promise.reset(); }, "3h"},
        {"a reply asked for today",
         [&](Loop& l) {
             l.kind = Loop::Kind::reply;
             // 9:00 plus eight hours is 17:00, still the same day.
             l.askedBy = todayAt9 + 8 * 3600;
         },
         "Today"},
        {"a reply asked for next week: its age",
         [&](Loop& l) {
             l.kind = Loop::Kind::reply;
             l.askedBy = todayAt9 + 7 * kDay;
         },
         "3h"},
        {"a reply goes by its ask, not a promise's date", [](Loop& l) { l.kind = Loop::Kind::reply; }, "3h"},
        {"a review two days old",
         [&](Loop& l) {
             // The card keeps its promise due today, yet the chip shows the age of 48 hours: the
             // promise's date counts only on a promise card.
             l.kind = Loop::Kind::review;
             l.receivedAt = now - 2 * kDay;
         },
         "2d"},
    };
    for (const auto& c : cases) {
        // Each case changes a fresh copy of the same promise, so no change leaks into the next.
        Loop card = promiseTo(now, todayAt9);
        c.change(card);
        EXPECT_EQ(triage::dueChip(w.model, card), QString::fromUtf8(c.chip)) << c.name;
    }
}

// The base promise may move, and each refused case breaks just one condition, so a failure points
// to the condition that was lost. Being late does not matter: three days overdue still moves,
// while due tomorrow does not.
TEST(DueChip, OnlyADuePromiseOwedToSomeoneMayMove) {
    const test::ScopedTimeZone zone("UTC");
    World w;
    const Timestamp todayAt9 = test::local(test::kWednesday, 9, 0);
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        bool moves;
    } cases[] = {
        {"due this morning", [](Loop&) {}, true},
        {"overdue", [&](Loop& l) { l.promise->dueDate = todayAt9 - 3 * kDay; }, true},
        {"due tomorrow", [&](Loop& l) { l.promise->dueDate = todayAt9 + kDay; }, false},
        {"no due date", [](Loop& l) { l.promise->dueDate.reset(); }, false},
        {"repeating", [](Loop& l) { l.promise->repeats = QStringLiteral("weekly"); }, false},
        {"made to the user", [](Loop& l) { l.promise->forMe = true; }, false},
        {"from a connector", [](Loop& l) { l.connector = ConnectorRef{}; }, false},
        {"no address", [](Loop& l) { l.counterpartEmail.reset(); }, false},
        {"done", [](Loop& l) { l.status = Loop::Status::done; }, false},
        {"a reply", [](Loop& l) { l.kind = Loop::Kind::reply; }, false},
    };
    for (const auto& c : cases) {
        Loop card = promiseTo(w.now(), todayAt9);
        c.change(card);
        EXPECT_EQ(triage::canMoveDue(w.model, card), c.moves) << c.name;
    }
}

// One move has four effects, checked in turn: the returned compose link, the new due date on the
// card, the toast, and an undo that restores the cards.
TEST(MoveDue, TheNoteTheToastAndTheUndo) {
    const test::ScopedLocale english;
    const test::ScopedTimeZone zone("UTC");
    World w;
    Loop card = promiseTo(w.now(), test::local(test::kWednesday, 9, 0));
    card.promise->account = QStringLiteral("me@x.com");
    card.promise->due = QStringLiteral("today");
    // Set ten minutes back only so that the check below can see the move clear it.
    card.promise->writingSince = w.now() - 600;
    coreState(w.model).setLoops({card});
    // Taken after the card is stored and before the move, as this is the state the undo has to
    // bring back.
    const std::vector<Loop> before = test::cardsAsStored(w.model);

    const std::optional<Url> link = triage::moveDue(w.model, card.id);
    ASSERT_TRUE(link);
    // The subject is the meeting's name and the greeting uses the first word of "Ana Lima". The
    // curly quotes around the title are neither letters, marks nor numbers, so each shows up as
    // three percent codes, such as %E2%80%9C.
    EXPECT_EQ(link->text,
              kGmail + QStringLiteral(
                           "authuser=me%40x.com&view=cm&fs=1&to=ana%40acme.example&su=Kickoff&body=Hi%20Ana%2C%0A%0A"
                           "A%20quick%20heads-up%3A%20I%20need%20a%20little%20more%20time%20for%20%E2%80%9Cthe%20Q3%"
                           "20deck%E2%80%9D%2C%20which%20is%20due%20today.%20Could%20I%20get%20it%20to%20you%20by%20"
                           "Thursday%20instead%3F%0A%0AMo"));
    const PromiseRef& moved = *w.card(card.id).promise;
    // The new date is the start of Thursday; the old hour of 9:00 is not carried over.
    EXPECT_EQ(moved.dueDate, test::local(test::kWednesday.addDays(1), 0, 0));
    EXPECT_EQ(moved.due, QStringLiteral("Thursday"));
    EXPECT_EQ(moved.movedFrom, QStringLiteral("Wednesday"));
    EXPECT_FALSE(moved.writingSince);
    ASSERT_TRUE(coreState(w.model).toast());
    EXPECT_EQ(coreState(w.model).toast()->text,
              QStringLiteral("Moved to Thursday. Your note to Ana is open in Gmail"));
    // Comes last because it puts the old card back, after which the moved values are gone.
    EXPECT_TRUE(test::undoPutsBack(w.model, before));
}

// The note's body and what the card keeps, by the day it moves on and
// where its due date stood.
TEST(MoveDue, TheDayOfferedAndWhereTheDueDateStood) {
    const test::ScopedLocale english;
    const test::ScopedTimeZone zone("UTC");
    // Friday 14 June 2024, two days after the Wednesday used elsewhere. From it, the Saturday and
    // the Sunday, the next work day is Monday the 17th.
    const QDate friday(2024, 6, 14);
    // The offered day counts from now and not from the old due date: a promise nine days late on
    // Wednesday is offered for Thursday. The old date is put in words by its distance: today,
    // yesterday, a weekday when four days back, and month and day when nine days back, where the
    // 12th less nine gives "Jun 3". The card's movedFrom uses the weekday even for today and
    // yesterday.
    const struct {
        const char* name;
        Timestamp now;
        Timestamp due;
        std::function<void(Loop&)> change;
        const char* offered;
        const char* stood;
        const char* movedFrom;
        const char* greeting;
        const char* signOff;
    } cases[] = {
        {"from a Friday", test::local(friday, 16, 0), test::local(friday, 9, 0), [](Loop&) {}, "Monday",
         "is due today", "Friday", "Hi Ana,", "\n\nMo"},
        {"from a Saturday", test::local(friday.addDays(1), 11, 0), test::local(friday, 9, 0), [](Loop&) {}, "Monday",
         "was due yesterday", "Friday", "Hi Ana,", "\n\nMo"},
        {"from a Sunday, four days late", test::local(friday.addDays(2), 11, 0),
         test::local(friday.addDays(-2), 0, 0), [](Loop&) {}, "Monday", "was due Wednesday", "Wednesday", "Hi Ana,",
         "\n\nMo"},
        {"a week late", test::local(test::kWednesday, 10, 0), test::local(test::kWednesday.addDays(-9), 0, 0),
         [](Loop&) {}, "Thursday", "was due Jun 3", "Jun 3", "Hi Ana,", "\n\nMo"},
        {"no name: the greeting from the address", test::local(test::kWednesday, 10, 0),
         test::local(test::kWednesday, 0, 0),
         [](Loop& l) {
             // A name of blanks counts as none. The greeting then takes the first part of the
             // address, so ana.lima gives "Ana".
             l.counterpart = QStringLiteral("  ");
             l.counterpartEmail = QStringLiteral("ana.lima@acme.example");
         },
         "Thursday", "is due today", "Wednesday", "Hi Ana,", "\n\nMo"},
        {"a mailbox: no greeting name", test::local(test::kWednesday, 10, 0), test::local(test::kWednesday, 0, 0),
         [](Loop& l) {
             l.counterpart = QString();
             // An address like support names no person, so the greeting drops the name instead of
             // writing "Hi Support,".
             l.counterpartEmail = QStringLiteral("support@acme.example");
         },
         "Thursday", "is due today", "Wednesday", "Hi,", "\n\nMo"},
    };
    for (const auto& c : cases) {
        // The clock differs by row, so each one needs its own model.
        World w(c.now);
        Loop card = promiseTo(c.now, c.due);
        c.change(card);
        coreState(w.model).setLoops({card});
        const std::optional<Url> link = triage::moveDue(w.model, card.id);
        ASSERT_TRUE(link) << c.name;
        const QUrlQuery query(QUrl(link->text).query(QUrl::FullyEncoded));
        // The whole body is compared, so stray text or a changed line break fails as well as a
        // wrong day.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                  QString::fromUtf8(c.greeting) +
                      QStringLiteral("\n\nA quick heads-up: I need a little more time for \u201Cthe Q3 deck\u201D, "
                                     "which ") +
                      QString::fromUtf8(c.stood) + QStringLiteral(". Could I get it to you by ") +
                      QString::fromUtf8(c.offered) + QStringLiteral(" instead?") + QString::fromUtf8(c.signOff))
            << c.name;
        const PromiseRef& moved = *w.card(card.id).promise;
        EXPECT_EQ(moved.due, QString::fromUtf8(c.offered)) << c.name;
        EXPECT_EQ(moved.movedFrom, QString::fromUtf8(c.movedFrom)) << c.name;
        // Takes the toast up to its first full stop, "Moved to Monday" for instance, which leaves
        // out the part that names the person.
        EXPECT_EQ(coreState(w.model).toast()->text.section(u'.', 0, 0),
                  QStringLiteral("Moved to ") + c.offered)
            << c.name;
    }
}

TEST(MoveDue, TheAccountTheSignOffAndWhatNeverMoves) {
    const test::ScopedLocale english;
    const test::ScopedTimeZone zone("UTC");
    World w;
    const Timestamp due = test::local(test::kWednesday, 9, 0);
    // Splits the encoded query first and decodes only the body, so signs within the note cannot
    // cut it short.
    const auto body = [](const Url& link) {
        return QUrlQuery(QUrl(link.text).query(QUrl::FullyEncoded))
            .queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    };

    // No account named: the first connected one; none connected: no account.
    coreState(w.model).mutatePrefs([](Preferences& p) { p.firstName.clear(); });
    coreState(w.model).setLoops({promiseTo(w.now(), due)});
    std::optional<Url> link = triage::moveDue(w.model, QStringLiteral("promise:k:0"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->text.startsWith(kGmail + QStringLiteral("authuser=me%40x.com&view=cm&"))) << test::str(link->text);
    EXPECT_TRUE(body(*link).endsWith(QStringLiteral(" instead?"))) << test::str(body(*link));
    sourcesState(w.model).setGoogleAccounts({});
    // Stores a fresh promise, since the one from the first move is now due on Thursday and could
    // not move again.
    coreState(w.model).setLoops({promiseTo(w.now(), due)});
    link = triage::moveDue(w.model, QStringLiteral("promise:k:0"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->text.startsWith(kGmail + QStringLiteral("view=cm&"))) << test::str(link->text);

    // A sample only says so; a card that cannot move, or is gone, does nothing.
    Loop sample = promiseTo(w.now(), due);
    // The sample is otherwise a promise that may move, so the mark alone is what stops it.
    sample.isDemo = true;
    Loop repeating = promiseTo(w.now(), due);
    // Both cards come with the same id, and looking one up by id needs them to differ.
    repeating.id = QStringLiteral("promise:k:1");
    repeating.promise->repeats = QStringLiteral("weekly");
    coreState(w.model).setLoops({sample, repeating});
    // Clears the toast left by the moves above; otherwise the check after the two refusals would
    // find that one.
    coreState(w.model).setToast(std::nullopt);
    EXPECT_FALSE(triage::moveDue(w.model, repeating.id));
    EXPECT_FALSE(triage::moveDue(w.model, QStringLiteral("promise:gone")));
    EXPECT_FALSE(coreState(w.model).toast());
    // Comes after the check for no toast, because a sample, unlike the refused cards, does set
    // one.
    EXPECT_FALSE(triage::moveDue(w.model, sample.id));
    ASSERT_TRUE(coreState(w.model).toast());
    EXPECT_EQ(coreState(w.model).toast()->text, QStringLiteral("Sample only. Nothing opens."));
    // Nothing was changed, so there is nothing to take back.
    EXPECT_FALSE(coreState(w.model).toast()->canUndo());
    // Compares the full cards, so a refused or sample move that altered any compared field would
    // show here.
    EXPECT_EQ(coreState(w.model).loops(), (std::vector<Loop>{sample, repeating}));
}

} // namespace
} // namespace brx::due_chip_test
