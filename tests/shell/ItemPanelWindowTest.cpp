// The item panel in the real main window, by keys: a reply is edited in its
// bubble and Escape keeps the text; Ctrl+Return on a reply that needs a look
// first lights up what to check, and a second press within three seconds
// sends; Ctrl+Z takes the send back; sent again, it leaves once; and
// Ctrl+Return on a panel whose item is not in front first chooses it.
#include "shell/WindowRegistry.h"

#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/SourcesState.h"
#include "sending/SendChannels.h"
#include "shell/MainWindowState.h"
#include "shell/TickSteps.h"
#include "state/Preferences.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace brx {
namespace {

const QString kReply = QStringLiteral("gmail:1");

class ItemPanelWindow : public test::MainWindowTest {
  protected:
    void SetUp() override {
        test::useFullLook(model);
        // An amount in the reply is something to look at before it goes.
        Loop reply = test::gmailReply(kReply, QStringLiteral("The total is $4,200 as agreed."));
        reply.rank = 0.9;
        sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@acme.com"))});
        addLoop(model, reply);
        markPlanStarted(model);
        coreState(model).setFocusedLoopID(kReply);
        ASSERT_TRUE(open());
        ASSERT_EQ(state->itemBody()->loopId(), kReply) << "the pane shows the focused reply";
    }
    void TearDown() override { sending::sendChannels() = sending::defaultSendChannels(); }
    static void settle() { test::settleWindow(); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window, k, modifiers);
        settle();
    }
    windows::ItemBody& body() const { return state->itemBody()->body(); }
    const Loop& reply() const { return *findLoop(model, kReply); }
    // The sending row's countdown as drawn.
    QString countdown() const {
        const QQuickItem* text = find(window->contentItem(), QStringLiteral("countdownText"));
        return text ? text->property("text").toString() : QString();
    }
    static const QQuickItem* find(const QQuickItem* in, const QString& name) {
        for (const QQuickItem* child : in->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->objectName() == name)
                return child;
            if (const QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }
};

TEST_F(ItemPanelWindow, AReplyIsEditedLookedAtSentTakenBackAndSentOnce) {
    // Typing into the bubble; Escape leaves it and keeps the text.
    body().setEditing(true);
    settle();
    key(Qt::Key_End, Qt::ControlModifier);
    for (const QChar c : QStringLiteral(" Thanks!"))
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, c, Qt::NoModifier);
    settle();
    EXPECT_EQ(body().draft(), QStringLiteral("The total is $4,200 as agreed. Thanks!"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(body().editing());
    EXPECT_EQ(reply().draft, QStringLiteral("The total is $4,200 as agreed. Thanks!"));

    // The first Ctrl+Return lights up what to check and sends nothing.
    const qint64 asked = listState(model).menu().sendAsked;
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(listState(model).menu().sendAsked, asked + 1);
    EXPECT_TRUE(coreState(model).lookFirstPressed());
    EXPECT_TRUE(body().isFront());
    EXPECT_TRUE(body().windowActive());
    EXPECT_EQ(body().lookPulse(), 1);
    EXPECT_EQ(reply().status, Loop::Status::open);
    // The second, within three seconds, sends: the countdown shows.
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(listState(model).menu().sendAsked, asked + 2);
    EXPECT_FALSE(coreState(model).lookFirstPressed());

    ASSERT_EQ(reply().status, Loop::Status::sending);
    EXPECT_TRUE(countdown().contains(QStringLiteral(" in 8s"))) << countdown().toStdString();

    // Ctrl+Z takes it back, the text as it was, and the panel shows it again.
    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(reply().status, Loop::Status::open);
    EXPECT_EQ(state->itemBody()->loopId(), kReply);
    EXPECT_EQ(reply().draft, QStringLiteral("The total is $4,200 as agreed. Thanks!"));

    // Sent again (the marks were looked at: one press), it leaves once,
    // however often the held sends are looked at afterwards.
    int sent = 0;
    sending::sendChannels().gmailReply = [&](AppModel&, Loop) -> QCoro::Task<> {
        ++sent;
        co_return;
    };
    key(Qt::Key_Return, Qt::ControlModifier);
    if (reply().status == Loop::Status::open)
        key(Qt::Key_Return, Qt::ControlModifier);

    ASSERT_EQ(reply().status, Loop::Status::sending);
    key(Qt::Key_Return, Qt::ControlModifier);
    coreState(model).exactNow = *reply().sendAt;
    shell::startHeldSends(model);
    shell::startHeldSends(model);
    settle();
    EXPECT_EQ(sent, 1);
}

TEST_F(ItemPanelWindow, CtrlReturnOnAPanelWhoseItemIsNotInFrontFirstChoosesIt) {
    body().setChosen(false);
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(body().isFront()) << "chosen";
    EXPECT_EQ(body().lookPulse(), 0) << "and nothing else";
    EXPECT_EQ(reply().status, Loop::Status::open);
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(body().lookPulse(), 1);
}

} // namespace
} // namespace brx
