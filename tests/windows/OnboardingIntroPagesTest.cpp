// The first run's welcome, name, role, places and inbox pages: what they say
// for the state they find, and what their choices write.

#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SettingsSave.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/PeopleBook.h"
#include "platform/LinkOpener.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingInbox.h"
#include "windows/OnboardingName.h"
#include "windows/OnboardingPlaces.h"
#include "windows/OnboardingRoles.h"
#include "windows/OnboardingWelcome.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::windows {
namespace {

// A model whose settings are saved to a file of its own, and a flow over it.
struct OnboardingIntroPagesWorld {
    // The order of these members matters: `defaults` is given a path inside `home`, and
    // `modelOwned` is built by `env()`, which hands out the address of `defaults`. Going down in
    // reverse, the model goes first and the folder last, so a late write still finds its folder.
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.json"))};
    OwnedModel modelOwned{env()};
    AppModel& model = *modelOwned;
    OnboardingFlow flow{model};

    // Called from the initializer of `modelOwned`, so it may use only the members declared above
    // that one.
    AppModelEnv env() {
        AppModelEnv e = test::modelEnv();
        e.defaults = &defaults;
        return e;
    }
    void change(const std::function<void(Preferences&)>& c) { coreState(model).mutatePrefs(c); }
    // What the settings file holds once the pending save is written.
    Preferences saved() {
        // Changes are saved with a delay. Without the flush the load below could return the
        // settings as they were before the last change.
        flushSettingsSave(model);
        return Preferences::load(defaults);
    }
};

// An account at a fixed address; pass nullopt for one that has no name at all, which differs from
// an empty name.
BrenvixAccount onboardingIntroPagesAccount(const std::optional<QString>& name) {
    BrenvixAccount account;
    account.email = QStringLiteral("dana@acme.com");
    account.name = name;
    return account;
}

TEST(OnboardingWelcomeTitle, TakesTheAccountsFirstWordElseTheFirstName) {
    struct Row {
        std::optional<QString> account;
        QString firstName;
        const char* want;
    };
    // The account's name is tried first and cut to its first word, however many spaces stand
    // around it: "  Dana   Whitfield " gives "Dana". A name of blanks counts as missing and falls
    // through to the first name, which is trimmed; when that is blank too, the comma goes with the
    // name.
    const Row rows[] = {
        {QStringLiteral("Dana Whitfield"), QStringLiteral("Bo"), "Welcome back, Dana. Your list is here."},
        {QStringLiteral("  Dana   Whitfield "), {}, "Welcome back, Dana. Your list is here."},
        {std::nullopt, QStringLiteral(" Bo \n"), "Welcome back, Bo. Your list is here."},
        {QStringLiteral("   "), QStringLiteral("Bo"), "Welcome back, Bo. Your list is here."},
        {QString(), QStringLiteral(" \n\t"), "Welcome back. Your list is here."},
        {std::nullopt, {}, "Welcome back. Your list is here."},
    };
    for (const Row& r : rows)
        EXPECT_EQ(welcomeBackTitle(r.account, r.firstName), QString::fromUtf8(r.want))
            << r.account.value_or(QStringLiteral("<none>")).toStdString() << " / " << r.firstName.toStdString();
}

TEST(OnboardingWelcomePage, TextsFollowTheLookAndWhetherTheServiceReadsGmail) {
    struct Row {
        bool glass;
        bool returning;
        const char* title;
        const char* detailStart;
        int benefits;
    };
    // The glass look lists no benefits. The plain look lists four for a new user and three for a
    // returning one, so the list depends on both flags, while the title depends on `returning`
    // alone.
    const Row rows[] = {
        {true, false, "Tomorrow starts calm.", "Replies already written, a nudge", 0},
        {false, false, "Tomorrow starts calm.", "Brenvix keeps one calm list", 4},
        {true, true, "Welcome back, Dana. Your list is here.", "Brenvix already sorts your Gmail", 0},
        {false, true, "Welcome back, Dana. Your list is here.", "Brenvix already sorts your Gmail", 3},
    };
    for (const Row& r : rows) {
        OnboardingIntroPagesWorld w;
        w.change([&](Preferences& p) {
            p.glassSea = r.glass;
            p.firstName = QStringLiteral("Dana");
            // One address in `serverGmail` is what makes the user a returning one; the first name
            // is set in both cases and must not show in the new user's title.
            if (r.returning)
                p.serverGmail = {QStringLiteral("dana@acme.com")};
        });
        OnboardingWelcome page;
        page.setFlow(&w.flow);
        EXPECT_EQ(page.title(), QString::fromUtf8(r.title)) << r.glass << r.returning;
        EXPECT_TRUE(page.detail().startsWith(QString::fromUtf8(r.detailStart))) << page.detail().toStdString();
        EXPECT_EQ(page.benefitRows().size(), r.benefits) << r.glass << r.returning;
        EXPECT_EQ(page.returning(), r.returning) << "the agreement line shows for a returning user only";
    }
}

TEST(OnboardingWelcomePage, TitleFollowsTheAccountArrivingWhileOpen) {
    OnboardingIntroPagesWorld w;
    w.change([](Preferences& p) {
        p.firstName = QStringLiteral("Bo");
        p.serverGmail = {QStringLiteral("dana@acme.com")};
    });
    OnboardingWelcome page;
    page.setFlow(&w.flow);
    // Without an account the title uses the first name. This is checked before the spy is made, so
    // that the new title below can come only from the account's arrival.
    ASSERT_EQ(page.title(), u"Welcome back, Bo. Your list is here.");
    QSignalSpy changed(&page, &OnboardingPageView::changed);
    sourcesState(w.model).setBrenvixAccount(onboardingIntroPagesAccount(QStringLiteral("Dana Whitfield")));
    // At least one signal is asked for, not an exact number: the page may announce the change more
    // than once, but without a signal bindings would keep the old title.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(page.title(), u"Welcome back, Dana. Your list is here.");
}

TEST(OnboardingServicePage, IsThePageOnTheConfiguredServicesWebHost) {
    struct Row {
        const char* service;
        const char* page;
        const char* want;
    };
    const Row rows[] = {
        {"https://api.brenvix.app", "terms", "https://brenvix.app/terms"},
        {"https://api.brenvix.app/", "privacy", "https://brenvix.app/privacy"},
        {"https://brenvix.example.org", "terms", "https://brenvix.example.org/terms"},
        {"http://127.0.0.1:4123/brenvix", "privacy", "http://127.0.0.1:4123/brenvix/privacy"},
    };
    for (const Row& r : rows) {
        const std::optional<QUrl> url = servicePage(Url(QString::fromUtf8(r.service)), QString::fromUtf8(r.page));
        ASSERT_TRUE(url) << r.service;
        EXPECT_EQ(url->toString(), QString::fromUtf8(r.want)) << r.service;
    }
    // A base that is no address gives no value, so a caller has to check before opening the
    // result.
    EXPECT_FALSE(servicePage(Url(QStringLiteral("not an address")), QStringLiteral("terms")));
}

TEST(OnboardingWelcomePage, TermsAndPrivacyOpenThroughTheLinkOpener) {
    OnboardingIntroPagesWorld w;
    sourcesState(w.model).brenvixServer.base = Url(QStringLiteral("https://api.brenvix.example"));
    std::vector<QUrl> opened;
    const LinkHandler saved = linkHandler();
    // `linkHandler()` hands out a reference to the shared handler, so assigning to it redirects
    // links for the whole process. The recorder returns true, and the page passes that on as the
    // result of `openTerms` and `openPrivacy`.
    linkHandler() = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    OnboardingWelcome page;
    page.setFlow(&w.flow);
    EXPECT_TRUE(page.openTerms());
    EXPECT_TRUE(page.openPrivacy());
    // Put back before the ASSERT, which would leave the test early. The recorder refers to the
    // local `opened`, so a link opened later in the process would write to a vector that is gone.
    linkHandler() = saved;
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].toString(), u"https://brenvix.example/terms");
    EXPECT_EQ(opened[1].toString(), u"https://brenvix.example/privacy");
    EXPECT_FALSE(w.saved().dataSharingAgreedAt) << "continuing is the agreement: nothing is recorded";
}

