// The "Your reply" bubble: when it is locked and dimmed, its pencil and
// rewrite chips with their tool tips, that typing reaches the item's body
// only while it may be edited; and, drawn offscreen, that Escape ends
// editing and keeps the typed text, and that the coral wash lies under the
// flagged word of a two-line reply and not under the words of its first
// line, and that it follows its word as text goes in before it. Any QML
// warning fails.
#include "itempanel/ReplyComposer.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/PanelHelp.h"
#include "list/CardOffers.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// An item whose id, gmail:dana, is the one the tests put in the rewriting state to lock this
// reply. Tests that need another draft change the returned copy before it is shown.
Loop danaReply() {
    Loop l;
    l.id = q("gmail:dana");
    l.kind = Loop::Kind::reply;
    l.source = Loop::Source::gmail;
    l.title = q("Budget for the launch");
    l.counterpart = q("Dana Whitfield");
    l.counterpartEmail = q("dana@acme.com");
    GmailRef g;
    g.threadId = q("t1");
    g.messageId = q("m1");
    g.replyTo = q("dana@acme.com");
    l.gmail = g;
    l.draft = q("Sounds good");
    return l;
}

// Holds one model for the whole test, with a body and a composer view made on request. Members are
// destroyed in reverse order, so the view goes before the body it was built on, and the body
// before the model.
class ReplyComposerTest : public ::testing::Test {
  protected:
    // The loop has to be in the model before the body is given its id, and the view is built on
    // that body. Each call replaces both objects, so a reference from an earlier call must not be
    // used after a new one.
    ReplyComposerView& shown(const Loop& l) {
        coreState(model).setLoops({l});
        body = std::make_unique<windows::ItemBody>(model);
        body->setLoopId(l.id);
        view = std::make_unique<ReplyComposerView>(*body);
        return *view;
    }
    // Gives the model the data sharing agreement and an API key. Until this has run, the chips
    // test below finds no rewrite chips.
    void canRewrite() {
        coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
        sourcesState(model).setSecrets({{QString(Keychain::anthropicApiKey), q("sk-ant")}});
    }

    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    std::unique_ptr<windows::ItemBody> body;
    std::unique_ptr<ReplyComposerView> view;
};

// Locked and dimmed are separate: sending and done lock the bubble at full opacity, and only a
// rewrite of this very item also dims it. The pencil is hidden once the item is done, but merely
// disabled while it is being sent.
TEST_F(ReplyComposerTest, LockedDimmedAndThePencilFollowTheItemsState) {
    struct Case {
        const char* what;
        // Gets the loop before it is put in the model, and the model itself, since some states
        // live on the item and others in the list.
        std::function<void(Loop&, AppModel&)> change;
        bool locked;
        double opacity;
        bool pencil;
        bool pencilOn;
    };
    const Case cases[] = {
        {"open", [](Loop&, AppModel&) {}, false, 1.0, true, true},
        {"sending", [](Loop& l, AppModel&) { l.status = Loop::Status::sending; }, true, 1.0, true, false},
        {"done", [](Loop& l, AppModel&) { l.status = Loop::Status::done; }, true, 1.0, false, false},
        {"rewritten now", [](Loop&, AppModel& m) { listState(m).setRewritingLoopID(q("gmail:dana")); }, true,
         0.5, true, true},
        {"another item rewritten",
         [](Loop&, AppModel& m) { listState(m).setRewritingLoopID(q("gmail:other")); }, false, 1.0, true,
         true},
    };
    for (const Case& c : cases) {
        // The model outlives each case, so the rewriting id of the case before is cleared to keep
        // the cases independent of their order.
        listState(model).setRewritingLoopID(std::nullopt);
        Loop l = danaReply();
        // This has to come before shown, which hands the loop to the model by value; a later
        // change to the local one would not reach the view.
        c.change(l, model);
        ReplyComposerView& v = shown(l);
        EXPECT_EQ(v.locked(), c.locked) << c.what;
        EXPECT_EQ(v.bubbleOpacity(), c.opacity) << c.what;
        // The chips dim further than the bubble, to 0.4 when it is at 0.5, and both are at 1.0
        // otherwise.
        EXPECT_EQ(v.chipsOpacity(), c.opacity < 1 ? 0.4 : 1.0) << c.what;
        EXPECT_EQ(v.editShown(), c.pencil) << c.what;
        EXPECT_EQ(v.editEnabled(), c.pencilOn) << c.what;
        if (c.pencilOn) {
            EXPECT_TRUE(v.editHelp().endsWith(u"   E")) << c.what;
        }
        // Of the cases above only the sending one gets here: the done item has no pencil to
        // explain.
        if (c.pencil && !c.pencilOn) {
            EXPECT_EQ(v.editHelp(), q("It's going out as it is. Undo to change it")) << c.what;
        }
    }
}

