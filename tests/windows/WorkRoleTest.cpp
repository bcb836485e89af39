/*
 * Tests the user's work role and the list of people put first. A role is found by its exact stored
 * name. Typed text becomes a key: a bare address, "org:" with a domain, "name:" with a name, or
 * nothing. Adding a person stores the key in priorityPeople, removes it from fewerFromPeople, and
 * replaces a name by an address when the known interactions point to just one. The settings live
 * in a temporary file, so a test can tell whether a call saved anything.
 */
#include "windows/WorkRole.h"

#include "ai/AIClients.h"
#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SettingsSave.h"
#include "model/records/Interaction.h"
#include "model/records/PeopleBook.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace brx::windows {
namespace {

TEST(WorkRole, OnlyTheExactRawValueNamesARole) {
    EXPECT_EQ(workRoleNamed(QStringLiteral("founder")), WorkRole::founder);
    EXPECT_EQ(workRoleNamed(QStringLiteral("other")), WorkRole::other);
    for (const char* text : {"Founder", "SALES", " sales", "boss", ""})
        EXPECT_FALSE(workRoleNamed(QString::fromLatin1(text)).has_value()) << text;
    // Takes each role to its name and back. The loop relies on the values running from 0 without
    // gaps and on other being the last; a role placed after it would not be tested.
    for (int i = 0; i <= int(WorkRole::other); ++i)
        EXPECT_EQ(workRoleNamed(workRoleName(WorkRole(i))), WorkRole(i));
    // The drafter hears of the role only when it is one, in its exact case.
    EXPECT_EQ(ai::workRoleSentence(QStringLiteral("engineer")), QStringLiteral("The user works as a software engineer."));
    EXPECT_FALSE(ai::workRoleSentence(QStringLiteral("Engineer")).has_value());
}

TEST(WorkRole, TypedTextBecomesAnAddressACompanyANameOrNothing) {
    struct Row {
        const char* typed;
        std::optional<QString> key;
    };
    const std::optional<QString> none;
    // Text is trimmed, lowercased beyond ASCII too, and runs of white space become one space. One
    // "@" between two parts makes an address only with a dot somewhere, so "a@b" stays a name. A
    // dot without such an "@" makes an organization, unless there is a space, as in "J. Smith". A
    // leading "@" is dropped, but what follows still needs a dot, so "@acme" gives nothing.
    for (const Row& row : {
             Row{"", none},
             Row{"  \n\t ", none},
             Row{"  Ana \t Lopez\n", QStringLiteral("name:ana lopez")},
             Row{" Ana.Lopez@Acme.COM ", QStringLiteral("ana.lopez@acme.com")},
             // A dot anywhere makes an address of one "@" between two parts.
             Row{"john.smith@acme", QStringLiteral("john.smith@acme")},
             // Two "@" side by side count as one separator.
             Row{"a@@b.com", QStringLiteral("a@@b.com")},
             Row{"a@b@c.com", QStringLiteral("org:a@b@c.com")},
             Row{"a@b", QStringLiteral("name:a@b")},
             Row{"acme.com", QStringLiteral("org:acme.com")},
             Row{"@Acme.com", QStringLiteral("org:acme.com")},
             Row{"J. Smith", QStringLiteral("name:j. smith")},
             Row{"@acme", none},
             Row{"@", none},
             Row{"ÉLODIE", QStringLiteral("name:élodie")},
         })
        EXPECT_EQ(typedPersonKey(QString::fromUtf8(row.typed)), row.key) << row.typed;
}

// Member order matters: the settings file lies in home, and env() runs while modelOwned is being
// initialized and hands out the address of defaults. Both have to exist before the model and
// outlast it.
struct WorkRoleWorld {
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.json"))};
    OwnedModel modelOwned{env()};
    AppModel& model = *modelOwned;