TEST(OnboardingGreeting, TrimsTheNameAndDropsTheCommaWithoutOne) {
    EXPECT_EQ(greetingLine(QStringLiteral("Dana")), u"Good morning, Dana");
    EXPECT_EQ(greetingLine(QStringLiteral("  Dana \n")), u"Good morning, Dana");
    EXPECT_EQ(greetingLine(QStringLiteral(" \n\t")), u"Good morning");
    EXPECT_EQ(greetingLine(QString()), u"Good morning");
}

TEST(OnboardingNamePage, StoresEachEditWholeAndUntrimmedAndSavesIt) {
    OnboardingIntroPagesWorld w;
    OnboardingName name;
    name.setFlow(&w.flow);
    OnboardingRoles roles;
    roles.setFlow(&w.flow);
    QSignalSpy changed(&name, &OnboardingPageView::changed);

    // `setName` takes the whole text of the field and not an addition, so the second call replaces
    // " D". The blanks at both ends stay in the settings; trimming is left to the greeting and to
    // the roles page's title, which are built from the stored name.
    name.setName(QStringLiteral(" D"));
    name.setName(QStringLiteral(" Dana "));
    EXPECT_EQ(coreState(w.model).prefs().firstName, u" Dana ");
    EXPECT_EQ(w.saved().firstName, u" Dana ") << "each edit reaches the settings file";
    // One signal or more for each of the two edits. The greeting depends on the name, so an edit
    // without a signal would leave it stale on screen.
    EXPECT_GE(changed.count(), 2);
    EXPECT_EQ(name.name(), u" Dana ");
    EXPECT_EQ(name.greeting(), u"Good morning, Dana");
    EXPECT_EQ(roles.title(), u"What fills most of your day, Dana?");

    // A name of blanks is stored like any other, yet the greeting and the roles page treat it as
    // no name.
    name.setName(QStringLiteral(" \n"));
    EXPECT_EQ(w.saved().firstName, u" \n");
    EXPECT_EQ(name.greeting(), u"Good morning");
    EXPECT_EQ(roles.title(), u"What fills most of your day?");
}