// The view's setters pass text and the editing state on to the body, and drop them while the item
// is being rewritten, so a rewrite is not mixed with typing.
TEST_F(ReplyComposerTest, TypingReachesTheBodyOnlyWhileTheReplyMayBeEdited) {
    ReplyComposerView& v = shown(danaReply());
    v.setDraft(q("Sounds good, see you then"));
    EXPECT_EQ(body->draft(), q("Sounds good, see you then"));
    EXPECT_EQ(v.draft(), q("Sounds good, see you then"));

    // The rewrite starts under a view that already exists, so the lock has to be read at the time
    // of each call and not when the view is made.
    listState(model).setRewritingLoopID(q("gmail:dana"));
    v.setDraft(q("typed over a rewrite"));
    v.setEditing(true);
    // The body still holds the text typed before the rewrite; the refused text left no trace in
    // it.
    EXPECT_EQ(body->draft(), q("Sounds good, see you then"));
    EXPECT_FALSE(body->editing());
}

TEST_F(ReplyComposerTest, RewriteChipsAreTheOffersInOrderAndOffWhileRewriting) {
    // canRewrite has not run yet, so there is nothing to offer.
    EXPECT_TRUE(shown(danaReply()).chips().isEmpty()) << "nothing to rewrite with";
    canRewrite();
    ReplyComposerView& v = shown(danaReply());
    const Loop l = danaReply();
    // The expected chips come straight from the model's offers, so the test pins their order,
    // titles and help without repeating the wording.
    const std::vector<list::RewriteOffer> offers = list::rewriteOffers(model, l);
    // Without this the loop below could pass having compared nothing.
    ASSERT_FALSE(offers.empty());
    const QVariantList chips = v.chips();
    // Must stop the test on a mismatch, because the loop looks up a chip by the offer's position.
    ASSERT_EQ(chips.size(), qsizetype(offers.size()));
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const QVariantMap chip = chips[qsizetype(i)].toMap();
        EXPECT_EQ(chip.value(q("title")).toString(), offers[i].label);
        EXPECT_EQ(chip.value(q("help")).toString(), list::touchHelp(model, PanelTouch::rewrite(offers[i].label), l));
    }
    EXPECT_TRUE(v.chipsEnabled());
    // The view is kept while the state changes, so the chips switch off without being built again.
    listState(model).setRewritingLoopID(l.id);
    EXPECT_FALSE(v.chipsEnabled());
    EXPECT_EQ(v.chipsOpacity(), 0.4);
}

// Counts the changed signal. Adding an unrelated item alters the model's list but nothing this
// composer shows, so it stays silent; the rewrite alters the lock, both opacities and the chips,
// yet must announce itself just once.
TEST_F(ReplyComposerTest, AChangeThatShowsNothingNewDoesNotRedraw) {
    ReplyComposerView& v = shown(danaReply());
    int changes = 0;
    QObject::connect(&v, &ReplyComposerView::changed, [&] { ++changes; });
    Loop other = danaReply();
    other.id = q("gmail:other");
    coreState(model).setLoops({danaReply(), other});
    EXPECT_EQ(changes, 0);
    listState(model).setRewritingLoopID(q("gmail:dana"));
    EXPECT_EQ(changes, 1);
}

