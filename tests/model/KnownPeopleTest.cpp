// The people the user deals with, the priority list, a company's
// relationship, the reply habits and the account an ending is recorded
// under.

#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/PersonStanding.h"
#include "model/Toast.h"
#include "model/records/Interaction.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "model/records/RelationshipTally.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

// Builds a reply loop whose counterpart is the given person. A nullopt email makes someone known
// by name only; the source matters because cards from a coding agent are expected to add nobody.
Loop from(const QString& id, const QString& name, std::optional<QString> email,
          LoopSource source = LoopSource::gmail) {
    Loop l = test::loop(id, LoopKind::reply, source);
    l.counterpart = name;
    l.counterpartEmail = std::move(email);
    return l;
}

Interaction with(const QString& person, const QString& name, Interaction::Outcome outcome) {
    Interaction i;
    i.loopID = QStringLiteral("x");
    i.person = person;
    i.name = name;
    i.outcome = outcome;
    return i;
}

// Name and email are read as Latin-1, so keep the literals passed here within that range.
Meeting::Attendee attendee(const char* name, const char* email) {
    Meeting::Attendee a;
    a.name = QString::fromLatin1(name);
    a.email = QString::fromLatin1(email);
    return a;
}

// Flattens people to "name|email" in their given order, so a comparison checks the order as well
// as the content. A missing address leaves nothing after the bar, as in "Jo|", and would look the
// same as an empty one.
QStringList shown(const std::vector<Person>& people) {
    QStringList out;
    for (const Person& p : people)
        out << p.name + u'|' + p.email.value_or(QString());
    return out;
}

// Each row fills a fresh model with cards, interactions or attendees and compares the whole
// gathered list. A row uses one kind of input at a time, so a failure points at the rule for that
// kind; how the three kinds follow one another is checked in the next test.
TEST(KnownPeople, GatheredFromEveryCardTheInteractionsAndTheMeetings) {
    struct Row {
        const char* name;
        std::vector<Loop> loops;
        std::vector<Interaction> interactions;
        Meeting::AttendeeList attendees;
        QStringList expected;
    };
    // Closed before it goes into the table, so the first row shows that a finished card still
    // makes its counterpart known.
    Loop done = from("d", "Dana", QStringLiteral("dana@x.example"));
    done.status = Loop::Status::done;
    // In the second row "Ann Lee" and "Bob" come first without addresses, then "ann lee" arrives
    // with one. Names match without regard to case, so the newcomer takes over Ann's place at the
    // front with its own spelling, and Bob stays second. Two entries with the same name stay apart
    // only when both have an address and the addresses differ.
    const Row rows[] = {
        {"every card counts, a done one too; an address as name and a coding agent do not",
         {done, from("a", "lee@x.example", QStringLiteral("lee@x.example")),
          from("c", "Cody", QStringLiteral("c@x.example"), LoopSource::claudeCode),
          from("o", "Oli", QStringLiteral("oli@x.example"))},
         {},
         {},
         {"Dana|dana@x.example", "Oli|oli@x.example"}},
        {"the one with an address takes the place of the one without",
         {from("1", "Ann Lee", std::nullopt), from("2", "Bob", std::nullopt), from("3", "ann lee", QStringLiteral("ann@x.example"))},
         {},
         {},
         {"ann lee|ann@x.example", "Bob|"}},
        {"after the one with an address, one without is dropped",
         {from("1", "Ann Lee", QStringLiteral("ann@x.example")), from("2", "Ann Lee", std::nullopt)},
         {},
         {},
         {"Ann Lee|ann@x.example"}},
        {"two addresses are two people",
         {from("1", "Ann Lee", QStringLiteral("ann@x.example")), from("2", "Ann Lee", QStringLiteral("al@y.example"))},
         {},
         {},
         {"Ann Lee|ann@x.example", "Ann Lee|al@y.example"}},
        {"a name-only interaction is a person without an address",
         {},
         {with("name:jo", "Jo", Interaction::Outcome::done), with("kim@x.example", "Kim", Interaction::Outcome::done)},
         {},
         {"Jo|", "Kim|kim@x.example"}},
        {"an attendee who is the user is left out",
         {},
         {},
         {attendee("Me", "ME@firm.example"), attendee("Pat", "Pat@Other.example")},
         {"Pat|pat@other.example"}},
    };
    for (const Row& row : rows) {
        OwnedModel modelOwned(test::modelEnv());
        AppModel& model = *modelOwned;
        connectedAddresses(model) = {QStringLiteral("me@firm.example")};
        coreState(model).setLoops(row.loops);
        listState(model).setInteractions(row.interactions);
        // Rows without attendees set no meeting at all, so their expected people come from cards
        // or interactions alone.
        if (!row.attendees.empty()) {
            Meeting meeting;
            meeting.attendees = row.attendees;
            coreState(model).setMeetings({meeting});
        }
        EXPECT_EQ(shown(list::knownPeople(model)), row.expected) << row.name;
    }
}

