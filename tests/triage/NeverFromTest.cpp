/*
 * Checks that the rules for leaving out a sender or a company hold together, from the offers on a
 * card through the dismissal, toast and undo to address matching and the lists in the settings.
 * The tests build a NeverFromWorld, act on its model through the triage functions, and read the
 * outcome back from the loops, the preferences and the toast. That model is the only state the
 * steps of a test share. In the longer tests the order therefore matters: a later step starts from
 * the rules and cards the earlier ones left.
 */
#include "triage/NeverFrom.h"

#include "day/UndoLast.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using SenderOfferTitles = std::vector<QString>;

// A null address leaves the card's email as test::loop made it, which is how a card without an
// address is built. The source is not set here either, so Slack cards overwrite it afterwards.
Loop mailFrom(const char* id, const char* name, const char* address, Loop::Kind kind = Loop::Kind::reply) {
    Loop l = test::loop(q(id), kind);
    l.counterpart = q(name);
    if (address)
        l.counterpartEmail = q(address);
    return l;
}

// The cards differ in what decides whether a rule can be made: a mixed-case company address, a
// subdomain, a consumer domain, no address, and a recap instead of a reply. The mixed case in
// gmail:1 matters, since rules are expected in lower case.
struct NeverFromWorld {
    NeverFromWorld() {
        coreState(model).setLoops({mailFrom("gmail:1", "Arlo Brandt", "Arlo@Acme.com"),
                                   mailFrom("gmail:2", "Bo", "bo@mail.acme.com"),
                                   mailFrom("gmail:3", "Cy", "cy@gmail.com"),
                                   mailFrom("gmail:4", "No address", nullptr),
                                   mailFrom("recap:1", "Design review", "team@acme.com", Loop::Kind::recap)});
        // This card has a company address just like the mail cards, so when no rule comes of it
        // the source is the reason and not a lacking address.
        Loop slack = mailFrom("slack:1", "Dee", "dee@acme.com");
        slack.source = Loop::Source::slack;
        coreState(model).mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(slack); });
        // Makes work.example the user's own domain, for which no company rule may be offered.
        connectedAddresses(model) = {QStringLiteral("me@work.example")};
    }
    const TextList& rules() const { return coreState(model).prefs().neverFrom; }
    // The id must belong to a card in the model, because the found pointer is dereferenced at
    // once. Tests that try an unknown id call findLoop themselves.
    Loop::Status status(const char* id) const { return findLoop(model, q(id))->status; }
    // Must stay declared before the reference below, which binds to the object it owns; members
    // are initialised in the order of declaration.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST(NeverFromTest, ARuleIsMadeFromAGmailCardAndTheDismissToastSaysSo) {
    NeverFromWorld w;
    // Both the address and its company start out as brought in, so that the step below can show
    // that an address rule takes out its own entry and leaves the company's.
    coreState(w.model).mutatePrefs([](Preferences& p) {
        p.broughtInFrom = {"arlo@acme.com", "org:acme.com"};
    });
    triage::neverFrom(w.model, "gmail:1", false);
    EXPECT_EQ(w.status("gmail:1"), Loop::Status::done);
    EXPECT_EQ(w.rules(), TextList{"arlo@acme.com"});
    EXPECT_EQ(coreState(w.model).prefs().broughtInFrom, TextList{"org:acme.com"});
    ASSERT_TRUE(coreState(w.model).toast());
    EXPECT_EQ(coreState(w.model).toast()->text, "Not for me. Nothing more from Arlo Brandt.");
    // The toast carries both changes to the preferences, the rule added and the entry taken out,
    // because the undo has to reverse each of them.
    EXPECT_EQ(coreState(w.model).toast()->undoNeverFrom, "arlo@acme.com");
    EXPECT_EQ(coreState(w.model).toast()->undoBroughtIn, "arlo@acme.com");

    // The undo takes the rule back and brings the sender in again.
    sending::undoLast(w.model);
    EXPECT_EQ(w.status("gmail:1"), Loop::Status::open);
    EXPECT_TRUE(w.rules().empty());
    // The address is appended, not put back where it stood: it was first of the two before the
    // dismissal and is second after the undo.
    EXPECT_EQ(coreState(w.model).prefs().broughtInFrom, (TextList{"org:acme.com", "arlo@acme.com"}));

    // A company rule names the domain and leaves the brought-in list alone;
    // making it again dismisses but adds nothing.
    triage::neverFrom(w.model, "gmail:2", true);
    // The domain is kept whole after the prefix, so mail.acme.com is not widened to acme.com.
    EXPECT_EQ(w.rules(), TextList{"org:mail.acme.com"});
    EXPECT_EQ(coreState(w.model).toast()->text, "Not for me. Nothing more from mail.acme.com.");
    EXPECT_EQ(coreState(w.model).prefs().broughtInFrom.size(), 2u);
    // A second card from the same sender is needed because gmail:2 is already dismissed; this one
    // meets a rule that exists.
    Loop again = mailFrom("gmail:5", "Bo", "bo@mail.acme.com");
    coreState(w.model).mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(again); });
    triage::neverFrom(w.model, "gmail:5", true);
    EXPECT_EQ(w.status("gmail:5"), Loop::Status::done);
    EXPECT_EQ(w.rules(), TextList{"org:mail.acme.com"});
    // No rule was added this time, so the toast names none. Otherwise undoing this dismissal would
    // also remove the rule made from gmail:2.
    EXPECT_EQ(coreState(w.model).toast()->undoNeverFrom, std::nullopt);

    // A recap is dismissed in other words than a reply: "Skipped" in place of "Not for me".
    triage::neverFrom(w.model, "recap:1", false);
    EXPECT_TRUE(coreState(w.model).toast()->text.startsWith("Skipped. Nothing more from "));
}

