// A where-you-are row's menu and named accessibility actions: the menu's
// entries with and without a draft, Copy Draft leaving only the draft's
// text on the clipboard, and Later and Done reaching the item through a
// screen reader without hovering.

#include "capture/WhereYouAreCardModel.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "platform/Clipboard.h"
#include "tests/support/ActingModel.h"
#include "ui/LocalOnlyNetwork.h"
#include "ui/NamedActions.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows::where_you_are_row_test {
namespace {

using test::t0;

// Every test starts with two open Gmail replies, gmail:1 from Ana Kim with a draft and gmail:2
// from Bo Lind without one. The panel is shared by the whole process, so it is hidden before and
// after each test to keep a card from showing into the next.
struct WhereYouAreRowMenuAndActions : ::testing::Test {
    test::ActingModel acting;
    // This refers into acting and must stay declared after it, because members are initialised in
    // the order they are declared.
    AppModel& model = *acting.model;
    WhereYouArePanel& panel = WhereYouArePanel::shared();

    void SetUp() override {
        panel.hide();
        // The line break in the draft lets the clipboard test see that the text is carried over
        // whole.
        Loop drafted = reply("gmail:1", QStringLiteral("Thursday works.\nSee you then."));
        Loop bare = reply("gmail:2", std::nullopt);
        // reply names everyone Ana Kim; a second name is needed because the screen reader test
        // tells the rows apart by name.
        bare.counterpart = QStringLiteral("Bo Lind");
        coreState(model).setLoops({drafted, bare});
    }
    void TearDown() override { panel.hide(); }
    static Loop reply(const char* id, std::optional<QString> draft) {
        Loop l = test::gmailReply(QString::fromLatin1(id), std::move(draft));
        l.counterpart = QStringLiteral("Ana Kim");
        return l;
    }
    // The panel shows the card before its cardID is read, so the card model is built with the id
    // in force once this card is up.
    std::unique_ptr<WhereYouAreCardModel> show() {
        WhereYouAreCard card;
        card.source = Loop::Source::gmail;
        panel.show(card);
        return std::make_unique<WhereYouAreCardModel>(model, acting.world.clock, card, panel.cardID());
    }
    // Turns a menu into one string per entry, title and symbol joined by a space and a divider as
    // a dash, so that order, wording and symbols are compared in one go.
    static QStringList titles(const std::vector<WindowMenuEntry>& entries) {
        QStringList out;
        for (const WindowMenuEntry& e : entries) {
            out << (e.divider ? QStringLiteral("—") : e.title + QStringLiteral(" ") + e.symbol);
        }
        return out;
    }
};

// The divider belongs to Copy Draft: without a draft both are absent, and the menu does not end in
// a lone divider.
TEST_F(WhereYouAreRowMenuAndActions, TheMenuOffersCopyDraftOnlyWithADraft) {
    const struct {
        const char* id;
        QStringList entries;
    } cases[] = {
        {"gmail:1", {"Later: tomorrow morning clock", "Done checkmark", "—", "Copy Draft doc.on.doc"}},
        {"gmail:2", {"Later: tomorrow morning clock", "Done checkmark"}},
    };
    for (const auto& c : cases) {
        // The result of findLoop is dereferenced directly, so the ids in the table must be among
        // those put in by SetUp.
        EXPECT_EQ(titles(WhereYouAreRowMenu::entries(*findLoop(model, QString::fromLatin1(c.id)))), c.entries)
            << c.id;
    }
    auto card = show();
    // No item has this id. The answer is a null pointer and not an empty menu, so callers have to
    // check it.
    EXPECT_EQ(card->rowMenu(QStringLiteral("gmail:9")), nullptr) << "no row, no menu";
}

TEST_F(WhereYouAreRowMenuAndActions, CopyDraftLeavesOnlyTheDraftTextOnTheClipboard) {
    // The clipboard starts with both HTML and plain text, so anything left behind by the copy
    // would show. It takes ownership of the object in setMimeData, which is why nothing here
    // deletes it.
    auto* before = new QMimeData;
    before->setHtml(QStringLiteral("<b>old</b>"));
    before->setText(QStringLiteral("old"));
    QGuiApplication::clipboard()->setMimeData(before);

    auto card = show();
    // The card copies through a replaceable function; the one given here writes to the clipboard
    // that the test reads back.
    card->copyText = copyTextToClipboard;
    WindowMenu* menu = card->rowMenu(QStringLiteral("gmail:1"));
    ASSERT_NE(menu, nullptr);
    menu->choose(WhereYouAreRowMenu::copyDraft);

    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->text(), QStringLiteral("Thursday works.\nSee you then."));
    // HTML left from before would let a program that prefers rich text paste "old" in place of the
    // draft.
    EXPECT_FALSE(now->hasHtml());
    EXPECT_EQ(findLoop(model, QStringLiteral("gmail:1"))->status, LoopStatus::open)
        << "copying changes nothing";
}