// The name page in a window of its own; every QML warning fails the test.
struct OnboardingIntroPagesNameWindow {
    explicit OnboardingIntroPagesNameWindow(OnboardingFlow& flow) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Connected before the component is loaded, so that warnings raised while the page is
        // being created are caught too.
        QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError>& warnings) {
            for (const QQmlError& w : warnings)
                ADD_FAILURE() << w.toString().toStdString();
        });
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
import Brenvix
Window {
    id: window
    required property OnboardingFlow flow
    width: 520; height: 470; visible: true
    OnboardingNamePage { width: 488; height: 438; flow: window.flow }
})",
                          QUrl(QStringLiteral("file:///name.qml")));
        // `flow` is a required property, so it has to be given at creation; setting it afterwards
        // would be too late and the creation would fail.
        made.reset(component.createWithInitialProperties({{QStringLiteral("flow"), QVariant::fromValue(&flow)}}));
        window = qobject_cast<QQuickWindow*>(made.get());
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (window) {
            // Key clicks and focus need a window that is on screen. The wait comes after the null
            // check, as a failed creation leaves `window` null; EXPECT does not stop the
            // constructor, so tests assert on `window` themselves.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
    }
    // The first item under `item` with a placeholder: the name field.
    static QQuickItem* field(QQuickItem* item) {
        // Searches depth first and goes by the property, not by type or object name, so it keeps
        // working when the field is nested deeper. An item without such a property gives an
        // invalid QVariant. Null is returned when nothing matches.
        if (item->property("placeholderText").isValid())
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = field(child))
                return found;
        return nullptr;
    }
    // Declared before `made`, so that the created objects are destroyed while their engine still
    // lives.
    QQmlEngine engine;
    std::unique_ptr<QObject> made;
    // Not owned: it points at the object held by `made`, and is null when the component did not
    // give a window.
    QQuickWindow* window = nullptr;
};