// Refusing a rule also means not dismissing the card. The rows fail for different reasons: the
// Slack source, no address, a company rule on consumer mail, and an id that no card has.
TEST(NeverFromTest, CardsThatOfferNoRuleStayUntouched) {
    const struct {
        const char* id;
        bool company;
    } cases[] = {{"slack:1", false}, {"gmail:4", false}, {"gmail:3", true}, {"missing", false}};
    for (const auto& c : cases) {
        NeverFromWorld w;
        triage::neverFrom(w.model, q(c.id), c.company);
        EXPECT_TRUE(w.rules().empty()) << c.id;
        // The row with the unknown id has no card to look at, so for it the empty rule list is the
        // whole check.
        if (const Loop* l = findLoop(w.model, q(c.id))) {
            EXPECT_EQ(l->status, Loop::Status::open) << c.id;
        }
    }
    NeverFromWorld w;
    EXPECT_EQ(triage::neverFromCompany(w.model, *findLoop(w.model, "gmail:3")), std::nullopt);
    // The name shown and the domain matched differ: the subdomain is dropped and the word
    // capitalised for the name, while the domain stays as it stands in the address.
    const std::optional<Person> acme = triage::neverFromCompany(w.model, *findLoop(w.model, "gmail:2"));
    ASSERT_TRUE(acme);
    EXPECT_EQ(acme->name, "Acme");
    EXPECT_EQ(acme->domain, "mail.acme.com");
}