// The bubble drawn offscreen in a window of its own.
struct ShownComposer {
    // The view goes in through the window's view alias and the inner editor comes back out through
    // the editor alias. If the window fails to load, error is filled and editor stays null, so a
    // test must assert window and exposed before it touches the editor.
    explicit ShownComposer(ReplyComposerView& view)
        : shown(R"(import QtQuick
import Brenvix
Window {
    width: 480; height: 160; visible: true
    color: "white"
    property alias view: composer.view
    property alias editor: composer.editor
    ReplyComposer { id: composer; x: 10; y: 20; width: 460 }
})",
                {{q("view"), QVariant::fromValue(&view)}}),
          window(shown.window), warnings(shown.warnings) {
        if (!window) {
            error = QString::fromStdString(shown.error);
            return;
        }
        editor = shown.item("editor");
        // False if the window was not active in time. Key events go to the focused item, so the
        // typing tests depend on this.
        exposed = QTest::qWaitForWindowActive(window);
        settle();
    }
    // Handling one event can post others, such as a layout after a text change, so several rounds
    // run before anything is read.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The rectangle of the cursor position, asked of the QML editor by method name and mapped from
    // the editor's coordinates to the window's, where pixels are sampled.
    QRectF rectOf(int position) const {
        QRectF r;
        QMetaObject::invokeMethod(editor, "positionToRectangle", Q_RETURN_ARG(QRectF, r), Q_ARG(int, position));
        return editor->mapRectToScene(r);
    }

    // Must stay the first member: window and warnings are initialised from it, and warnings is a
    // reference into it.
    test::QmlWindow shown;
    QQuickWindow* window = nullptr;
    const QStringList& warnings;
    QQuickItem* editor = nullptr;
    bool exposed = false;
    QString error;
};

// Goes through real key events, so it covers the path from the focused editor to the view, the
// body and, once editing ends, the item in the model.
TEST_F(ReplyComposerTest, EscapeEndsEditingAndKeepsTheTypedText) {
    ReplyComposerView& v = shown(danaReply());
    ShownComposer shownComposer(v);
    ASSERT_TRUE(shownComposer.window && shownComposer.exposed) << shownComposer.error.toStdString();
    QQuickItem* editor = shownComposer.editor;
    ASSERT_TRUE(editor);

    // The body asks for editing: the editor takes the focus.
    body->setEditing(true);
    shownComposer.settle();
    ASSERT_TRUE(editor->hasActiveFocus());
    // Puts the cursor at the end, so the typed text follows "Sounds good" and does not land inside
    // it.
    QTest::keyClick(shownComposer.window, Qt::Key_End, Qt::ControlModifier);
    for (const char* c = ", Friday"; *c; ++c)
        QTest::keyClick(shownComposer.window, *c);
    shownComposer.settle();
    EXPECT_EQ(body->draft(), q("Sounds good, Friday"));

    QTest::keyClick(shownComposer.window, Qt::Key_Escape);
    shownComposer.settle();
    EXPECT_FALSE(body->editing());
    EXPECT_FALSE(editor->hasActiveFocus());
    EXPECT_EQ(body->draft(), q("Sounds good, Friday"));
    EXPECT_EQ(editor->property("text").toString(), q("Sounds good, Friday"));
    // Leaving keeps the typed reply in the item.
    EXPECT_EQ(findLoop(model, q("gmail:dana"))->draft, q("Sounds good, Friday"));
    // The message is evaluated only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(shownComposer.warnings.isEmpty()) << shownComposer.warnings.front().toStdString();
}

// Compares pixels of the drawn window: the six characters of the amount must lie on coral, and the
// six of "Thanks" on the line above must not.
TEST_F(ReplyComposerTest, TheCoralWashLiesUnderTheFlaggedWordOfTheSecondLine) {
    Loop l = danaReply();
    l.draft = q("Thanks Dana, that works.\nWe can go up to $4,500 then.");
    ReplyComposerView& v = shown(l);
    ASSERT_EQ(v.marks().size(), 1) << "the amount is flagged";
    ShownComposer shownComposer(v);
    ASSERT_TRUE(shownComposer.window && shownComposer.exposed) << shownComposer.error.toStdString();
    const QImage image = shownComposer.window->grabWindow();
    ASSERT_FALSE(image.isNull());
    // Editor positions are in logical units and the image is in device pixels; at a ratio of 2, x
    // 10 is read at pixel 20.
    const qreal ratio = image.devicePixelRatio();

    // Coral over the sea wash is warmer than it is blue; the bare wash is
    // bluer than it is red.
    const auto coralRows = [&](int start, int end) {
        const QRectF first = shownComposer.rectOf(start);
        const QRectF last = shownComposer.rectOf(end);
        int coral = 0, samples = 0;
        for (qreal x = first.x() + 1; x < last.x() - 1; x += 1)
            for (qreal y : {first.top() + 1, first.bottom() - 2}) {
                const QColor c = image.pixelColor(int(x * ratio), int(y * ratio));
                ++samples;
                // The margin of 4 keeps nearly neutral pixels out: red 200 against blue 198 does
                // not count.
                if (c.red() > c.blue() + 4)
                    ++coral;
            }
        return samples ? double(coral) / samples : 0.0;
    };
    const QString text = l.draft.value();
    const int amount = int(text.indexOf(q("$4,500")));
    const int thanks = int(text.indexOf(q("Thanks")));
    // If the two words shared a line, the checks below could not show that the wash picked the
    // right one.
    ASSERT_GT(shownComposer.rectOf(amount).y(), shownComposer.rectOf(thanks).y()) << "two lines";
    // The limits leave room for a few samples that fall on letter edges or on the rim of the wash.
    EXPECT_GT(coralRows(amount, amount + 6), 0.9);
    EXPECT_LT(coralRows(thanks, thanks + 6), 0.05);
    EXPECT_TRUE(shownComposer.warnings.isEmpty()) << shownComposer.warnings.front().toStdString();
}

} // namespace
} // namespace brx

