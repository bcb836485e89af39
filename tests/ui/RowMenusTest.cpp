/*
 * Checks the context menus of item and person rows and the spoken text of toasts. The menus are
 * tested in two steps: first the entries built from plain data, flattened to titles, and then the
 * effect of choosing an action number, which shows up in the model, in a callback, on the
 * clipboard or in a recorded link. The toast tests go from the bare decision to speak, through the
 * words spoken, to a ToastAnnouncer that follows a model. Tests that need a model build their own,
 * while the link handler outlives a test, so OpenedLinks swaps it and puts it back.
 */
#include "ui/RowMenus.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/records/Person.h"

#include "model/CoreState.h"
#include "itempanel/ItemMenu.h"
#include "model/ListState.h"
#include "tests/support/LoopFixtures.h"
#include "model/Toast.h"
#include "platform/LinkOpener.h"
#include "tests/support/ModelEnv.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

// A menu as its titles, "—" for a divider and "Title>" with the submenu's
// titles after it for a submenu.
QStringList titles(const std::vector<RowMenuEntry>& entries) {
    QStringList out;
    for (const RowMenuEntry& e : entries) {
        switch (e.kind) {
        case RowMenuEntry::Kind::divider: out << QStringLiteral("—"); break;
        case RowMenuEntry::Kind::action: out << e.title; break;
        case RowMenuEntry::Kind::submenu:
            // The closing "<" marks where the submenu ends, so an entry that slipped into or out
            // of it changes the list.
            out << e.title + u'>';
            out << titles(e.entries);
            out << QStringLiteral("<");
            break;
        }
    }
    return out;
}

// Records the links handed to the desktop while it lives.
struct OpenedLinks {
    // The handler captures this, so the object has to stay where it was built until its destructor
    // puts the earlier handler back.
    OpenedLinks() {
        linkHandler() = [this](const QUrl& u) {
            urls.push_back(u);
            return true;
        };
    }
    ~OpenedLinks() { linkHandler() = saved; }
    // Default member initializers run before the constructor's body, so this holds the earlier
    // handler, not the recording one.
    LinkHandler saved = linkHandler();
    std::vector<QUrl> urls;
};

Person person(const char* name, std::optional<QString> email, std::optional<QString> domain = std::nullopt) {
    return Person{QString::fromUtf8(name), std::move(email), std::move(domain)};
}

ItemMenu itemMenu(std::vector<SimpleAction> finish, std::vector<ItemMenu::Later> later,
                  std::vector<SimpleAction> letGo, std::optional<QString> source = std::nullopt,
                  std::optional<QString> person = std::nullopt) {
    return {std::move(finish), std::move(later), std::move(letGo), std::move(source), std::move(person)};
}

const ItemMenu::Later kTomorrow{QStringLiteral("Tomorrow morning"), {LaterChoice::Kind::until, {}, Timestamp{900}}};
const ItemMenu::Later kWhenTheyWrite{QStringLiteral("When they write"), {LaterChoice::Kind::whenTheyWrite, {}, {}}};

