// The simple look's toast line: what its row shows for a toast and for a
// pending send, Undo of a send while it can still be stopped (and only
// then recorded), and a toast covered by a sending line coming back for its
// whole lifetime once the line ends; the drawn line, whose rows come in from
// and go out to the bottom edge by their height, and whose Undo alone has
// the pointing hand and its padding.
#include "windows/SimpleToast.h"
#include "card/SendCountdown.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/Toast.h"
#include "sending/SendLoop.h"
#include "tests/support/ActingModel.h"
#include "tests/support/EdgeTravel.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"
#include "windows/SimpleKeys.h"

#include <QQuickItem>
#include <gtest/gtest.h>
#include <optional>
#include <qnamespace.h>

namespace brx::simple_toast_test {
using namespace brx::windows;
namespace {

using test::q;

struct ToastWorld {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    Timestamp t0 = coreState(model).exactNow;
    ToastWorld() { coreState(model).setLoops({test::gmailReply(q("r1"), q("Sounds good."))}); }
    void at(double seconds) {
        coreState(model).exactNow = Timestamp{t0.seconds + seconds};
        coreState(model).setShownNow(coreState(model).exactNow);
    }
    void toast(const char* text, double seconds) {
        coreState(model).setToast(Toast::plain(q(text), Timestamp{t0.seconds + seconds}));
    }
    const Loop& card() { return *findLoop(model, q("r1")); }
    void send() {
        sending::queueSend(model, q("r1"));
        ASSERT_EQ(card().status, Loop::Status::sending);
    }
    // The send went out: the item is done.
    void sent() {
        changeLoop(model, q("r1"), [](Loop& l) {
            l.status = Loop::Status::done;
            l.sendAt.reset();
        });
    }
};

TEST(SimpleToast, TheRowOfAToastAndOfAPendingSend) {
    ToastWorld w;
    SimpleToastModel line(w.model);
    EXPECT_FALSE(line.shown());

    w.toast("Marked done", 0);
    EXPECT_TRUE(line.shown());
    EXPECT_EQ(line.text(), q("Marked done"));
    EXPECT_FALSE(line.showsUndo());
    EXPECT_FALSE(line.showsOffer());
    EXPECT_EQ(line.trailing(), 16);

    Toast offered = Toast::plain(q("Opened in Linear"), coreState(w.model).exactNow);
    offered.offer = ToastOffer::open(q("Open"), Url(q("https://linear.app/x")));
    coreState(w.model).setToast(offered);
    EXPECT_TRUE(line.showsOffer());
    EXPECT_EQ(line.offerTitle(), offered.offer->buttonText());
    EXPECT_FALSE(line.showsUndo());
    EXPECT_EQ(line.trailing(), 10);

    // A pending send replaces the toast, with Undo and its key.
    w.send();
    EXPECT_TRUE(line.sending());
    EXPECT_EQ(line.text(), q("Sending to Ann"));
    EXPECT_TRUE(line.showsUndo());
    EXPECT_EQ(line.undoHelp(), q("Stop it before it goes, and keep the draft   Ctrl+Z"));
    EXPECT_EQ(line.trailing(), 10);
    // A page that draws the send itself shows no sending line.
    line.setShowsSending(false);
    EXPECT_FALSE(line.shown());
    EXPECT_EQ(line.sendingId(), q("r1"));
}

TEST(SimpleToast, CtrlZStopsASendOnlyWhileItCanBeStopped) {
    ToastWorld w;
    SimpleToastModel line(w.model);
    SimpleKeyWindow keys;
    w.send();
    w.at(7);
    EXPECT_TRUE(simpleWindowKey(w.model, keys, Qt::Key_Z, Qt::ControlModifier, QString(), false));
    EXPECT_EQ(w.card().status, Loop::Status::open);
    EXPECT_EQ(w.card().draft, q("Sounds good."));
    ASSERT_EQ(usageTracked(w.model).size(), 1u);
    EXPECT_EQ(usageTracked(w.model)[0].name, q("undone"));

    // Once the request has started the send goes on, the line offers no
    // Undo, and nothing is recorded.
    w.send();
    list::markSendStarted(w.model, q("r1"));
    EXPECT_FALSE(line.sending());
    EXPECT_FALSE(list::undoCardSend(w.model, q("r1")));
    EXPECT_FALSE(simpleWindowKey(w.model, keys, Qt::Key_Z, Qt::ControlModifier, QString(), false));
    EXPECT_EQ(w.card().status, Loop::Status::sending);
    EXPECT_EQ(usageTracked(w.model).size(), 1u);
}

TEST(SimpleToast, AToastCoveredByASendComesBackForItsWholeLifetime) {
    const struct {
        const char* name;
        double raised;     // seconds after t0
        bool showsSending; // the page draws the sending line
        bool comesBack;
    } cases[] = {
        {"raised a second before the send", -1, true, true},
        {"raised during the countdown", 3, true, true},
        {"covered on a page that draws no sending line", -1, false, true},
        {"already run out when the send started", -6, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToastWorld w;
        SimpleToastModel line(w.model);
        line.setShowsSending(c.showsSending);
        w.at(c.raised < 0 ? c.raised : 0);
        w.toast("Marked done", c.raised);
        w.at(0);
        w.send();
        EXPECT_EQ(line.countdownFrom(), w.t0);
        if (c.raised > 0) {
            w.at(c.raised);
            w.toast("Marked done", c.raised);
        }
        w.at(9);
        w.sent();
        EXPECT_EQ(line.countdownFrom(), std::nullopt);
        EXPECT_EQ(line.shown(), c.comesBack);
        // A full five seconds from the end of the send.
        w.at(13.9);
        EXPECT_EQ(line.shown(), c.comesBack);
        w.at(14.1);
        EXPECT_FALSE(line.shown());
    }
}

// The line drawn at the foot of a small window, with its rows: the one
// shown and the copy that stands in for a row as it goes.
struct SimpleToastDrawn : ::testing::Test {
    ToastWorld w;
    SimpleToastModel line{w.model};
    test::QmlWindow window{R"(import QtQuick
import Brenvix
Window {
    required property SimpleToastModel line
    width: 520; height: 200; visible: true
    SimpleToast { y: 120; width: 480; toast: line }
})",
                           {{QStringLiteral("line"), QVariant::fromValue(&line)}}};
    QQuickItem* row = window.window ? window.named("toastRow") : nullptr;
    QQuickItem* leaving = window.window ? window.named("toastRowLeaving") : nullptr;
    void SetUp() override { ASSERT_TRUE(row && leaving) << window.error; }
    void TearDown() override { EXPECT_TRUE(window.warnings.isEmpty()) << window.warnings.join(u'\n').toStdString(); }
};

TEST_F(SimpleToastDrawn, ARowComesFromTheBottomEdgeAndGoesBackToItByItsHeight) {
    test::expectRowStepsMoveByTheirHeight(
        row, leaving,
        {
            {"a toast comes", [&] { w.toast("Marked done", 0); }, false, test::Rest::after},
            {"a newer toast takes its place: the row it replaces goes", [&] { w.toast("Moved to Friday", 1); }, true,
             test::Rest::before},
            {"and the newer row comes", [&] { w.toast("Snoozed for an hour", 2); }, false, test::Rest::after},
            {"the line ends", [&] { w.at(20); }, false, test::Rest::before},
        });
    EXPECT_GT(row->height(), 20);
}

// Whether a button of the row shows the pointing hand over it.
bool pointsOver(QObject* button) {
    for (QObject* o : button->children())
        if (QByteArray(o->metaObject()->className()).contains("HoverHandler") && o->property("enabled").toBool() &&
            o->property("cursorShape").toInt() == Qt::PointingHandCursor)
            return true;
    return false;
}

TEST_F(SimpleToastDrawn, OnlyUndoHasThePointingHandAndItsPadding) {
    const auto button = [&](const char* name) { return row->findChild<QQuickItem*>(QString::fromLatin1(name)); };

    Toast offered = Toast::plain(q("Opened in Linear"), coreState(w.model).exactNow);
    offered.offer = ToastOffer::open(q("Open"), Url(q("https://linear.app/x")));
    coreState(w.model).setToast(offered);
    QQuickItem* offer = button("toastOffer");
    ASSERT_TRUE(offer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return offer->isVisible(); }));
    EXPECT_FALSE(pointsOver(offer));
    for (const char* side : {"leftPadding", "rightPadding", "topPadding", "bottomPadding"})
        EXPECT_EQ(offer->property(side).toDouble(), 0) << side;

    w.send();
    QQuickItem* undo = button("toastUndo");
    ASSERT_TRUE(undo);
    EXPECT_TRUE(QTest::qWaitFor([&] { return undo->isVisible(); }));
    EXPECT_TRUE(pointsOver(undo));
    EXPECT_EQ(undo->property("leftPadding").toDouble(), 6);
    EXPECT_EQ(undo->property("rightPadding").toDouble(), 6);
    EXPECT_EQ(undo->property("topPadding").toDouble(), 4);
    EXPECT_EQ(undo->property("bottomPadding").toDouble(), 4);
}

} // namespace
} // namespace brx::simple_toast_test
