// Controls and keys of the real windows: each page key and menu entry is
// on, with no reason of being off, and does its work; a control that is off
// says why, and one that would do nothing is not shown.
#include "shell/WindowRegistry.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "state/Preferences.h"
#include "ui/BeachBottle.h"
#include "tests/support/ServedModel.h"

#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace brx {
namespace {

// Every item under `root`, depth first.
void collect(QQuickItem* root, std::vector<QQuickItem*>& out) {
    out.push_back(root);
    for (QQuickItem* child : root->childItems())
        collect(child, out);
}

std::vector<QQuickItem*> itemsOf(QQuickWindow* window) {
    std::vector<QQuickItem*> out;
    collect(window->contentItem(), out);
    return out;
}

QString description(QObject* item) {
    return QQmlProperty(item, QStringLiteral("Accessible.description"), qmlContext(item)).read().toString();
}

class WindowControls : public ::testing::Test {
  protected:
    void SetUp() override {
        coreState(model).mutatePrefs([](Preferences& p) {
            p.glassSea = true;
            p.hasOnboarded = true;
            p.contextSearch = true;
        });
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    QQuickWindow* open(const char* id) {
        QQuickWindow* window = windows.open(QString::fromLatin1(id));
        if (!window)
            return nullptr;
        window->requestActivate();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        settle();
        return window;
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The window-wide shortcuts of `sequence` in `window`.
    static std::vector<QObject*> shortcuts(QQuickWindow* window, const QString& sequence) {
        std::vector<QObject*> found;
        for (QObject* o : window->findChildren<QObject*>())
            if (o->inherits("QQuickShortcut") &&
                (o->property("sequence").toString() == sequence ||
                 o->property("sequences").toStringList().contains(sequence)))
                found.push_back(o);
        return found;
    }

    test::ServedModelWithSecrets served;
    AppModel& model = *served.model;
    QQmlEngine engine;
    shell::WindowRegistry windows{engine, model};
};

TEST_F(WindowControls, TheMainWindowsPageKeysEachOpenTheirPage) {
    QQuickWindow* window = open(shell::kMainWindow);
    ASSERT_TRUE(window);
    // Find, from the list, opens Ask.
    const std::vector<QObject*> find = shortcuts(window, QStringLiteral("Ctrl+F"));
    ASSERT_FALSE(find.empty());
    for (QObject* shortcut : find)
        EXPECT_TRUE(shortcut->property("enabled").toBool());
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(listState(model).paletteOpen());
    listState(model).setPaletteOpen(false);
    settle();
    // Ctrl+K opens Ask.
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(listState(model).paletteOpen());
    listState(model).setPaletteOpen(false);
    settle();
    listState(model).setProductHome(ProductHome::meetings);
    QTest::keyClick(window, Qt::Key_1, Qt::ControlModifier);
    settle();
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
    QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(listState(model).peopleOpen());
}

TEST_F(WindowControls, TheMainWindowsEntriesAreOnWithoutAReason) {
    QQuickWindow* window = open(shell::kMainWindow);
    ASSERT_TRUE(window);
    // A menu makes its entries when it first opens, as the user opens it.
    for (QObject* o : window->findChildren<QObject*>())
        if (o->inherits("QQuickMenu")) {
            QMetaObject::invokeMethod(o, "open");
            settle();
            QMetaObject::invokeMethod(o, "close");
            settle();
        }
    std::map<QString, QObject*> entries;
    for (QObject* o : window->findChildren<QObject*>())
        if (o->inherits("QQuickMenuItem"))
            entries[o->property("text").toString()] = o;
    // Every page the menus lead to is built: none is off for want of it.
    for (const char* title : {"Find", "Ask Brenvix"}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(entries.contains(QString::fromUtf8(title)));
        QObject* entry = entries[QString::fromUtf8(title)];
        EXPECT_TRUE(entry->property("enabled").toBool());
        EXPECT_TRUE(description(entry).isEmpty());
    }
    EXPECT_TRUE(entries[QStringLiteral("Ask Brenvix")]->property("enabled").toBool());
    EXPECT_TRUE(entries[QStringLiteral("Today")]->property("enabled").toBool());
    EXPECT_TRUE(entries[QStringLiteral("People")]->property("enabled").toBool());
}

TEST_F(WindowControls, TheChatAboutTodayIsNotShownOverTheBeach) {
    QQuickWindow* window = open(shell::kMainWindow);
    ASSERT_TRUE(window);
    bool beach = false;
    for (QQuickItem* item : itemsOf(window)) {
        const QString type = QString::fromLatin1(item->metaObject()->className());
        if (type.startsWith(u"GlassBeachWindow"))
            beach = beach || item->isVisible();
        if (type.startsWith(u"TodayChatBeside")) {
            EXPECT_FALSE(item->isVisible());
        }
    }
    EXPECT_TRUE(beach) << "the window shows its beach";
}

TEST_F(WindowControls, TheBeachsOpenNoteLiesCentredAtMostThreeHundredWideBelowTheSky) {
    QQuickWindow* window = open(shell::kMainWindow);
    ASSERT_TRUE(window);
    QQuickItem* beach = nullptr;
    for (QQuickItem* item : itemsOf(window))
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(u"GlassBeachWindow") && item->isVisible())
            beach = item;
    ASSERT_TRUE(beach);
    beach->setProperty("reading", QVariantMap{{QStringLiteral("id"), QStringLiteral("b")},
                                              {QStringLiteral("title"), QStringLiteral("A note")},
                                              {QStringLiteral("note"), QStringLiteral("Well done.")}});
    settle();
    BottleNote* note = nullptr;
    for (QQuickItem* item : itemsOf(window))
        if (auto* found = qobject_cast<BottleNote*>(item))
            note = found;
    ASSERT_TRUE(note);
    const QRectF inBeach = note->mapRectToItem(beach, note->cardRect());
    EXPECT_DOUBLE_EQ(inBeach.top(), 132);
    EXPECT_DOUBLE_EQ(inBeach.width(), std::min(300.0, beach->width()));
    EXPECT_NEAR(inBeach.center().x(), beach->width() / 2, 0.5);
}

TEST_F(WindowControls, AccountButtonsAreOnOrSayWhyNot) {
    BrenvixAccount account;
    account.id = QStringLiteral("acc");
    account.email = QStringLiteral("a@x.com");
    account.signIns = std::vector<BrenvixAccount::SignIn>{};
    account.connections = std::vector<BrenvixAccount::Connection>{
        {QStringLiteral("google"), QStringLiteral("b@x.com"), QStringLiteral("b@x.com"), QStringLiteral("M2")},
        {QStringLiteral("slack"), QStringLiteral("T1"), QStringLiteral("Acme"), QStringLiteral("M2")},
        {QStringLiteral("notion"), QStringLiteral("N1"), QStringLiteral("Team notes"), QStringLiteral("M2")}};
    sourcesState(model).setBrenvixAccount(account);
    // The account section is on the Accounts tab.
    listState(model).setSettingsTab(QStringLiteral("accounts"));
    QQuickWindow* window = open(shell::kSettingsWindow);
    ASSERT_TRUE(window);
    std::vector<std::pair<QString, bool>> buttons; // title, enabled
    for (QQuickItem* item : itemsOf(window)) {
        if (!item->inherits("QQuickAbstractButton") || !item->isVisible())
            continue;
        const QString title = item->property("text").toString();
        if (title != u"Connect here" && title != u"Review\u2026")
            continue;
        const bool enabled = item->isEnabled();
        buttons.emplace_back(title, enabled);
        EXPECT_EQ(description(item).isEmpty(), enabled) << title.toStdString();
    }
    // Google connects here, Slack opens its setup sheet and Review… opens
    // the agreement; a kind this computer cannot connect has no button.
    EXPECT_EQ(buttons, (std::vector<std::pair<QString, bool>>{
                           {QStringLiteral("Review\u2026"), true},
                           {QStringLiteral("Connect here"), true},
                           {QStringLiteral("Connect here"), true}}));
}

} // namespace
} // namespace brx
