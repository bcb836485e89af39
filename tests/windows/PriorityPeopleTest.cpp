// The priority people: the sections shown, each list's titles, details and
// remove help, resolving stored keys to people, and what each "Remove"
// takes out.
#include "windows/PriorityPeople.h"

#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PersonStanding.h"
#include "model/records/Interaction.h"
#include "model/records/Person.h"
#include "state/Preferences.h"

#include "tests/support/ModelEnv.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::windows {
namespace {

// Checks how stored keys in four preference lists turn into the sections and rule rows a user
// reads, and how a removal travels back to those lists. Tests on the fixture change the model
// through known() and set(), then read it through prioritySections, whatShowsRules or a
// PrioritySectionModel bound to the same model. Removals go through the section model and are
// checked against the preferences themselves. GoogleTest builds a new fixture for each test, so no
// person or key carries over. The tests at the end check key matching on its own, without the
// fixture.
class PriorityPeopleTest : public ::testing::Test {
  protected:
    // Makes a person known the way history does, through an interaction that carries both address
    // and name. That pairing is what lets a "name:" key find an address, and an address find a
    // name.
    void known(const QString& address, const QString& name) {
        Interaction i;
        i.loopID = address;
        i.person = address;
        i.name = name;
        // setInteractions takes the whole list, so the present one is copied and extended. Passing
        // only the new entry would drop the people added by earlier calls.
        std::vector<Interaction> all = listState(model).interactions();
        all.push_back(i);
        listState(model).setInteractions(all);
    }
    void set(std::function<void(Preferences&)> change) { coreState(model).mutatePrefs(change); }
    // "title | detail | help" per row of the section `list`.
    QStringList rows(PriorityList list) const {
        for (const PrioritySectionFace& s : prioritySections(model))
            if (s.list == list) {
                QStringList out;
                for (const PriorityRow& r : s.rows)
                    out << r.title + QStringLiteral(" | ") + r.detail + QStringLiteral(" | ") + r.removeHelp;
                return out;
            }
        // A section that isn't shown gives this marker rather than an empty list, so a comparison
        // can tell it from a section shown without rows.
        return {QStringLiteral("<no section>")};
    }
    QStringList titles() const {
        QStringList out;
        for (const PrioritySectionFace& s : prioritySections(model))
            out << s.title;
        return out;
    }
    const Preferences& prefs() const { return coreState(model).prefs(); }