TEST(RowMenus, ItemMenuEntriesByWhatTheItemOffers) {
    using C = SimpleAction::Case;
    struct Case {
        const char* name;
        ItemMenu menu;
        QStringList titles;
    };
    // In these cases a divider follows Open, and a second one comes only when there are actions to
    // close off. An item without actions goes straight from the first divider to its place, its
    // person and Copy.
    const Case cases[] = {
        {"nothing to offer", itemMenu({}, {}, {}), {"Open", "—", "Copy"}},
        {"no put-off choices, still the second divider", itemMenu({C::done}, {}, {}),
         {"Open", "—", "Done", "—", "Copy"}},
        {"only letting go", itemMenu({}, {}, {C::notForMe}), {"Open", "—", "Not for me", "—", "Copy"}},
        {"everything", itemMenu({C::send, C::done}, {kTomorrow, kWhenTheyWrite}, {C::notForMe}, "Gmail", "Ana"),
         {"Open", "—", "Send", "Done", "Later>", "Tomorrow morning", "When they write", "<", "Not for me", "—",
          "Open in Gmail", "Everything with Ana", "Copy"}},
        {"place and person without actions", itemMenu({}, {}, {}, "Slack", "Acme"),
         {"Open", "—", "Open in Slack", "Everything with Acme", "Copy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titles(itemMenuEntries(c.menu)), c.titles);
    }
}

TEST(RowMenus, ItemMenuChoicesBecomePanelTouches) {
    using C = SimpleAction::Case;
    using A = ItemMenuActions;
    const ItemMenu menu = itemMenu({C::send, C::done}, {kTomorrow, kWhenTheyWrite}, {C::notForMe}, "Gmail", "Ana");
    struct Case {
        int action;
        std::optional<PanelTouch> touch;
    };
    // An action number is a group's base plus the position in that group's list. With finish
    // holding send and done, finish + 1 is done, and finish + 2 is past the end and gives nothing.
    // Open and copy give no touch either: ItemContextMenu::choose carries them out through its
    // callback and the clipboard.
    const Case cases[] = {
        {A::open, std::nullopt},
        {A::copy, std::nullopt},
        {A::finish + 1, PanelTouch::button(PanelButton::act(C::done))},
        {A::finish + 2, std::nullopt},
        {A::later + 1, PanelTouch::later(kWhenTheyWrite.choice)},
        {A::letGo, PanelTouch::button(PanelButton::act(C::notForMe))},
        {A::openOriginal, PanelTouch(PanelTouch::Case::openOriginal)},
        {A::everythingWith, PanelTouch(PanelTouch::Case::everythingWith)},
        {-1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(itemMenuTouch(menu, c.action), c.touch);
    }
    // Without a place or a person their entries name nothing.
    EXPECT_EQ(itemMenuTouch(itemMenu({}, {}, {}), A::openOriginal), std::nullopt);
    EXPECT_EQ(itemMenuTouch(itemMenu({}, {}, {}), A::everythingWith), std::nullopt);
}

TEST(RowMenus, AnItemRowOpensItsOriginalItsPersonAndCopies) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    Loop l = test::loop(QStringLiteral("gmail:9"));
    l.title = QStringLiteral("Lunch on Friday?");
    l.counterpart = QStringLiteral("Ana Lima");
    l.link = Url(QStringLiteral("https://example.com/thread/9"));
    addLoop(model, l);
    OpenedLinks links;
    std::vector<QUrl>& opened = links.urls;
    // Links sent through the model land in the same vector as links sent to the desktop handler,
    // so the size of 1 below counts both ways out together.
    openWebLink(model) = [&](const QUrl& u) {
        opened.push_back(u);
        return true;
    };
    int openedItems = 0;
    ItemContextMenu menu(model, l, [&] { ++openedItems; });
    const QVariantList entries = menu.entries();
    menu.choose(ItemMenuActions::open);
    menu.choose(ItemMenuActions::openOriginal);
    menu.choose(ItemMenuActions::everythingWith);
    menu.choose(ItemMenuActions::copy);
    EXPECT_EQ(openedItems, 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://example.com/thread/9"));
    ASSERT_TRUE(listState(model).personOpen());
    EXPECT_EQ(listState(model).personOpen()->name, QStringLiteral("Ana Lima"));
    EXPECT_EQ(loopCopyText(l, model), QStringLiteral("Lunch on Friday?\nhttps://example.com/thread/9"));
    // The clipboard needs a QGuiApplication. Under a plain QCoreApplication the cast gives null
    // and this check is skipped, with loopCopyText above still covering the text.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        EXPECT_EQ(app->clipboard()->text(), QStringLiteral("Lunch on Friday?\nhttps://example.com/thread/9"));
    }
    // Open, divider, Done, Later, Not for me, divider, Open in …, Everything
    // with Ana, Copy.
    EXPECT_EQ(entries.size(), 9);
    // A finishing entry acts on the item through the panel's dispatch.
    menu.choose(ItemMenuActions::finish);
    EXPECT_EQ(findLoop(model, l.id)->status, Loop::Status::done);
}

TEST(RowMenus, PersonMenuByWhatThePersonHas) {
    struct Case {
        const char* name;
        Person who;
        QStringList menu;
    };
    const Case cases[] = {
        {"company with an address", person("Acme", QStringLiteral("sales@acme.com"), QStringLiteral("acme.com")),
         {"Open Acme", "—", "Copy name"}},
        {"company", person("Acme", std::nullopt, QStringLiteral("acme.com")), {"Open Acme", "—", "Copy name"}},
        {"person with an address", person("Ana Lima", QStringLiteral("ana@x.com")),
         {"Everything with Ana", "Write to Ana", "—", "Copy address"}},
        {"person without an address", person("Ana Lima", std::nullopt), {"Everything with Ana", "—", "Copy name"}},
        {"no name: the address stands in", person("", QStringLiteral("ana@x.com")),
         {"Everything with Ana", "Write to Ana", "—", "Copy address"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titles(personMenu(c.who).entries), c.menu);
    }
}

TEST(RowMenus, TheComposeLinkEncodesTheWholeAddress) {
    const std::optional<Url> link = gmailComposeLink(QStringLiteral("a+b@x.com"));
    ASSERT_TRUE(link);
    // The "+" has to become %2B, since a bare one in a query is commonly read as a space; "@"
    // becomes %40.
    EXPECT_EQ(link->text, QStringLiteral("https://mail.google.com/mail/?view=cm&fs=1&to=a%2Bb%40x.com&su="));
    // Nothing of the address can add a field or leave the query.
    EXPECT_EQ(gmailComposeLink(QStringLiteral("x@y.com&su=hi#frag more"))->text,
              QStringLiteral("https://mail.google.com/mail/?view=cm&fs=1&to=x%40y.com%26su%3Dhi%23frag%20more&su="));
    // Letters, digits and the marks - . _ ~ are unreserved in a URL and stay as they are.
    EXPECT_EQ(gmailComposeLink(QStringLiteral("a-b.c_d~e@x.com"))->text,
              QStringLiteral("https://mail.google.com/mail/?view=cm&fs=1&to=a-b.c_d~e%40x.com&su="));
}

TEST(RowMenus, PersonChoicesOpenWriteAndCopy) {
    OpenedLinks links;
    const std::vector<QUrl>& opened = links.urls;
    int pages = 0;
    PersonContextMenu menu(person("Ana Lima", QStringLiteral("ana+work@x.com")), [&] { ++pages; });
    menu.choose(PersonMenu::open);
    menu.choose(PersonMenu::writeTo);
    menu.choose(PersonMenu::copyAddress);
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(opened.size(), 1u);
    // FullyEncoded keeps the percent escapes in the text, so the check covers the encoding as well
    // as the address.
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded),
              QStringLiteral("https://mail.google.com/mail/?view=cm&fs=1&to=ana%2Bwork%40x.com&su="));
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        EXPECT_EQ(app->clipboard()->text(), QStringLiteral("ana+work@x.com"));
    }
}