TEST(OnboardingNamePage, TypedTextLivesInTheSettingsAndComesBackWithThePage) {
    OnboardingIntroPagesWorld w;
    {
        // The block destroys this window before the second one is made, so the text found there
        // can have come only from the settings and not from a field that is still alive.
        OnboardingIntroPagesNameWindow page(w.flow);
        ASSERT_TRUE(page.window);
        QQuickItem* field = OnboardingIntroPagesNameWindow::field(page.window->contentItem());
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        // The field may hold the account's name already: typing replaces it.
        QTest::keyClick(page.window, Qt::Key_A, Qt::ControlModifier);
        // The leading blank is typed on purpose: it has to reach the settings untrimmed through
        // the field as well, not only through `setName`.
        for (const QChar c : QStringLiteral(" Dana"))
            QTest::keyClick(page.window, c.toLatin1());
        EXPECT_EQ(coreState(w.model).prefs().firstName, u" Dana");
        EXPECT_EQ(w.saved().firstName, u" Dana");
        QTest::keyClick(page.window, Qt::Key_Return);
        EXPECT_EQ(coreState(w.model).prefs().firstName, u" Dana") << "Return adds nothing to the name";
    }
    OnboardingIntroPagesNameWindow again(w.flow);
    ASSERT_TRUE(again.window);
    QQuickItem* field = OnboardingIntroPagesNameWindow::field(again.window->contentItem());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), u" Dana") << "a page made again shows what was typed";
}

// The page takes the focus as it comes, with the name filled in from the
// account selected: what the user types replaces it, not appended to it.
TEST(OnboardingNamePage, TypingReplacesTheNameFilledInFromTheAccount) {
    OnboardingIntroPagesWorld w;
    // Stands for a name the user did not type. If typing appended to it, the settings would hold
    // "rootAna".
    w.change([](Preferences& p) { p.firstName = QStringLiteral("root"); });
    OnboardingIntroPagesNameWindow page(w.flow);
    ASSERT_TRUE(page.window);
    page.window->requestActivate();
    // An item has active focus only while its window is the active one, so the focus check below
    // would fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.window));
    QQuickItem* field = OnboardingIntroPagesNameWindow::field(page.window->contentItem());
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->hasActiveFocus()) << "the page puts the keys in the field";
    // Sends one click for each char of the text, so it suits plain ASCII only.
    const auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(page.window, *c);
    };
    type("Ana");
    EXPECT_EQ(coreState(w.model).prefs().firstName, u"Ana");

    // Back in the field after the focus went elsewhere, the name is whole
    // again under the keys.
    field->setFocus(false);
    // Moving the active focus to the content item makes the next call a real return to the field.
    // On that return the text is selected again, so "Bo" replaces "Ana"; otherwise the result
    // would hold both.
    page.window->contentItem()->forceActiveFocus();
    field->forceActiveFocus();
    type("Bo");
    EXPECT_EQ(coreState(w.model).prefs().firstName, u"Bo");
}

TEST(OnboardingRoles, EachRoleTicksItsUsualPlaces) {
    struct Row {
        WorkRole role;
        QStringList places;
    };
    const Row rows[] = {
        {WorkRole::founder, {"email", "slack", "meetings"}},
        {WorkRole::engineer, {"email", "slack", "github", "agents"}},
        {WorkRole::product, {"email", "slack", "meetings", "linear"}},
        {WorkRole::manager, {"email", "slack", "meetings"}},
        {WorkRole::sales, {"email", "meetings"}},
        {WorkRole::other, {"email"}},
    };
    for (const Row& r : rows) {
        OnboardingIntroPagesWorld w;
        // The pick starts with email alone and is not marked as touched, which is what lets the
        // role decide. The expected lists are compared in order as well as in content.
        w.flow.setPicked({QStringLiteral("email")});
        chooseRole(w.flow, r.role);
        EXPECT_EQ(w.flow.picked(), r.places) << workRoleName(r.role).toStdString();
        EXPECT_EQ(w.saved().role, workRoleName(r.role));
    }
}

