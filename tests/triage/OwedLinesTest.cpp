// Lines read as things the user owes (to whom, what, by when, how often),
// adding one to the list, and gathering the people such lines may name.
#include "capture/AddOwed.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Person.h"
#include "model/records/WordSet.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/Text.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::owed_lines_test {
namespace {

using capture::Owed;
using test::q;
using test::str;

// These people differ in what is known of them: Ann and Cy have an address, Ben and Dee only a
// name, and Acme a domain in place of an address.
const Person kAnn{QStringLiteral("Ann Lee"), QStringLiteral("ann@lee.example"), std::nullopt};
const Person kBen{QStringLiteral("Ben Ode"), std::nullopt, std::nullopt};
const Person kCy{QStringLiteral("Cy Park"), QStringLiteral("cy@park.example"), std::nullopt};
const Person kDee{QStringLiteral("Dee Roy"), std::nullopt, std::nullopt};
const Person kAcme{QStringLiteral("Acme"), std::nullopt, QStringLiteral("acme.com")};

// "person|what|due|repeats" per thing owed ("-" for none), joined by " ; ".
std::string describe(const std::vector<Owed>& owed) {
    // Nothing owed gives an empty text, which is how the cases below say that a line was not
    // taken.
    QStringList out;
    for (const Owed& o : owed)
        out.push_back(QStringList{o.person ? o.person->name : QStringLiteral("-"), o.what,
                                  o.due.value_or(QStringLiteral("-")), o.repeats.value_or(QStringLiteral("-"))}
                          .join(u'|'));
    return str(out.join(QStringLiteral(" ; ")));
}

TEST(OwedLines, ReadsWhatIsOwedToWhomByWhenAndHowOften) {
    // Pins the locale for the test, so that the outcome does not depend on the machine it runs on.
    const test::ScopedLocale english;
    const std::vector<Person> nobody;
    const std::vector<Person> ann{kAnn};
    struct Case {
        const char* text;
        std::vector<Person> people;
        bool meant;
        const char* owed;
    } cases[] = {
        // A question is never owed, whatever the flag.
        {"Should I call Ann?", ann, true, ""},
        {"Should I call Ann?", ann, false, ""},
        // An action verb needs three words or a lead-in; other words need
        // the lead-in or the caller's word.
        {"Call Ann", nobody, false, ""},
        {"Call Ann tomorrow", nobody, false, "-|Call Ann|tomorrow|-"},
        {"Remind me to call Ann", nobody, false, "-|Call Ann|-|-"},
        {"  todo: buy milk ", nobody, false, "-|Buy milk|-|-"},
        {"Groceries", nobody, false, ""},
        {"Groceries", nobody, true, "-|Groceries|-|-"},
        {"x", nobody, true, ""},
        // Known people: the name stays in what is owed; a line of names
        // alone owes nothing.
        {"Ann", ann, true, ""},
        {"Ann Lee", ann, true, ""},
        {"Remind me to call Ann", ann, false, "Ann Lee|Call Ann|-|-"},
        {"Send the contract to acme today", {kAcme}, false, "Acme|Send the contract to acme|today|-"},
        // The told form: owed to the first person named, when known.
        {"I told Ann I'd send the deck", ann, false, "Ann Lee|Send the deck|-|-"},
        {"I told Ann I\xE2\x80\x99" "d send the deck by Friday", ann, false, "Ann Lee|Send the deck|Friday|-"},
        {"I told Ann I'd send the deck", nobody, false, ""},
        {"I told Ann I'd send the deck", nobody, true, "-|I told Ann I'd send the deck|-|-"},
        {"I promised Ann and Ben I'd call", {kBen, kAnn}, false, "Ben Ode|Call|-|-"},
        {"I told Ann I'd x", ann, true, ""},
        // At most three people, in the order of the list; a full name
        // outweighs a first name.
        {"Send Ann, Ben, Cy and Dee the notes", {kDee, kCy, kBen, kAnn}, false,
         "Dee Roy|Send Ann, Ben, Cy and Dee the notes|-|- ; Cy Park|Send Ann, Ben, Cy and Dee the notes|-|- ; "
         "Ben Ode|Send Ann, Ben, Cy and Dee the notes|-|-"},
        {"Email Ben Ode and Ann the plan", {kAnn, kBen}, false, "Ben Ode|Email Ben Ode and Ann the plan|-|-"},
        // Repeats and due words leave what is owed.
        {"Pay rent monthly.", nobody, false, "-|Pay rent|-|monthly"},
        {"Send the report every week", nobody, false, "-|Send the report|-|weekly"},
        {"Water the plants on Sundays", nobody, false, "-|Water the plants|Sunday|weekly"},
        {"Call mom each monday", nobody, false, "-|Call mom|Monday|weekly"},
        {"Send it by Friday", nobody, false, "-|Send it|Friday|-"},
        {"Send the deck, the notes; and the plan.;,", nobody, false, "-|Send the deck, the notes; and the plan|-|-"},
        {"Send\xC2\xA0the   deck\ttomorrow", nobody, false, "-|Send the deck|tomorrow|-"},
    };
    // Take "Water the plants on Sundays": the repeat is read as weekly, the day stays behind as
    // the due word Sunday, and what is left is "Water the plants". Polite lead-ins such as "Remind
    // me to" go as well, and the first letter becomes a capital.
    for (const Case& c : cases)
        EXPECT_EQ(describe(Owed::parse(q(c.text), c.people, c.meant)), c.owed) << c.text << " " << c.meant;
}

// Tests the two splitting steps by themselves, where the text between them can be seen; the
// reading above shows only the end result.
TEST(OwedLines, RepeatAndDuePhrasesComeOutWhole) {
    struct Case {
        const char* text;
        const char* rest;
        const char* repeats;
    } repeats[] = {
        {"Call mom every Tuesdays", "Call mom Tuesday", "weekly"},
        {"Email weekly reports", "Email weekly reports", "-"},
        {"Email the team weekly !", "Email the team", "weekly"},
        {"Back up   each month the disk", "Back up the disk", "monthly"},
        {"Meet on Monday", "Meet on Monday", "-"},
    };
    // A named day is left in the text in the singular, "Tuesday" for "every Tuesdays", so that it
    // can still be read as the due day. A bare "weekly" counts at the end of the line but not
    // before a noun, as in "weekly reports", while "each month" comes out of the middle too.
    for (const Case& c : repeats) {
        const auto [rest, repeat] = Owed::splitRepeat(q(c.text));
        EXPECT_EQ(str(rest), c.rest) << c.text;
        EXPECT_EQ(str(repeat.value_or(QStringLiteral("-"))), c.repeats) << c.text;
    }

    struct DueCase {
        const char* text;
        // The first place where this stands in the text is used, so it must not occur earlier in
        // the line.
        const char* phrase; // where the due words stand
        const char* rest;
    } dues[] = {
        // White space inside is left for the reading to make single.
        {"Send it BY Friday please", "Friday", "Send it  please"},
        {"Send it due   Friday", "Friday", "Send it"},
        {"Send standby Friday", "Friday", "Send standby"},
        {"Friday send it", "Friday", "send it"},
    };
    for (const DueCase& c : dues) {
        const QString text = q(c.text);
        const qsizetype at = text.indexOf(q(c.phrase));
        // The range ends just past the phrase: for "Send it BY Friday please" it runs from 11 to
        // 17. The split itself widens it over a "by" or "due" in front, whatever the case or
        // spacing, but not over the end of "standby". The phrase returned is the day alone.
        const auto [rest, phrase] = Owed::splitDue(TextRange{at, at + q(c.phrase).size()}, text);
        EXPECT_EQ(str(rest), c.rest) << c.text;
        EXPECT_EQ(str(phrase), c.phrase) << c.text;
    }
}

// One full name in the text switches off the search by single words for everybody, so "ANN LEE and
// ben" finds Ann and not Ben. Whole words are compared, so "annual" does not name Ann, but a dot
// ends a word and "a.ann" does.
TEST(OwedLines, PeopleAreFoundByFullNameElseByTheirOneWord) {
    struct Case {
        const char* text;
        const char* found;
    } cases[] = {
        {"lunch with ANN LEE and ben", "Ann Lee"},
        {"lunch with ann and ben", "Ann Lee, Ben Ode"},
        {"annual review at acme's office", ""}, // "acme's" is one word
        {"annual review at acme, then Bo", "Acme, Bo"},
        {"call a.ann", "Ann Lee"},
    };
    // A person without a name of two words is not found by a full name; a
    // one-letter first name never.
    const std::vector<Person> people{kAnn, kBen, kAcme, Person{QStringLiteral("Bo"), std::nullopt, std::nullopt},
                                     Person{QStringLiteral("J Doe"), std::nullopt, std::nullopt}};
    // The people found are joined in the order of the list, not in the order in which the text
    // names them.
    for (const Case& c : cases) {
        QStringList names;
        for (const Person& p : capture::mentioned(q(c.text), people))
            names.push_back(p.name);
        EXPECT_EQ(str(names.join(QStringLiteral(", "))), c.found) << c.text;
    }
    EXPECT_TRUE(capture::mentioned(u"Ann Lee", {}).empty());
    // The one-letter limit holds only for a first name standing alone; as part of a full name the
    // same letter is accepted.
    EXPECT_TRUE(capture::mentioned(u"j doe", {people.back()}).empty() == false);
    EXPECT_TRUE(capture::mentioned(u"j and k", {people.back()}).empty());

    // Words are lower-case runs of letters: a hyphen and a digit split them, so "2nd" leaves "nd".
    // A straight apostrophe stays inside a word and a curly one splits it, so "Don't" is one word
    // but Ann with a curly 's gives "ann" and "s".
    const QSet<QString> words = textWordSet(q("Don't e-mail Ann\xE2\x80\x99s 2nd DRAFT!"));
    EXPECT_EQ(words, (QSet<QString>{q("don't"), q("e"), q("mail"), q("ann"), q("s"), q("nd"), q("draft")}));
}

// Names are compared without regard to case, and an address is worth more than none. Two different
// addresses under one name are two people, so both stay.
TEST(OwedLines, GatheringPeopleKeepsOnePerNameWithTheAddress) {
    const Person bare{QStringLiteral("ann lee"), std::nullopt, std::nullopt};
    const Person other{QStringLiteral("Ann Lee"), QStringLiteral("ann@other.example"), std::nullopt};
    struct Case {
        const char* what;
        std::vector<Person> candidates;
        std::vector<Person> gathered;
    } cases[] = {
        {"a name without an address after one with it", {kAnn, bare}, {kAnn}},
        {"the address takes the place of the bare name", {bare, kBen, kAnn}, {kAnn, kBen}},
        {"two addresses under one name", {kAnn, other}, {kAnn, other}},
        {"an address or nothing for a name", {Person{QStringLiteral("ann@lee.example"), std::nullopt, std::nullopt},
                                              Person{QStringLiteral("  \n"), QStringLiteral("x@y.example"), std::nullopt}},
         {}},
        {"the same key once", {kBen, kBen}, {kBen}},
    };
    // In the second case the entry with the address takes over the place of the bare one, so Ann
    // stays ahead of Ben although she is given last. A name that is blank or is itself an address
    // is left out, even when a proper address comes with it.
    for (const Case& c : cases) {
        std::vector<Person> people;
        // The keys belong to the list of people and must be passed along with it from call to
        // call; they are how a repeated person is noticed.
        TextSet keys;
        for (const Person& p : c.candidates)
            capture::addKnownPerson(p, people, keys);
        EXPECT_EQ(people, c.gathered) << c.what;
    }
}

// A model with a fixed time, so that the times stored on an added card can be compared exactly.
class AddingOwed : public ::testing::Test {
  protected:
    void SetUp() override {
        test::setNow(model, Timestamp{800000000});
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }
    // Reports a missing card and then returns an empty one, so that the test can go on; ASSERT_NE
    // can't be used in a function that returns a value. The reference leads into the model's own
    // loops, so look the card up again after a further add.
    const Loop& added(const QString& id) {
        const Loop* loop = findLoop(model, id);
        EXPECT_NE(loop, nullptr);
        static const Loop none;
        return loop ? *loop : none;
    }