// The order is fixed: fewer, then the address, then the company. An empty list of titles means
// that nothing is offered, as for priority senders and those the user clearly deals with.
TEST(NeverFromTest, TheOffersForASenderInTheirOrder) {
    const SenderOfferTitles all{"Fewer from Arlo", "Never from arlo@acme.com", "Never from acme.com"};
    const Loop arlo = mailFrom("gmail:1", "Arlo Brandt", "Arlo@Acme.com");
    Loop slack = mailFrom("slack:1", "Dee", "dee@acme.com");
    slack.source = Loop::Source::slack;
    // The rows fit a ratio of (answered + done + 1) / (answered + done + dismissed + 2), which
    // counts from 0.8 on when answered + done is at least 4. So 4, 3, 1 gives 8/10 and hides the
    // offers, 4, 3, 2 gives 8/11 and keeps them, and 3, 0, 0 reaches 4/5 but has too few
    // engagements.
    const auto counts = [](qint64 answered, qint64 done, qint64 dismissed) {
        Relationship r;
        r.answered = answered;
        r.done = done;
        r.dismissed = dismissed;
        return std::optional(r);
    };
    struct Case {
        const char* name;
        Loop card;
        TextList fewerFrom;
        TextList priority;
        std::optional<Relationship> relationship;
        SenderOfferTitles titles;
    };
    const Case cases[] = {
        {"a Gmail reply from a company: fewer, the address, the company", arlo, {}, {}, {}, all},
        {"a Slack reply: fewer from alone", slack, {}, {}, {}, {"Fewer from Dee"}},
        {"consumer mail: no company", mailFrom("gmail:3", "Cy", "cy@gmail.com"), {}, {}, {},
         {"Fewer from Cy", "Never from cy@gmail.com"}},
        {"a colleague at the user's own domain: no company", mailFrom("gmail:5", "Ann", "ann@work.example"), {}, {}, {},
         {"Fewer from Ann", "Never from ann@work.example"}},
        {"already on the fewer-from list", arlo, {"arlo@acme.com"}, {}, {},
         {"Never from arlo@acme.com", "Never from acme.com"}},
        {"a priority person", arlo, {}, {"arlo@acme.com"}, {}, {}},
        {"a priority company", arlo, {}, {"org:acme.com"}, {}, {}},
        {"not a reply", mailFrom("gmail:6", "Arlo Brandt", "arlo@acme.com", Loop::Kind::followUp), {}, {}, {}, {}},
        {"no person", mailFrom("gmail:7", "", "arlo@acme.com"), {}, {}, {}, {}},
        {"engaged 4 of ratio 5/6: clearly dealt with", arlo, {}, {}, counts(3, 1, 0), {}},
        {"engaged 4 of ratio 5/8", arlo, {}, {}, counts(3, 1, 2), all},
        {"engaged exactly 3 never counts", arlo, {}, {}, counts(3, 0, 0), all},
        {"a ratio of exactly 0.8 counts", arlo, {}, {}, counts(4, 3, 1), {}},
        {"just under 0.8", arlo, {}, {}, counts(4, 3, 2), all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps one row's lists and relationship from reaching the next.
        // The card is handed over directly, so it need not be among the world's loops.
        NeverFromWorld w;
        coreState(w.model).mutatePrefs([&](Preferences& p) {
            p.fewerFromPeople = c.fewerFrom;
            p.priorityPeople = c.priority;
        });
        if (c.relationship)
            listState(w.model).setRelationships({{QStringLiteral("arlo@acme.com"), *c.relationship}});
        SenderOfferTitles titles;
        for (const triage::SenderOffer& offer : triage::neverFromOffers(w.model, c.card))
            titles.push_back(offer.title);
        EXPECT_EQ(titles, c.titles);
    }
}

TEST(NeverFromTest, EachOfferCarriesItsTouchAndHelp) {
    NeverFromWorld w;
    using Offer = triage::SenderOffer;
    // Whole offers are compared, so kind, company flag, title, help text and order all count. The
    // flag is the same one neverFrom takes, and is true only for the company.
    const std::vector<Offer> expected{
        {Offer::Kind::fewerFrom, false, "Fewer from Arlo",
         "Dismiss this, and from now on show only Arlo's clearest asks, with Undo"},
        {Offer::Kind::neverFrom, false, "Never from arlo@acme.com",
         "Dismiss this, and leave out mail from arlo@acme.com from now on, with Undo"},
        {Offer::Kind::neverFrom, true, "Never from acme.com",
         "Dismiss this, and leave out mail from anyone at acme.com from now on, with Undo"},
    };
    EXPECT_EQ(triage::neverFromOffers(w.model, *findLoop(w.model, "gmail:1")), expected);

    // The company offer and the company rule agree: none for the user's own
    // work domain.
    const Loop colleague = mailFrom("gmail:5", "Ann", "ann@work.example");
    // neverFrom finds its card by id, so the card must be in the model, whereas neverFromCompany
    // is given the card itself.
    coreState(w.model).mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(colleague); });
    EXPECT_EQ(triage::neverFromCompany(w.model, colleague), std::nullopt);
    triage::neverFrom(w.model, "gmail:5", true);
    EXPECT_TRUE(w.rules().empty());
    EXPECT_EQ(w.status("gmail:5"), Loop::Status::open);
}