// Follows one model through a change to each source of the list: a card, the interactions, the
// meetings and the connected addresses. After each change the next read must show the new state
// without being told to gather again.
TEST(KnownPeople, KeptUntilWhatTheyAreGatheredFromChanges) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).setLoops({from("a", "Ann", QStringLiteral("ann@x.example"))});
    // Taken after the loops are set, so this read does the first gathering; the generation is
    // noted after it and stands for the list just gathered.
    const std::vector<Person>* first = &list::keptKnownPeople(model);
    const qint64 kept = coreState(model).keptKnownPeople.generation();
    EXPECT_EQ(shown(list::knownPeople(model)), QStringList{"Ann|ann@x.example"});
    // The address alone would not show that nothing was gathered, because a vector refilled in
    // place keeps its address. The generation check that follows covers that case.
    EXPECT_EQ(&list::keptKnownPeople(model), first);
    EXPECT_EQ(coreState(model).keptKnownPeople.generation(), kept)
        << "nothing changed, nothing gathered again";

    // Edits one card within the list instead of setting all loops anew; this way of changing a
    // card must also make the kept people out of date.
    changeLoop(model, QStringLiteral("a"), [](Loop& l) { l.counterpart = QStringLiteral("Annie"); });
    EXPECT_EQ(shown(list::knownPeople(model)), QStringList{"Annie|ann@x.example"});
    // From here the expected order shows how the sources follow one another: people from cards
    // first, then from interactions, then from meetings.
    listState(model).setInteractions({with("bo@x.example", "Bo", Interaction::Outcome::answered)});
    EXPECT_EQ(shown(list::knownPeople(model)), (QStringList{"Annie|ann@x.example", "Bo|bo@x.example"}));
    Meeting meeting;
    meeting.attendees = {attendee("Me", "me@firm.example"), attendee("Cy", "cy@x.example")};
    // No address is connected yet, so the attendee "Me" is listed like anyone else.
    coreState(model).setMeetings({meeting});
    EXPECT_EQ(shown(list::knownPeople(model)),
              (QStringList{"Annie|ann@x.example", "Bo|bo@x.example", "Me|me@firm.example", "Cy|cy@x.example"}));
    // Cards, interactions and meetings stay as they were; the addresses alone change, and that
    // must be enough for "Me" to drop out of the next read.
    connectedAddresses(model) = {QStringLiteral("me@firm.example")};
    EXPECT_EQ(shown(list::knownPeople(model)),
              (QStringList{"Annie|ann@x.example", "Bo|bo@x.example", "Cy|cy@x.example"}))
        << "the user's own address, once connected, is nobody to know";
}

