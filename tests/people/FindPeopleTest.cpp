#include "people/FindPeople.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/Person.h"
#include "tests/people/PeopleViewWindow.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::findPeopleTest {
namespace {

using test::q;
using test::texts;

const Timestamp kNow = Timestamp::fromUnixSeconds(1778612400);

Loop card(const char* id, const char* counterpart, const char* email, Loop::Kind kind = Loop::Kind::reply,
          Loop::Source source = Loop::Source::gmail) {
    Loop l = test::loop(q(id), kind, source);
    l.counterpart = q(counterpart);
    l.counterpartEmail = email ? std::optional(q(email)) : std::nullopt;
    l.title = q(id);
    l.receivedAt = kNow - 3600;
    return l;
}

std::vector<QString> keys(const std::vector<Person>& people) {
    std::vector<QString> out;
    for (const Person& p : people)
        out.push_back(p.key());
    return out;
}

TEST(ListPeople, CountsCardsWithEachPersonAndKeepsFirstMetOrderOnTies) {
    const std::vector<Loop> cards{
        card("1", "Cleo", "cleo@acme.example"),
        // Only blanks, a coding agent and a recap give nobody.
        card("2", " \n ", "blank@acme.example"),
        card("3", "Agent", "agent@acme.example", Loop::Kind::reply, Loop::Source::codex),
        card("4", "Recap", "recap@acme.example", Loop::Kind::recap),
        // Addresses that differ only in case are one person with two cards.
        card("5", "Dan", "Dan@Acme.example"),
        card("6", "Dan Ruiz", "dan@acme.example"),
        // Known by name only, and the same name with an address: two people,
        // each counting the other's cards through the name.
        card("7", "Eve", nullptr),
        card("8", "Eve", "eve@beta.example"),
        card("9", "Fay", "fay@beta.example"),
    };
    EXPECT_EQ(keys(people::listPeople(cards)),
              texts({"dan@acme.example", "name:eve", "eve@beta.example", "cleo@acme.example", "fay@beta.example"}));
    EXPECT_EQ(people::listPeople(cards)[0].name, q("Dan"));
}

TEST(ListPeople, CountsAgreeWithEachPersonsMatchesOverTrickyCards) {
    // Addresses in other cases, a present but blank address (no person of
    // its own, and no name fallback for people with an address), names in
    // other cases and in decomposed form, and cards that give nobody but
    // still count for those they match.
    const std::vector<Loop> cards{
        card("1", "Ann", "ann@a.example"),       card("2", "ann", nullptr),
        card("3", "Ann", ""),                    card("4", "ANN", "Ann@A.example"),
        card("5", "Jos\u00e9", nullptr),          card("6", "Jose\u0301", "jose@b.example"),
        card("7", "Jos\u00e9", "jose@b.example"), card("8", "Recap", "ann@a.example", Loop::Kind::recap),
        card("9", "Bo", nullptr),                card("10", "Bo", "bo@c.example"),
        card("11", "Bo", nullptr),               card("12", "Cy", "cy@d.example"),
    };
    struct Counted {
        Person person;
        qsizetype cards;
    };
    std::vector<Counted> expected;
    for (const Loop& c : cards) {
        const std::optional<Person> person = c.person();
        if (!person || std::ranges::any_of(expected, [&](const Counted& e) { return e.person.key() == person->key(); }))
            continue;
        expected.push_back({*person, std::ranges::count_if(cards, [&](const Loop& l) { return person->matches(l); })});
    }
    std::ranges::stable_sort(expected, std::ranges::greater{}, &Counted::cards);
    std::vector<QString> expectedKeys;
    for (const Counted& e : expected)
        expectedKeys.push_back(e.person.key());
    EXPECT_EQ(keys(people::listPeople(cards)), expectedKeys);
}

TEST(ListCompanies, TwoCardsOrMoreOutsideOwnAndConsumerDomains) {
    const std::vector<Loop> cards{
        card("1", "Ann", "ann@solo.example"),
        card("2", "Ben", "ben@acme.example"),
        card("3", "Cleo", "cleo@acme.example"),
        // A recap names no person but counts towards its company.
        card("4", "Weekly", "notes@acme.example", Loop::Kind::recap),
        card("5", "Dan", "dan@beta.example"),
        card("6", "Eve", "eve@beta.example"),
        // A coding agent's card counts for no company.
        card("7", "Agent", "agent@solo.example", Loop::Kind::reply, Loop::Source::cursor),
        card("8", "Gil", "gil@gmail.com"),
        card("9", "Hal", "hal@gmail.com"),
        card("10", "Me", "me@home.example"),
        card("11", "Also me", "also@home.example"),
    };
    const std::vector<Person> companies = people::listCompanies(cards, {q("home.example")});
    EXPECT_EQ(keys(companies), texts({"org:acme.example", "org:beta.example"}));
    EXPECT_EQ(companies[0].name, q("Acme"));
    EXPECT_FALSE(companies[0].email.has_value());
}

TEST(PersonForKey, FindsTheOpenListsPeopleAndCompaniesByExactKey) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, kNow);
    connectedAddresses(model) = {q("me@home.example")};
    Loop later = card("set-aside", "Ivy", "ivy@solo.example");
    later.snoozedUntil = kNow + 86400;
    coreState(model).setLoops({card("a", "Ben", "ben@acme.example"), card("b", "Cleo", "cleo@acme.example"),
                               card("c", "Ann", "ann@one.example"), card("d", "Me", "me@home.example"),
                               card("e", "Mo", "mo@home.example"), later});
    const struct {
        const char* key;
        const char* name; // "" for nobody
    } cases[] = {
        {"ben@acme.example", "Ben"},
        {"ivy@solo.example", "Ivy"},    // set aside: still on the open list
        {"org:acme.example", "Acme"},
        {"org:one.example", ""},        // a company of one card
        {"org:home.example", ""},       // the user's own domain
        {"Ben@acme.example", ""},       // a key not made the way keys are made
        {"name:nobody", ""},
    };
    for (const auto& c : cases) {
        const std::optional<Person> found = people::personForKey(model, q(c.key));
        EXPECT_EQ(found ? found->name : QString(), q(c.name)) << c.key;
    }
}