TEST_F(WhereYouAreRowMenuAndActions, TheMenusLaterAndDoneActOnTheItem) {
    auto card = show();
    // Later leaves its mark in snoozedUntil and Done in status. Each is tried on its own item, so
    // neither can hide what the other did.
    card->rowMenu(QStringLiteral("gmail:1"))->choose(WhereYouAreRowMenu::later);
    EXPECT_TRUE(findLoop(model, QStringLiteral("gmail:1"))->snoozedUntil.has_value());
    card->rowMenu(QStringLiteral("gmail:2"))->choose(WhereYouAreRowMenu::done);
    EXPECT_EQ(findLoop(model, QStringLiteral("gmail:2"))->status, LoopStatus::done);
}

TEST_F(WhereYouAreRowMenuAndActions, ScreenReadersGetLaterAndDoneWithoutHovering) {
    auto card = show();
    QQmlEngine engine;
    // Lets "import Brenvix" in the test window be found among the resources built into the
    // program.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::restrictToLocalFiles(engine);
    QList<QQmlError> warnings;
    // A failing binding does not stop a window from being created; it only sends a warning, so
    // these are gathered and checked at the end.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
Window {
    id: window
    required property QtObject card
    width: 340; height: 300
    Column {
        width: 340
        Repeater {
            model: window.card.rows
            delegate: WhereYouAreRow { required property var modelData; width: 340; card: window.card; row: modelData }
        }
    }
})",
                      QUrl(QStringLiteral("qrc:/test/Rows.qml")));
    // card is a required property, so creation fails unless it is given here. The window only
    // borrows the card model, which is declared earlier and therefore outlives it.
    std::unique_ptr<QObject> window(component.createWithInitialProperties({{"card", QVariant::fromValue(card.get())}}));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    // Gives work queued while the window was built a chance to run before the rows are looked for.
    QCoreApplication::processEvents();

    // The rows as a screen reader finds them, by name.
    const auto rows = [&] {
        // Rows are keyed by name, so two rows of the same name would count as one, and asking for
        // a missing name gives a null pointer.
        std::map<QString, QAccessibleInterface*> found;
        // The walk calls itself for each child, which a plain auto lambda cannot do by its own
        // name, hence the std::function.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (auto* row = qobject_cast<NamedActionsItem*>(item)) {
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row);
                found[iface->text(QAccessible::Name)] = iface;
            }
            for (QQuickItem* child : item->childItems()) {
                walk(child);
            }
        };
        walk(qobject_cast<QQuickWindow*>(window.get())->contentItem());
        return found;
    };
    // Both rows must be there before one is taken by name, as the lines after this use the
    // interface without a null check.
    ASSERT_EQ(rows().size(), 2u);
    QAccessibleInterface* ana = rows()[QStringLiteral("Ana Kim")];
    EXPECT_EQ(ana->role(), QAccessible::ListItem);
    ASSERT_NE(ana->actionInterface(), nullptr);
    EXPECT_EQ(ana->actionInterface()->actionNames(), (QStringList{"Later", "Done"}));
    EXPECT_GT(ana->childCount(), 0) << "the row's own controls stay reachable";

    ana->actionInterface()->doAction(QStringLiteral("Later"));
    EXPECT_TRUE(findLoop(model, QStringLiteral("gmail:1"))->snoozedUntil.has_value());
    // After Later the rows may have been rebuilt, so events are run and Bo's row is looked up
    // afresh instead of relying on an interface found earlier.
    QCoreApplication::processEvents();
    QAccessibleInterface* bo = rows()[QStringLiteral("Bo Lind")];
    ASSERT_NE(bo, nullptr);
    bo->actionInterface()->doAction(QStringLiteral("Done"));
    EXPECT_EQ(findLoop(model, QStringLiteral("gmail:2"))->status, LoopStatus::done);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.value(0).toString().toStdString();
}

} // namespace
} // namespace brx::windows::where_you_are_row_test
