#include "triage/NeverFrom.h"

#include "model/records/Relationship.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "sending/UndoLast.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

Loop mailFrom(const char* id, const char* name, const char* address, Loop::Kind kind = Loop::Kind::reply) {
    Loop l = test::loop(q(id), kind);
    l.counterpart = q(name);
    if (address)
        l.counterpartEmail = q(address);
    return l;
}

struct NeverFromWorld {
    NeverFromWorld() {
        model.core().setLoops({mailFrom("gmail:1", "Arlo Brandt", "Arlo@Acme.com"),
                               mailFrom("gmail:2", "Bo", "bo@mail.acme.com"),
                               mailFrom("gmail:3", "Cy", "cy@gmail.com"),
                               mailFrom("gmail:4", "No address", nullptr),
                               mailFrom("recap:1", "Design review", "team@acme.com", Loop::Kind::recap)});
        Loop slack = mailFrom("slack:1", "Dee", "dee@acme.com");
        slack.source = Loop::Source::slack;
        model.core().mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(slack); });
        model.connectedAddresses = {QStringLiteral("me@work.example")};
    }
    const TextList& rules() const { return model.core().prefs().neverFrom; }
    Loop::Status status(const char* id) const { return model.findLoop(q(id))->status; }
    AppModel model{test::modelEnv()};
};

TEST(NeverFromTest, ARuleIsMadeFromAGmailCardAndTheDismissToastSaysSo) {
    NeverFromWorld w;
    w.model.core().mutatePrefs([](Preferences& p) { p.broughtInFrom = {"arlo@acme.com", "org:acme.com"}; });
    triage::neverFrom(w.model, "gmail:1", false);
    EXPECT_EQ(w.status("gmail:1"), Loop::Status::done);
    EXPECT_EQ(w.rules(), TextList{"arlo@acme.com"});
    EXPECT_EQ(w.model.core().prefs().broughtInFrom, TextList{"org:acme.com"});
    ASSERT_TRUE(w.model.core().toast());
    EXPECT_EQ(w.model.core().toast()->text, "Not for me. Nothing more from Arlo Brandt.");
    EXPECT_EQ(w.model.core().toast()->undoNeverFrom, "arlo@acme.com");
    EXPECT_EQ(w.model.core().toast()->undoBroughtIn, "arlo@acme.com");

    // The undo takes the rule back and brings the sender in again.
    sending::undoLast(w.model);
    EXPECT_EQ(w.status("gmail:1"), Loop::Status::open);
    EXPECT_TRUE(w.rules().empty());
    EXPECT_EQ(w.model.core().prefs().broughtInFrom, (TextList{"org:acme.com", "arlo@acme.com"}));

    // A company rule names the domain and leaves the brought-in list alone;
    // making it again dismisses but adds nothing.
    triage::neverFrom(w.model, "gmail:2", true);
    EXPECT_EQ(w.rules(), TextList{"org:mail.acme.com"});
    EXPECT_EQ(w.model.core().toast()->text, "Not for me. Nothing more from mail.acme.com.");
    EXPECT_EQ(w.model.core().prefs().broughtInFrom.size(), 2u);
    Loop again = mailFrom("gmail:5", "Bo", "bo@mail.acme.com");
    w.model.core().mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(again); });
    triage::neverFrom(w.model, "gmail:5", true);
    EXPECT_EQ(w.status("gmail:5"), Loop::Status::done);
    EXPECT_EQ(w.rules(), TextList{"org:mail.acme.com"});
    EXPECT_EQ(w.model.core().toast()->undoNeverFrom, std::nullopt);

    triage::neverFrom(w.model, "recap:1", false);
    EXPECT_TRUE(w.model.core().toast()->text.startsWith("Skipped. Nothing more from "));
}

TEST(NeverFromTest, CardsThatOfferNoRuleStayUntouched) {
    const struct {
        const char* id;
        bool company;
    } cases[] = {{"slack:1", false}, {"gmail:4", false}, {"gmail:3", true}, {"missing", false}};
    for (const auto& c : cases) {
        NeverFromWorld w;
        triage::neverFrom(w.model, q(c.id), c.company);
        EXPECT_TRUE(w.rules().empty()) << c.id;
        if (const Loop* l = w.model.findLoop(q(c.id))) {
            EXPECT_EQ(l->status, Loop::Status::open) << c.id;
        }
    }
    NeverFromWorld w;
    EXPECT_EQ(triage::neverFromCompany(w.model, *w.model.findLoop("gmail:3")), std::nullopt);
    const std::optional<Person> acme = triage::neverFromCompany(w.model, *w.model.findLoop("gmail:2"));
    ASSERT_TRUE(acme);
    EXPECT_EQ(acme->name, "Acme");
    EXPECT_EQ(acme->domain, "mail.acme.com");
}

TEST(NeverFromTest, AMatchIsTheAddressOrACompanyCoveringItsDomain) {
    NeverFromWorld w;
    w.model.core().mutatePrefs([](Preferences& p) { p.neverFrom = {"ann@example.com", "org:acme.com"}; });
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

TEST(NeverFromTest, ASenderMattersWhenPriorityBroughtInOrAnswered) {
    NeverFromWorld w;
    const Person ann{"Ann Lee", QStringLiteral("ann@acme.com"), std::nullopt};
    EXPECT_FALSE(triage::personMatters(w.model, ann));
    w.model.core().mutatePrefs([](Preferences& p) { p.priorityPeople = {"name:ann lee"}; });
    EXPECT_TRUE(triage::personMatters(w.model, ann));
    w.model.core().mutatePrefs([](Preferences& p) {
        p.priorityPeople.clear();
        p.broughtInFrom = {"ann@acme.com"};
    });
    EXPECT_TRUE(triage::personMatters(w.model, ann));
    w.model.core().mutatePrefs([](Preferences& p) { p.broughtInFrom.clear(); });
    Relationship answered;
    answered.theyAnswered = 1;
    w.model.list().setRelationships({{QStringLiteral("ann@acme.com"), answered}});
    EXPECT_TRUE(triage::personMatters(w.model, ann));
}

TEST(NeverFromTest, TheSettingsListThePeopleAndRemoveTheShownEntry) {
    NeverFromWorld w;
    w.model.core().mutatePrefs([](Preferences& p) {
        p.neverFrom = {"org:acme.com", "arlo@acme.com", "Zed@Example.com"};
        p.broughtInFrom = {"name:ann lee", "cy@gmail.com"};
    });
    const std::vector<Person> never = triage::neverFromPeople(w.model);
    ASSERT_EQ(never.size(), 3u);
    EXPECT_EQ(never[0], (Person{"acme.com", std::nullopt, QStringLiteral("acme.com")}));
    EXPECT_EQ(never[1].name, "Arlo Brandt"); // a known person
    const std::vector<Person> brought = triage::broughtInPeople(w.model);
    EXPECT_EQ(brought[0], (Person{"Ann Lee", std::nullopt, std::nullopt}));
    EXPECT_EQ(brought[1].name, "Cy");

    triage::removeNeverFrom(w.model, never[2]);
    triage::removeNeverFrom(w.model, never[0]);
    EXPECT_EQ(w.rules(), TextList{"arlo@acme.com"});
    triage::removeBroughtIn(w.model, brought[0]);
    EXPECT_EQ(w.model.core().prefs().broughtInFrom, TextList{"cy@gmail.com"});
}

} // namespace
} // namespace brx