    AppModelEnv env() {
        AppModelEnv e = test::modelEnv();
        e.defaults = &defaults;
        return e;
    }
    const TextList& first() const { return coreState(model).prefs().priorityPeople; }
    const TextList& fewer() const { return coreState(model).prefs().fewerFromPeople; }
    // Whether the settings file exists once the pending save is written.
    bool saved() {
        // A save still waiting would otherwise look like no save at all.
        flushSettingsSave(model);
        return QFile::exists(defaults.filePath());
    }
    // Adds an interaction with this person. The list can only be set whole here, so it is copied,
    // extended and put back; calling twice with one address leaves two records.
    void knows(const char* name, const char* address) {
        Interaction i;
        i.loopID = QString::fromLatin1(address);
        i.person = QString::fromLatin1(address);
        i.name = QString::fromUtf8(name);
        auto all = listState(model).interactions();
        all.push_back(i);
        listState(model).setInteractions(all);
    }
};

TEST(WorkRole, PuttingSomeoneFirstStoresTheKeyOnceAndTakesItOffTheFewerList) {
    WorkRoleWorld w;
    coreState(w.model).mutatePrefs([](Preferences& p) {
        p.priorityPeople = {"org:acme.com"};
        p.fewerFromPeople = {"ana@x.com", "bo@x.com", "ana@x.com"};
    });
    EXPECT_FALSE(addPriorityPerson(w.model, QStringLiteral("   ")));
    // Becomes "org:acme.com", which is listed already, so nothing is added.
    EXPECT_FALSE(addPriorityPerson(w.model, QStringLiteral("@acme.com")));
    EXPECT_FALSE(w.saved());

    EXPECT_TRUE(addPriorityPerson(w.model, QStringLiteral(" Ana@X.com ")));
    EXPECT_EQ(w.first(), (TextList{"org:acme.com", "ana@x.com"}));
    // The address stood in this list twice, and both copies are gone.
    EXPECT_EQ(w.fewer(), TextList{"bo@x.com"});
    ASSERT_TRUE(w.saved());
    EXPECT_TRUE(w.defaults.dataValue(QStringLiteral("preferences"))->contains("ana@x.com"));

    // The second time changes nothing and saves nothing.
    ASSERT_TRUE(w.defaults.clear());
    EXPECT_FALSE(addPriorityPerson(w.model, QStringLiteral("ana@x.com")));
    EXPECT_EQ(w.first(), (TextList{"org:acme.com", "ana@x.com"}));
    // The store was cleared just before the call, so a file here could only come from a new save.
    EXPECT_FALSE(w.saved());

    // Takes the key as it is stored. The removed entry does not move to the fewer list.
    removePriorityPerson(w.model, QStringLiteral("org:acme.com"));
    EXPECT_EQ(w.first(), TextList{"ana@x.com"});
    EXPECT_EQ(w.fewer(), TextList{"bo@x.com"});
    EXPECT_TRUE(w.saved());
}

TEST(WorkRole, ANameOfOneKnownPersonStoresTheirAddress) {
    WorkRoleWorld w;
    w.knows("Ana Lopez", "Ana@Acme.com");
    // The same address in another case, so the two records still count as one person.
    w.knows("Ana Lopez", "ana@acme.com");
    w.knows("Mei Tan", "mei@one.com");
    w.knows("Mei Ito", "mei@two.com");
    EXPECT_TRUE(addPriorityPerson(w.model, QStringLiteral("ana  lopez")));
    // Her first name alone gives the same address, listed already.
    EXPECT_FALSE(addPriorityPerson(w.model, QStringLiteral("Ana")));
    EXPECT_EQ(w.first(), TextList{"ana@acme.com"});
    // Two Meis with different addresses: the name itself.
    EXPECT_TRUE(addPriorityPerson(w.model, QStringLiteral("Mei")));
    // The full name fits only one of the two, so her address is stored. The earlier "name:mei"
    // stays beside it.
    EXPECT_TRUE(addPriorityPerson(w.model, QStringLiteral("Mei Ito")));
    // Nobody known has this name, so the name itself becomes the key.
    EXPECT_TRUE(addPriorityPerson(w.model, QStringLiteral("Rhona")));
    EXPECT_EQ(w.first(), (TextList{"ana@acme.com", "name:mei", "mei@two.com", "name:rhona"}));
}

} // namespace
} // namespace brx::windows