TEST(NeverFromTest, AMatchIsTheAddressOrACompanyCoveringItsDomain) {
    NeverFromWorld w;
    coreState(w.model).mutatePrefs([](Preferences& p) { p.neverFrom = {"ann@example.com", "org:acme.com"}; });
    const struct {
        const char* address;
        const char* match;
    } cases[] = {
        {"Ann@Example.COM", "ann@example.com"}, {"bo@acme.com", "acme.com"}, {"bo@eu.acme.com", "acme.com"},
        {"bo@notacme.com", nullptr},           {"acme.com", "acme.com"},    {"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(triage::neverFromMatch(w.model, q(c.address)),
                  c.match ? std::optional<QString>(q(c.match)) : std::nullopt)
            << c.address;
}

// Any one of the three grounds is enough. Each is cleared before the next is set, so that a pass
// can't come from the one before.
TEST(NeverFromTest, ASenderMattersWhenPriorityBroughtInOrAnswered) {
    NeverFromWorld w;
    const Person ann{"Ann Lee", QStringLiteral("ann@acme.com"), std::nullopt};
    EXPECT_FALSE(triage::personMatters(w.model, ann));
    // An entry by name matches this person although an address is known as well, and the case of
    // the name is ignored.
    coreState(w.model).mutatePrefs([](Preferences& p) { p.priorityPeople = {"name:ann lee"}; });
    EXPECT_TRUE(triage::personMatters(w.model, ann));
    coreState(w.model).mutatePrefs([](Preferences& p) {
        p.priorityPeople.clear();
        p.broughtInFrom = {"ann@acme.com"};
    });
    EXPECT_TRUE(triage::personMatters(w.model, ann));
    coreState(w.model).mutatePrefs([](Preferences& p) { p.broughtInFrom.clear(); });
    Relationship answered;
    answered.theyAnswered = 1;
    listState(w.model).setRelationships({{QStringLiteral("ann@acme.com"), answered}});
    EXPECT_TRUE(triage::personMatters(w.model, ann));
}

TEST(NeverFromTest, TheSettingsListThePeopleAndRemoveTheShownEntry) {
    NeverFromWorld w;
    coreState(w.model).mutatePrefs([](Preferences& p) {
        p.neverFrom = {"org:acme.com", "arlo@acme.com", "Zed@Example.com"};
        p.broughtInFrom = {"name:ann lee", "cy@gmail.com"};
    });
    const std::vector<Person> never = triage::neverFromPeople(w.model);
    ASSERT_EQ(never.size(), 3u);
    // A company entry has no name of its own, so the domain serves as the name too, and there is
    // no email.
    EXPECT_EQ(never[0], (Person{"acme.com", std::nullopt, QStringLiteral("acme.com")}));
    EXPECT_EQ(never[1].name, "Arlo Brandt"); // a known person
    const std::vector<Person> brought = triage::broughtInPeople(w.model);
    // An entry by name holds only lower-case text; the capitals are made for showing, and no
    // address is made up.
    EXPECT_EQ(brought[0], (Person{"Ann Lee", std::nullopt, std::nullopt}));
    EXPECT_EQ(brought[1].name, "Cy");

    // Removal goes by the person shown, not by a position, so the list read earlier still serves
    // after the first removal. This entry was stored with capitals and must still be found.
    triage::removeNeverFrom(w.model, never[2]);
    triage::removeNeverFrom(w.model, never[0]);
    EXPECT_EQ(w.rules(), TextList{"arlo@acme.com"});
    triage::removeBroughtIn(w.model, brought[0]);
    EXPECT_EQ(coreState(w.model).prefs().broughtInFrom, TextList{"cy@gmail.com"});
}

} // namespace
} // namespace brx