TEST(OnboardingRoles, ChoosingReplacesThePickedPlacesUntilOneIsTouched) {
    OnboardingIntroPagesWorld w;
    w.flow.setPicked({QStringLiteral("email")});
    OnboardingRoles page;
    page.setFlow(&w.flow);
    EXPECT_EQ(page.sentence(), QString()) << "no role yet, no sentence";

    // Engineer brings slack, github and agents; sales, chosen next, must remove them and leave
    // email and meetings. The places are therefore replaced and not merged.
    page.choose(QStringLiteral("engineer"));
    page.choose(QStringLiteral("sales"));
    EXPECT_EQ(w.flow.picked(), (QStringList{"email", "meetings"})) << "a later role replaces the places again";
    // A pick made by a role is no touch by the user. If it were, the first role would lock the
    // places and the second could not change them.
    EXPECT_FALSE(w.flow.placesTouched());
    EXPECT_TRUE(page.sentence().startsWith(u"Every prospect who's waiting"));

    // Adds slack to email and meetings and marks the places as touched. Engineer would now give
    // email, slack, github and agents, but the list stays; the role itself is still stored.
    togglePlace(w.flow, QStringLiteral("slack"));
    page.choose(QStringLiteral("engineer"));
    EXPECT_EQ(w.flow.picked(), (QStringList{"email", "slack", "meetings"})) << "touched places stay as they are";
    EXPECT_EQ(coreState(w.model).prefs().role, u"engineer");
}

TEST(OnboardingRoles, AStoredRoleThatIsNoneOfTheSixCountsAsNoRole) {
    OnboardingIntroPagesWorld w;
    // The settings hold the role as free text, so an unknown word can be there. The pages have to
    // read it as no role: no sentence, no selected tile, and the places page does not claim to
    // have ticked the usual ones.
    w.change([](Preferences& p) { p.role = QStringLiteral("pilot"); });
    OnboardingRoles roles;
    roles.setFlow(&w.flow);
    OnboardingPlaces places;
    places.setFlow(&w.flow);
    EXPECT_EQ(roles.role(), QString());
    EXPECT_EQ(roles.sentence(), QString());
    for (const QVariant& tile : roles.tiles())
        EXPECT_FALSE(tile.toMap().value(QStringLiteral("selected")).toBool());
    EXPECT_TRUE(places.detail().startsWith(u"Pick any."));

    // The same page objects are read after the change, so role, tiles and detail are worked out
    // from the settings on each read. The manager's tile is the fourth.
    w.change([](Preferences& p) { p.role = QStringLiteral("manager"); });
    EXPECT_TRUE(places.detail().startsWith(u"We've ticked the usual ones"));
    EXPECT_TRUE(roles.tiles().at(3).toMap().value(QStringLiteral("selected")).toBool());
}

TEST(OnboardingPlaces, TogglingKeepsThePlacesOrderAndMarksThemTouched) {
    struct Row {
        QStringList before;
        const char* key;
        QStringList after;
    };
    // A toggle puts the whole list into the places' own order, not just the new key: agents and
    // email, with github added, become email, github, agents. Taking out the last place is allowed
    // and leaves an empty list.
    const Row rows[] = {
        {{"slack"}, "email", {"email", "slack"}},
        {{"email", "slack"}, "email", {"slack"}},
        {{"agents", "email"}, "github", {"email", "github", "agents"}},
        {{"email"}, "email", {}},
    };
    for (const Row& r : rows) {
        OnboardingIntroPagesWorld w;
        w.flow.setPicked(r.before);
        OnboardingPlaces page;
        page.setFlow(&w.flow);
        page.toggle(QString::fromUtf8(r.key));
        EXPECT_EQ(w.flow.picked(), r.after) << r.key;
        // Removing a place counts as a touch just as adding one does, so a role chosen later
        // leaves the list alone.
        EXPECT_TRUE(w.flow.placesTouched());
    }
}

