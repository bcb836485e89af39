// The accounts page draws what servers and accounts call themselves as
// plain text: with an image tag in an added app's name, an account's
// address and the problem texts, drawing the page and hovering every tool
// tip fetches nothing.

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/CustomConnector.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "windows/AccountSettingsPage.h"
#include "windows/SettingsView.h"

#include <QQuickItem>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace brx::accounts_plain_text_test {
namespace {

// The visible items that show a tool tip when hovered: those with a hover
// handler, and the kit's buttons.
void hoverables(QQuickItem* item, std::vector<QQuickItem*>& found) {
    // A hidden or fully transparent item ends the walk for its whole subtree, so nothing beneath
    // it is collected even if a child counts itself as opaque.
    if (!item->isVisible() || item->opacity() == 0)
        return;
    // The class name of a type written in QML carries a generated suffix, so the kit's buttons are
    // matched by how the name starts and not by the whole name.
    const QString type = QString::fromLatin1(item->metaObject()->className());
    bool hovers = type.startsWith(u"KitButton") || type.startsWith(u"LinkButton");
    // A hover handler is a QObject but not an item, so it is looked for in children(); the walk
    // further down goes through childItems().
    for (QObject* child : item->children())
        hovers = hovers || QString::fromLatin1(child->metaObject()->className()) == u"QQuickHoverHandler";
    if (hovers && item->width() > 0 && item->height() > 0)
        found.push_back(item);
    for (QQuickItem* child : item->childItems())
        hoverables(child, found);
}

TEST(AccountsPlainText, ImageTagsInOutsideTextFetchNothing) {
    test::FakeHttpServer server;
    // The address in the tag belongs to the local server, so any text drawn as rich text would
    // load the image and leave a request there to count.
    const QString tag = QStringLiteral("<img src=\"") + server.url(QStringLiteral("/x.png")).toString() +
                        QStringLiteral("\">");
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([&](Preferences& p) {
        p.demoMode = false;
        CustomConnector app;
        app.id = QStringLiteral("wiki");
        app.name = QStringLiteral("Wiki ") + tag;
        app.server = Url(QStringLiteral("https://wiki.example.com/mcp"));
        p.customConnectors = {app};
    });
    sourcesState(model).setGoogleAccounts(
        {test::googleAccount(QStringLiteral("ann") + tag + QStringLiteral("@x.com"))});
    sourcesState(model).setSecrets({{QString(Keychain::slackUserToken), QStringLiteral("x")}});
    // The source's id is the one given to the app above, which ties this problem to the app's row.
    recordFailure(model, ErrorSource::connector(QStringLiteral("wiki")),
                  QStringLiteral("Wiki failed ") + tag);
    recordFailure(model, {ErrorSource::Kind::slack, {}}, QStringLiteral("Slack said ") + tag);
    recordFailure(model, {ErrorSource::Kind::googleSignIn, {}}, QStringLiteral("Google said ") + tag);

    // The Loader stays inactive until both properties are set, so AccountSettings is never created
    // with a null view or page.
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: root
    width: 640; height: 1200; visible: true
    property var view: null
    property var page: null
    Loader {
        anchors.fill: parent
        active: root.page !== null && root.view !== null
        sourceComponent: AccountSettings { view: root.view; page: root.page }
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    windows::SettingsView view(model);
    windows::AccountSettingsPage page(model);
    w.window->setProperty("view", QVariant::fromValue(&view));
    w.window->setProperty("page", QVariant::fromValue(&page));
    // Runs the event loop for a while so the loaded page can be built and laid out before its
    // items are collected.
    QTest::qWait(50);

    std::vector<QQuickItem*> items;
    hoverables(w.window->contentItem(), items);
    // A page that failed to appear would fetch nothing as well; asking for more than ten items
    // keeps the test from passing on an empty window.
    ASSERT_GT(items.size(), 10u);
    for (QQuickItem* item : items) {
        // The mouse needs window coordinates. An item whose centre lies above or below the window
        // cannot be pointed at and is passed over.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        if (centre.y() < 0 || centre.y() > w.window->height())
            continue;
        QTest::mouseMove(w.window, centre.toPoint());
        // The pointer rests on each item long enough for a tool tip with a short delay to open
        // before the next move closes it.
        QTest::qWait(330);
    }
    // Gives a request started by the last tool tip time to arrive before the count is read.
    QTest::qWait(100);
    EXPECT_EQ(server.requests().size(), 0u);
}

} // namespace
} // namespace brx::accounts_plain_text_test