    // The owner must be declared before the reference below: members are initialized in
    // declaration order, and the reference is bound to what the owner holds.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(PriorityPeopleTest, WithNobodyOnlyPutFirstShowsItsEmptyText) {
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Put first")});
    const PrioritySectionFace first = prioritySections(model).front();
    // Put first stays on screen without rows, so its empty text has a place to show; the other
    // three lists have no section at all while empty.
    EXPECT_TRUE(first.rows.empty());
    EXPECT_EQ(first.empty, QStringLiteral("Nobody yet. Star someone, or a company, in their People view."));
}

TEST_F(PriorityPeopleTest, EachListResolvesItsKeysAndNamesItsRows) {
    // Ana has one address for her name, while Lee Chen has two, so only Ana's name settles on a
    // single address.
    known(QStringLiteral("ana@northwind.io"), QStringLiteral("Ana Ruiz"));
    known(QStringLiteral("lee@a.io"), QStringLiteral("Lee Chen"));
    known(QStringLiteral("lee@b.io"), QStringLiteral("Lee Chen"));
    set([](Preferences& p) {
        // The rows below come out in this stored order, not sorted. The keys cover a company, an
        // unknown address, a name with one known address, a name with two, and an unknown name
        // with a double space.
        p.priorityPeople = {QStringLiteral("org:acme.com"), QStringLiteral("nobody@x.io"),
                            QStringLiteral("name:ana ruiz"), QStringLiteral("name:lee chen"),
                            QStringLiteral("name:mary ann  smith")};
        // The same Ana is stored here by address and above by name; both give the same title and
        // detail.
        p.fewerFromPeople = {QStringLiteral("ana@northwind.io"), QStringLiteral("name:bo")};
        p.neverFrom = {QStringLiteral("org:spamco.com"), QStringLiteral("x@y.io")};
        p.broughtInFrom = {QStringLiteral("name:kim park")};
    });
    EXPECT_EQ(titles(), (QStringList{"Put first", "Fewer from", "Never from", "Looked at closer"}));
    // An unknown address serves as both title and detail. An unknown name is shown with its words
    // capitalized and its spacing kept, so "mary ann  smith" becomes "Mary Ann  Smith".
    EXPECT_EQ(rows(PriorityList::putFirst),
              (QStringList{"Acme | acme.com | Put Acme back among everyone else",
                           "nobody@x.io | nobody@x.io | Put nobody@x.io back among everyone else",
                           "Ana Ruiz | ana@northwind.io | Put Ana Ruiz back among everyone else",
                           // Two known people fit with different addresses: the name alone.
                           "Lee Chen |  | Put Lee Chen back among everyone else",
                           "Mary Ann  Smith |  | Put Mary Ann  Smith back among everyone else"}));
    EXPECT_EQ(rows(PriorityList::fewerFrom),
              (QStringList{"Ana Ruiz | ana@northwind.io | Show Ana Ruiz's messages like everyone else's",
                           "Bo |  | Show Bo's messages like everyone else's"}));
    // This list words its rows differently: a company reads "Anyone at" its domain instead of a
    // capitalized name, and an unknown address isn't repeated as the detail.
    EXPECT_EQ(rows(PriorityList::neverFrom),
              (QStringList{"Anyone at spamco.com |  | Show mail from spamco.com again",
                           "x@y.io |  | Show x@y.io's mail again"}));
    EXPECT_EQ(rows(PriorityList::lookedAtCloser),
              (QStringList{"Kim Park |  | Treat Kim Park's messages like everyone else's"}));
}

TEST_F(PriorityPeopleTest, RemovingTakesOutTheRightKeysAndEmptiesSections) {
    known(QStringLiteral("ana@northwind.io"), QStringLiteral("Ana Ruiz"));
    set([](Preferences& p) {
        p.priorityPeople = {QStringLiteral("ana@northwind.io"), QStringLiteral("name:ana ruiz"),
                            QStringLiteral("org:acme.com")};
        p.fewerFromPeople = {QStringLiteral("ana@northwind.io")};
        // The same key is stored twice, so a removal that stopped at the first match would leave
        // one behind and keep the section open.
        p.neverFrom = {QStringLiteral("org:spamco.com"), QStringLiteral("org:spamco.com")};
        p.broughtInFrom = {QStringLiteral("name:kim park"), QStringLiteral("kim@park.io")};
    });
    PrioritySectionModel section;
    section.setModel(model);
    // Ana, stored under her address and her name, leaves at once.
    section.remove(int(PriorityList::putFirst), QStringLiteral("ana@northwind.io"));
    // One call removed both of Ana's keys, because her known interaction ties "name:ana ruiz" to
    // the address passed in.
    EXPECT_EQ(prefs().priorityPeople, TextList{QStringLiteral("org:acme.com")});
    EXPECT_EQ(prefs().fewerFromPeople, TextList{QStringLiteral("ana@northwind.io")}); // other lists untouched

    section.remove(int(PriorityList::fewerFrom), QStringLiteral("ana@northwind.io"));
    EXPECT_TRUE(prefs().fewerFromPeople.empty());
    section.remove(int(PriorityList::neverFrom), QStringLiteral("org:spamco.com"));
    EXPECT_TRUE(prefs().neverFrom.empty()); // every equal key
    section.remove(int(PriorityList::lookedAtCloser), QStringLiteral("name:kim park"));
    EXPECT_EQ(prefs().broughtInFrom, TextList{QStringLiteral("kim@park.io")}); // only its own key
    // Fewer from and Never from lost their last keys and are gone; Looked at closer stays for the
    // address still in it.
    EXPECT_EQ(titles(), (QStringList{"Put first", "Looked at closer"}));

    // A key nobody has any more, or of no list, changes nothing.
    section.remove(int(PriorityList::putFirst), QStringLiteral("ana@northwind.io"));
    // The key is one that Put first really holds, so treating the unknown list number 7 as that
    // list would show up in the next check.
    section.remove(7, QStringLiteral("org:acme.com"));
    EXPECT_EQ(prefs().priorityPeople, TextList{QStringLiteral("org:acme.com")});
    section.remove(int(PriorityList::putFirst), QStringLiteral("org:acme.com"));
    EXPECT_TRUE(prefs().priorityPeople.empty());
    EXPECT_EQ(prioritySections(model).front().empty,
              QStringLiteral("Nobody yet. Star someone, or a company, in their People view."));
}

TEST_F(PriorityPeopleTest, TheSimpleLookListsEveryoneAsRulesOfWhatShows) {
    known(QStringLiteral("ana@northwind.io"), QStringLiteral("Ana Ruiz"));
    PrioritySectionModel section;
    section.setModel(model);
    section.setLook(SettingsLook::simple);
    // Nobody anywhere: no rows, and no text in their place.
    EXPECT_TRUE(section.ruleRows().isEmpty());
    set([](Preferences& p) {
        p.priorityPeople = {QStringLiteral("ana@northwind.io")};
        p.fewerFromPeople = {QStringLiteral("name:bo")};
        // Two keys in one list give two rows, each repeating the rule name "Left out".
        p.neverFrom = {QStringLiteral("org:spamco.com"), QStringLiteral("x@y.io")};
        p.broughtInFrom = {QStringLiteral("name:kim park")};
    });
    QStringList shown;
    for (const QVariant& v : section.ruleRows()) {
        const QVariantMap row = v.toMap();
        shown << row.value(QStringLiteral("rule")).toString() + QStringLiteral(": ") +
                     row.value(QStringLiteral("name")).toString() + QStringLiteral(" (") +
                     row.value(QStringLiteral("tip")).toString() + QStringLiteral(")");
    }
    // With no detail, the name is its own hover help.
    EXPECT_EQ(shown, (QStringList{"Put first: Ana Ruiz (ana@northwind.io)", "Only clear asks: Bo (Bo)",
                                  "Left out: Anyone at spamco.com (Anyone at spamco.com)", "Left out: x@y.io (x@y.io)",
                                  "Read closer: Kim Park (Kim Park)"}));
    // The rules come in the same order as the rows above, so index 1 is Bo and index 2 is
    // spamco.com.
    const std::vector<WhatShowsRule> rules = whatShowsRules(model);
    EXPECT_EQ(rules[1].help, QString()); // "Only clear asks" has none
    EXPECT_EQ(rules[2].help, QStringLiteral("Their mail is left out unread, listed under Left out, muted"));

    // A rule carries the list and key that remove() needs, so a row can be taken out without
    // looking its person up again.
    section.remove(int(rules[2].list), rules[2].key);
    EXPECT_EQ(prefs().neverFrom, TextList{QStringLiteral("x@y.io")});
    // The full look keeps them in its own sections.
    section.setLook(SettingsLook::full);
    EXPECT_TRUE(section.ruleRows().isEmpty());
}

TEST_F(PriorityPeopleTest, TheRowsFollowThePeopleTheirKeysResolveTo) {
    set([](Preferences& p) { p.priorityPeople = {QStringLiteral("name:ana ruiz")}; });
    PrioritySectionModel section;
    section.setModel(model);
    section.setLook(SettingsLook::simple);
    int changes = 0;
    // Connected after the model and look are set, so changes signalled during that setup aren't
    // counted.
    QObject::connect(&section, &PrioritySectionModel::changed, [&changes] { ++changes; });
    // Ana's address becomes known from the history: her row shows it.
    known(QStringLiteral("ana@northwind.io"), QStringLiteral("Ana Ruiz"));
    // No event loop runs in between, so the signal has to arrive before known() returns. The exact
    // number of signals is left open.
    EXPECT_GT(changes, 0);
    // value(0) on an empty list yields an invalid variant, which reads as an empty string, so
    // having no row fails the comparison instead of crashing.
    EXPECT_EQ(section.ruleRows().value(0).toMap().value(QStringLiteral("tip")).toString(),
              QStringLiteral("ana@northwind.io"));
}

TEST(PriorityKeys, APersonIsReferredToByKeyWholeNameTextBeforeABracketAndFirstName) {
    // The double space and the bracketed part are deliberate: stored keys below have a single
    // space, and some leave the bracket out.
    const Person ana{QStringLiteral("Ana  Ruiz (Acme)"), QStringLiteral("ana@acme.com"), std::nullopt};
    const TextList stored = {QStringLiteral("ana@acme.com"), QStringLiteral(" NAME:ana ruiz (acme)"),
                             QStringLiteral("name:ana ruiz (acme)"), QStringLiteral("name:ana ruiz"),
                             QStringLiteral("name:ana"), QStringLiteral("name:ana"), QStringLiteral("org:acme.com")};
    // Matches keep their stored order, spelling and duplicates. Case, outer spaces and repeated
    // spaces don't matter when comparing, so " NAME:ana ruiz (acme)" matches and is returned as
    // written. The "org:" key is left out although Ana's address is at acme.com.
    EXPECT_EQ(list::matchingKeys(ana, stored),
              (TextList{QStringLiteral("ana@acme.com"), QStringLiteral(" NAME:ana ruiz (acme)"),
                        QStringLiteral("name:ana ruiz (acme)"),
                        QStringLiteral("name:ana ruiz"), QStringLiteral("name:ana"), QStringLiteral("name:ana")}));
    EXPECT_TRUE(list::matchingKeys(ana, {}).empty());
    // A company only by its "org:" key.
    const Person acme{QStringLiteral("Acme"), std::nullopt, QStringLiteral("acme.com")};
    // "name:acme" equals the company's name apart from case, yet doesn't match.
    EXPECT_EQ(list::matchingKeys(acme, {QStringLiteral("name:acme"), QStringLiteral("org:acme.com")}),
              TextList{QStringLiteral("org:acme.com")});
}

TEST(PriorityKeys, AnAddressIsAPriorityOnlyThroughItsCompany) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.priorityPeople = {QStringLiteral("ana@acme.com"), QStringLiteral("org:firm.com")};
    });
    // The address itself is in the list and still doesn't count here, since no "org:acme.com" key
    // is stored.
    EXPECT_FALSE(list::isPriorityPerson(model, QStringLiteral("ana@acme.com")));
    // The domain is compared without regard to case, so Firm.com meets "org:firm.com".
    EXPECT_TRUE(list::isPriorityPerson(model, QStringLiteral("Kim@Firm.com")));
    // Having no address is a valid question with the answer no, even while the list has entries.
    EXPECT_FALSE(list::isPriorityPerson(model, std::nullopt));
}

} // namespace
} // namespace brx::windows