TEST(OnboardingPlaces, TilesSayWhetherAPlaceIsPicked) {
    OnboardingIntroPagesWorld w;
    w.flow.setPicked({QStringLiteral("github")});
    OnboardingPlaces page;
    page.setFlow(&w.flow);
    const QVariantList tiles = page.tiles();
    ASSERT_EQ(tiles.size(), 6);
    const QVariantMap email = tiles.at(0).toMap();
    // GitHub is fourth in the fixed order of the tiles, picked or not. The help text tells what a
    // tap would do next, so it reads "Leave out" for a picked place and "Add" for one that is not.
    const QVariantMap github = tiles.at(3).toMap();
    EXPECT_FALSE(email.value(QStringLiteral("selected")).toBool());
    EXPECT_EQ(email.value(QStringLiteral("help")).toString(), u"Add Email to your sample morning and setup");
    EXPECT_TRUE(github.value(QStringLiteral("selected")).toBool());
    EXPECT_EQ(github.value(QStringLiteral("help")).toString(), u"Leave GitHub out of your sample morning and setup");
}

TEST(OnboardingInbox, AStoredThresholdReadsBackAsAVolume) {
    struct Row {
        double threshold;
        InboxVolume want;
    };
    // Up to and including 0.55 is a handful, from 0.65 on is hundreds, and what lies strictly
    // between is dozens. These limits lie halfway between 0.5, 0.6 and 0.7, and a value exactly on
    // a limit goes to the outer volume. Values far from the three still read back as a volume,
    // such as 0.0 and 0.95.
    const Row rows[] = {
        {0.0, InboxVolume::handful},     {0.5, InboxVolume::handful},   {0.55, InboxVolume::handful},
        {0.5500001, InboxVolume::dozens}, {0.6, InboxVolume::dozens},    {0.6499, InboxVolume::dozens},
        {0.65, InboxVolume::hundreds},   {0.7, InboxVolume::hundreds},  {0.95, InboxVolume::hundreds},
    };
    for (const Row& r : rows)
        EXPECT_EQ(volumeForThreshold(r.threshold), r.want) << r.threshold;
}

TEST(OnboardingInbox, ChoosingWritesTheExactThresholdAndTheSentenceFollows) {
    OnboardingIntroPagesWorld w;
    OnboardingInbox page;
    page.setFlow(&w.flow);
    EXPECT_EQ(page.volume(), u"dozens") << "the default 0.6";
    EXPECT_TRUE(page.tiles().at(1).toMap().value(QStringLiteral("selected")).toBool());

    // A stored 0.9 is not one of the values the page writes, but it reads as hundreds and the
    // sentence agrees.
    w.change([](Preferences& p) { p.triageThreshold = 0.9; });
    EXPECT_EQ(page.volume(), u"hundreds");
    EXPECT_TRUE(page.sentence().startsWith(u"Brenvix shows only clear asks."));
    // Hundreds is already the volume shown, yet choosing it must still write 0.7 over the 0.9. A
    // shortcut that skips a choice equal to the current volume would break this.
    page.choose(QStringLiteral("hundreds"));
    EXPECT_EQ(w.saved().triageThreshold, 0.7);

    page.choose(QStringLiteral("handful"));
    EXPECT_EQ(coreState(w.model).prefs().triageThreshold, 0.5);
    // Compared for exact equality, so the number must come through the save and the load without
    // losing a digit.
    EXPECT_EQ(w.saved().triageThreshold, 0.5);
    EXPECT_EQ(page.volume(), u"handful");
    EXPECT_TRUE(page.sentence().startsWith(u"Brenvix shows anything that might need you"));
}

} // namespace
} // namespace brx::windows