// Covers two uses of the priority list: how its "name:" entries are shown, and what toggling a
// person does to it and to the fewer-from list.
TEST(PriorityPeople, NameEntriesAreTitleCasedAndPuttingFirstEndsFewerFrom) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.priorityPeople = {QStringLiteral("name:jo ann"), QStringLiteral("name:mary-jane smith")};
    });
    // Entries with only a name come back through the companies list, in the order of the
    // preference. Each word gets a capital, and a hyphen starts a new word too: "mary-jane smith"
    // becomes "Mary-Jane Smith".
    const std::vector<Person> listed = list::knownCompanies(model);
    // Must stop the test on failure, since the next lines index both elements.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, QStringLiteral("Jo Ann"));
    EXPECT_EQ(listed[1].name, QStringLiteral("Mary-Jane Smith"));

    const Person bea{QStringLiteral("Bea"), QStringLiteral("bea@x.example"), std::nullopt};
    // Bea starts on the fewer-from list and not on the priority list, so the first toggle has to
    // add her to one and remove her from the other. The second address shows that other entries
    // are left in place.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.priorityPeople.clear();
        p.fewerFromPeople = {QStringLiteral("bea@x.example"), QStringLiteral("cy@x.example")};
    });
    list::togglePriorityPerson(model, bea);
    EXPECT_EQ(coreState(model).prefs().priorityPeople, TextList{"bea@x.example"});
    EXPECT_EQ(coreState(model).prefs().fewerFromPeople, TextList{"cy@x.example"});
    // Puts Bea back on the fewer-from list by hand, so that she is on both lists at once. Without
    // this the next toggle could not show whether taking someone off touches that list.
    coreState(model).mutatePrefs(
        [](Preferences& p) { p.fewerFromPeople.push_back(QStringLiteral("bea@x.example")); });
    list::togglePriorityPerson(model, bea);
    EXPECT_TRUE(coreState(model).prefs().priorityPeople.empty());
    EXPECT_EQ(coreState(model).prefs().fewerFromPeople, (TextList{"cy@x.example", "bea@x.example"}))
        << "taking someone off leaves the fewer-from list alone";
}

// Putting someone first weighs their cards at once: the kept order of what
// needs the user is ordered again, and again when they are taken off.
TEST(PriorityPeople, ToggledPeopleOrderTheListAgain) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    Loop ann = test::loop(QStringLiteral("gmail:ann"));
    ann.counterpart = QStringLiteral("Ann");
    ann.counterpartEmail = QStringLiteral("ann@x.example");
    ann.rank = 1.0;
    // A copy of Ann's card, so that the two differ in id, name, address and rank and nothing else
    // can explain their order.
    Loop bo = ann;
    bo.id = QStringLiteral("gmail:bo");
    bo.counterpart = QStringLiteral("Bo");
    bo.counterpartEmail = QStringLiteral("bo@x.example");
    // Below Ann's 1.0, so Bo comes second on rank alone, yet close enough that being a priority
    // person lifts him above her. A much wider gap could hide the effect being tested.
    bo.rank = 0.8;
    coreState(model).setLoops({ann, bo});
    // Copies the ids out at once, so no pointer into the model's loops is held across a toggle.
    const auto order = [&] {
        TextList ids;
        for (const Loop* l : needsYouPointers(model))
            ids.push_back(l->id);
        return ids;
    };
    ASSERT_EQ(order(), (TextList{"gmail:ann", "gmail:bo"}));
    const Person boPerson{QStringLiteral("Bo"), QStringLiteral("bo@x.example"), std::nullopt};
    // No loop is touched between the reads; only the preferences change. The order kept from the
    // read before must therefore depend on the priority list too.
    list::togglePriorityPerson(model, boPerson);
    EXPECT_EQ(order(), (TextList{"gmail:bo", "gmail:ann"}));
    list::togglePriorityPerson(model, boPerson);
    EXPECT_EQ(order(), (TextList{"gmail:ann", "gmail:bo"}));
}