TEST(PersonForKey, FollowsTheOpenListAsItChanges) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, kNow);
    coreState(model).setLoops({card("a", "Ben", "ben@acme.example"), card("b", "Cleo", "cleo@acme.example")});
    ASSERT_EQ(people::personForKey(model, q("ben@acme.example")).value_or(Person{}).name, q("Ben"));
    // Nothing changed: the people found are kept.
    const qint64 kept = coreState(model).keptFoundPeople.generation();
    EXPECT_EQ(people::listPeople(model).size(), 2u);
    EXPECT_EQ(coreState(model).keptFoundPeople.generation(), kept);
    // A card renamed, one gone and one new: the next lookup sees the list as it is.
    changeLoop(model, q("a"), [](Loop& l) { l.counterpart = q("Benjamin"); });
    EXPECT_EQ(people::personForKey(model, q("ben@acme.example")).value_or(Person{}).name, q("Benjamin"));
    coreState(model).setLoops({card("c", "Dee", "dee@beta.example")});
    EXPECT_FALSE(people::personForKey(model, q("ben@acme.example")));
    EXPECT_EQ(people::personForKey(model, q("dee@beta.example")).value_or(Person{}).name, q("Dee"));
    EXPECT_EQ(keys(people::listPeople(model)), texts({"dee@beta.example"}));
}

TEST(SummaryLine, EveryForm) {
    const auto ledgerOf = [](int owe, int promised, int waiting, int raise) {
        people::PersonLedger l;
        for (int i = 0; i < owe; ++i)
            l.owe.push_back(test::loop(q("o")));
        for (int i = 0; i < promised; ++i)
            l.promised.push_back(test::loop(q("p"), Loop::Kind::promise));
        for (int i = 0; i < waiting; ++i)
            l.waitingOn.push_back(test::loop(q("w"), Loop::Kind::followUp));
        for (int i = 0; i < raise; ++i)
            l.toRaise.push_back(test::loop(q("r"), Loop::Kind::reminder));
        return l;
    };
    const struct {
        int owe, promised, waiting, raise;
        const char* line; // "" for none
    } cases[] = {
        {1, 1, 2, 3, "You owe 2 \u00b7 waiting on 2 \u00b7 3 to bring up"},
        {1, 0, 2, 0, "You owe 1 \u00b7 waiting on 2"},
        {0, 2, 0, 1, "You owe 2 \u00b7 1 to bring up"},
        {0, 1, 0, 0, "You owe 1"},
        {0, 0, 4, 1, "Waiting on 4 \u00b7 1 to bring up"},
        {0, 0, 1, 0, "Waiting on 1"},
        {0, 0, 0, 3, "3 to bring up"},
        {0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        const std::optional<QString> line = people::summaryLine(ledgerOf(c.owe, c.promised, c.waiting, c.raise));
        EXPECT_EQ(line.value_or(QString()), QString::fromUtf8(c.line)) << c.line;
        EXPECT_EQ(line.has_value(), *c.line != 0);
    }
}

} // namespace
} // namespace brx::findPeopleTest