    const test::ScopedLocale english;
    // Must stay before the model, which is built from the environment this gives.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

// Without a due word the rank is 2.0. Friday lifts it to 2.4 and the nearer tomorrow to 3.2, so
// what is due sooner stands higher.
TEST_F(AddingOwed, RankDueDayAndVoiceComeFromWhatIsOwed) {
    struct Case {
        std::optional<QString> due;
        double rank;
        bool dated;
    } cases[] = {
        {std::nullopt, 2.0, false},
        {QStringLiteral("tomorrow"), 3.2, true},
        {QStringLiteral("Friday"), 2.4, true},
    };
    for (const Case& c : cases) {
        const QString id = capture::addOwed(model, Owed{std::nullopt, q("Call my sister"), c.due, std::nullopt}, true);
        const Loop& loop = added(id);
        EXPECT_TRUE(id.startsWith(u"added:"));
        // The user's own words are turned to address the user: "my sister" becomes "your sister".
        EXPECT_EQ(loop.title, q("Call your sister"));
        EXPECT_EQ(loop.rank, c.rank) << c.due.value_or(QString()).toStdString();
        ASSERT_TRUE(loop.promise);
        // The due words are kept as they were said, beside the date worked out from them; without
        // due words there is no date either.
        EXPECT_EQ(loop.promise->due, c.due);
        EXPECT_EQ(loop.promise->dueDate.has_value(), c.dated) << c.due.value_or(QString()).toStdString();
    }
}

// The last argument of addOwed is true for a quiet add. Both ways store the card and schedule a
// save; only the noticed one moves the focus and sets a toast.
TEST_F(AddingOwed, ANoticedAddFocusesAndOffersUndoAQuietOneOnlySaves) {
    const QString mine = capture::addOwed(model, Owed{std::nullopt, q("Book the room"), std::nullopt, q("weekly")}, false);
    const Loop& loop = added(mine);
    EXPECT_EQ(loop.source, Loop::Source::added);
    EXPECT_EQ(loop.kind, Loop::Kind::promise);
    EXPECT_EQ(loop.status, Loop::Status::open);
    // With no person the card has an empty counterpart and no address, and forMe marks it as the
    // user's own.
    EXPECT_EQ(loop.counterpart, QString());
    EXPECT_EQ(loop.counterpartEmail, std::nullopt);
    EXPECT_EQ(loop.receivedAt, Timestamp{800000000});
    EXPECT_FALSE(loop.isDemo);
    EXPECT_EQ(loop.promise->forMe, true);
    EXPECT_EQ(loop.promise->repeats, q("weekly"));
    // There was no meeting, so the time of the add stands in for its end.
    EXPECT_EQ(loop.promise->meetingEnd, Timestamp{800000000});
    // Set, so that the add counts as no new arrival.
    EXPECT_TRUE(loop.addedAt && *loop.addedAt < Timestamp{0});
    EXPECT_EQ(coreState(model).focusedLoopID(), mine);
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_EQ(coreState(model).toast()->text, q("Added to your list"));
    // The toast carries the id of the new card, so that its undo removes that one.
    EXPECT_EQ(coreState(model).toast()->undoAdded, mine);
    EXPECT_TRUE(coreState(model).saveScheduled);

    const QString forAnn = capture::addOwed(model, Owed{kAnn, q("Send the deck"), std::nullopt, std::nullopt}, false);
    EXPECT_EQ(added(forAnn).counterpart, q("Ann Lee"));
    EXPECT_EQ(added(forAnn).counterpartEmail, q("ann@lee.example"));
    // For somebody else the mark is left unset, not set to false.
    EXPECT_EQ(added(forAnn).promise->forMe, std::nullopt);
    // The toast uses only the first name, while the card keeps the full one.
    EXPECT_EQ(coreState(model).toast()->text, q("Added for Ann"));

    const QString forAcme = capture::addOwed(model, Owed{kAcme, q("Sign the contract"), std::nullopt, std::nullopt}, false);
    EXPECT_EQ(coreState(model).toast()->text, q("Added for Acme"));

    // The adds above left a toast and a scheduled save behind. Both are cleared so that what is
    // seen next can only come from the quiet add.
    coreState(model).setToast(std::nullopt);
    coreState(model).saveScheduled = false;
    const QString quiet = capture::addOwed(model, Owed{kAnn, q("Call back"), std::nullopt, std::nullopt}, true);
    EXPECT_NE(added(quiet).id, QString());
    EXPECT_FALSE(coreState(model).toast());
    // The focus stays on the card of the last noticed add.
    EXPECT_EQ(coreState(model).focusedLoopID(), forAcme);
    EXPECT_TRUE(coreState(model).saveScheduled);
}

} // namespace
} // namespace brx::owed_lines_test