TEST(PersonRelationship, ACompanyCountsItsDomainOnly) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // A company is a person with a domain and no address, so interactions can be matched to it by
    // domain only.
    const Person acme{QStringLiteral("Acme"), std::nullopt, QStringLiteral("acme.com")};
    // Without interactions there is no relationship at all, rather than one with zero counts.
    EXPECT_FALSE(list::relationshipWith(model, acme));
    // Three of these are answered, but only Ann's is at exactly "acme.com". Bo's is at the
    // subdomain "eu.acme.com" and the third is a name that merely looks like the domain, so
    // answered is 1. Cy shares Ann's domain and gives the one dismissed.
    list::replaceInteractions(model, {with("ann@acme.com", "Ann", Interaction::Outcome::answered),
                                      with("bo@eu.acme.com", "Bo", Interaction::Outcome::answered),
                                      with("name:acme.com", "Acme", Interaction::Outcome::answered),
                                      with("cy@acme.com", "Cy", Interaction::Outcome::dismissed)});
    const std::optional<Relationship> r = list::relationshipWith(model, acme);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->answered, 1);
    EXPECT_EQ(r->dismissed, 1);
}

TEST(ReplyHabits, TheTopTwoHundredFiftyTellingPeopleByJudgedCount) {
    // Arguments go in the order answered, done, dismissed; the rows below rely on it.
    const auto rel = [](qint64 answered, qint64 done, qint64 dismissed) {
        Relationship r;
        r.answered = answered;
        r.done = done;
        r.dismissed = dismissed;
        return r;
    };
    // Cases on both sides of the limits: four acted on with none dismissed is telling and three is
    // not; five dismissed with none acted on is telling and four is not. "mixed" has enough acted
    // on, but its three dismissals against four keep it out of both lists.
    TextMap<Relationship> table{{"acts", rel(4, 0, 0)},     {"three", rel(3, 0, 0)}, {"drops", rel(0, 0, 5)},
                                {"four drops", rel(0, 0, 4)}, {"mixed", rel(4, 0, 3)}};
    const ReplyHabits few = replyHabitsOf(table);
    EXPECT_EQ(few.actedOn, TextList{"acts"});
    EXPECT_EQ(few.dismissed, TextList{"drops"});

    // 300 people who are all acted on: those with the most settled items,
    // ties by key, make the 250.
    TextMap<Relationship> many;
    // Whole-number division gives neighbours the same count: p000 and p001 have 4, p298 and p299
    // have 153. The number is padded to three digits so that text order and number order agree.
    for (int n = 0; n < 300; ++n)
        many[QStringLiteral("p%1").arg(n, 3, 10, QLatin1Char('0'))] = rel(4 + n / 2, 0, 0);
    const ReplyHabits top = replyHabitsOf(many);
    ASSERT_EQ(top.actedOn.size(), 250u);
    // With 250 places the lowest 50 fall out: p049 has 4 + 24 = 28 and is dropped, p050 has 4 + 25
    // = 29 and stays. The result is in key order, not by count, since the person with the smallest
    // kept count comes first and the largest last.
    EXPECT_EQ(top.actedOn.front(), QStringLiteral("p050"));
    EXPECT_EQ(top.actedOn.back(), QStringLiteral("p299"));
    EXPECT_TRUE(top.dismissed.empty());
}

TEST(RecordedEndings, TheAccountByTheCardsSource) {
    struct Row {
        const char* id;
        LoopSource source;
        std::optional<QString> account;
    };
    const Row rows[] = {{"slack:C1:1", LoopSource::slack, QStringLiteral("slack")},
                        {"gh:1", LoopSource::github, QStringLiteral("github")},
                        {"calendar:work@x.example:ev1", LoopSource::calendar, QStringLiteral("work@x.example")},
                        {"calendar", LoopSource::calendar, std::nullopt},
                        {"added:1", LoopSource::added, std::nullopt}};
    for (const Row& row : rows) {
        OwnedModel modelOwned(test::modelEnv());
        AppModel& model = *modelOwned;
        const Loop l = from(QString::fromLatin1(row.id), "Ann", QStringLiteral("ann@x.example"), row.source);
        list::recordInteractionOutcome(model, l, Interaction::Outcome::done);
        // Each row has its own model, so exactly one interaction is expected, and the test must
        // stop before indexing if there is none.
        ASSERT_EQ(listState(model).interactions().size(), 1u) << row.id;
        EXPECT_EQ(listState(model).interactions()[0].account, row.account) << row.id;
    }
}

} // namespace
} // namespace brx