TEST(RowMenus, ToastsAreReadOnceAndOnlyInTheWindowInUse) {
    struct Case {
        const char* name;
        std::optional<QString> before, now;
        bool key;
        bool said;
    };
    const Case cases[] = {
        {"new toast", std::nullopt, QStringLiteral("t1"), true, true},
        {"another toast", QStringLiteral("t1"), QStringLiteral("t2"), true, true},
        {"same toast again", QStringLiteral("t1"), QStringLiteral("t1"), true, false},
        {"toast removed", QStringLiteral("t1"), std::nullopt, true, false},
        {"window not in use", std::nullopt, QStringLiteral("t1"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Speech needs a toast now, an id other than the one before, and the window in use. The
        // check is whether there is an announcement, not what it says.
        EXPECT_EQ(toastAnnouncement(c.before, c.now, c.key, QStringLiteral("Sent")).has_value(), c.said);
    }
}

TEST(RowMenus, ANoticeIsReadWithTheNextCard) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    // Not added to the model: it serves as the card that the toast can undo.
    Loop done = test::loop(QStringLiteral("gmail:1"));
    Loop next = test::loop(QStringLiteral("gmail:2"));
    next.title = QStringLiteral("Budget numbers");
    next.counterpart = QStringLiteral("Mei Chen");
    addLoop(model, next);
    Toast toast(QStringLiteral("t"), QStringLiteral("Done \u00B7 Undo"), Timestamp{1});
    // The middle dot between the parts is read as a comma. The test has set neither an undo card
    // nor a focus yet, so no next card is named.
    EXPECT_EQ(toastSpokenText(toast, model), QStringLiteral("Done, Undo"));
    toast.undo = done;
    coreState(model).setFocusedLoopID(QStringLiteral("gmail:2"));
    EXPECT_EQ(toastSpokenText(toast, model), QStringLiteral("Done, Undo. Next: Mei Chen, Budget numbers"));
    // The focus on the undone card itself, or on no card of the list: no next.
    coreState(model).setFocusedLoopID(QStringLiteral("gmail:1"));
    EXPECT_EQ(toastSpokenText(toast, model), QStringLiteral("Done, Undo"));
    coreState(model).setFocusedLoopID(QStringLiteral("gone"));
    EXPECT_EQ(toastSpokenText(toast, model), QStringLiteral("Done, Undo"));
}

TEST(RowMenus, TheAnnouncerFollowsTheModelsToast) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // Set before the announcer exists, so it counts as already seen and is not read when the
    // window becomes key.
    coreState(model).setToast(Toast(QStringLiteral("t0"), QStringLiteral("Shown before"), Timestamp{1}));
    // The added "!" shows that the announced words come from this function and not straight from
    // the toast.
    ToastAnnouncer announcer(model, [](const Toast& t) { return t.text + QStringLiteral("!"); });
    QSignalSpy said(&announcer, &ToastAnnouncer::announced);
    announcer.setWindowIsKey(true);
    coreState(model).setToast(Toast(QStringLiteral("t1"), QStringLiteral("Sent"), Timestamp{2}));
    coreState(model).setToast(std::nullopt);
    announcer.setWindowIsKey(false);
    // Arrives while the window is not key, so it is not read. It still counts as seen: setting t2
    // again once the window is key stays silent as well.
    coreState(model).setToast(Toast(QStringLiteral("t2"), QStringLiteral("Done"), Timestamp{3}));
    announcer.setWindowIsKey(true);
    coreState(model).setToast(Toast(QStringLiteral("t2"), QStringLiteral("Done"), Timestamp{3}));
    // Only t1 was read. The test runs no event loop in between, so the signal has to come during
    // setToast itself.
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(announcer.text(), QStringLiteral("Sent!"));
}

} // namespace
} // namespace brx