namespace brx {
namespace {

// The sizing text decides what gets measured. A short reply is measured whole with a space added,
// so that a closing line feed still counts as a line and an empty reply still has a height. Once a
// line is very long, its first 160 characters are measured alone.
TEST(ReplyComposerSizing, ALongLineStandsForTheWholeReplyAShortReplyIsMeasuredWhole) {
    // Longer than the 160 characters kept, so the cut itself is tested; it stands second in its
    // draft to show that later lines are looked at too.
    const QString longLine(200, u'w');
    struct Case {
        const char* name;
        QString draft;
        QString measured;
    } cases[] = {
        {"short, with a trailing line feed", QStringLiteral("Yes,\nFriday.\n"), QStringLiteral("Yes,\nFriday.\n ")},
        {"empty", QString(), QStringLiteral(" ")},
        {"a long second line", QStringLiteral("Hi,\n") + longLine + QStringLiteral("\nBo"), longLine.left(160)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list::composerSizingText(c.draft), c.measured) << c.name;
}

} // namespace
} // namespace brx

namespace brx {
namespace {

// As the reply is typed, the wash moves with its word when text goes in
// before it, and stays (without a redraw) when text goes in after it.
TEST_F(ReplyComposerTest, TheWashFollowsItsWordAsTheReplyIsTyped) {
    Loop l = danaReply();
    l.draft = q("We can go up to $4,500 then.");
    ReplyComposerView& v = shown(l);
    ShownComposer shownComposer(v);
    ASSERT_TRUE(shownComposer.window && shownComposer.exposed) << shownComposer.error.toStdString();
    ASSERT_EQ(v.markRects().size(), 1);
    // A copy of the rectangle, so it keeps the old place while the view moves its own.
    const QRectF before = v.markRects().front().toRectF();
    int moves = 0;
    // Connected only after the first layout, so the moves counted are those caused by typing.
    QObject::connect(&v, &ReplyComposerView::markRectsChanged, [&] { ++moves; });

    body->setEditing(true);
    shownComposer.settle();
    QTest::keyClick(shownComposer.window, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(shownComposer.window, Qt::Key_Exclam);
    shownComposer.settle();
    EXPECT_EQ(body->draft(), q("We can go up to $4,500 then.!"));
    EXPECT_EQ(moves, 0) << "text after the word leaves its wash alone";

    // Typing at the front pushes the amount along: the five characters of "Yes. " move it from
    // index 16 to index 21.
    QTest::keyClick(shownComposer.window, Qt::Key_Home, Qt::ControlModifier);
    for (const char* c = "Yes. "; *c; ++c)
        QTest::keyClick(shownComposer.window, *c);
    shownComposer.settle();
    ASSERT_EQ(v.markRects().size(), 1);
    const QRectF after = v.markRects().front().toRectF();
    const int amount = int(body->draft().indexOf(q("$4,500")));
    const QRectF glyph = shownComposer.rectOf(amount);
    EXPECT_GT(after.x(), before.x());
    // The wash is in the editor's coordinates, so the window rectangle is mapped back before the
    // two are compared, with half a unit for rounding.
    EXPECT_NEAR(after.x(), shownComposer.editor->mapRectFromScene(glyph).x(), 0.5);
    EXPECT_NEAR(after.width(), before.width(), 0.5);
    // At least one and not an exact number, since each of the five keys may move the wash.
    EXPECT_GE(moves, 1);
    EXPECT_TRUE(shownComposer.warnings.isEmpty()) << shownComposer.warnings.front().toStdString();
}

} // namespace
} // namespace brx
