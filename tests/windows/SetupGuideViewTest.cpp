// The setup guide's view in a window, typed into as a user would: the line
// under a wrong paste appears as the keys come, Return saves what the fake
// Linear accepts, and afterwards no property of any item holds the secret.
// The same from the accounts page: the Linear row turns connected.

#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "windows/AccountSettingsPage.h"
#include "windows/OnboardingChrome.h"
#include "windows/OnboardingConnect.h"
#include "windows/OnboardingFlow.h"
#include "windows/SetupGuide.h"
#include "windows/SetupSheets.h"

#include "tests/support/Async.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ServedModel.h"
#include "tests/support/WindowItems.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx::setup_guide_view_test {
namespace {

using test::FakeHttpServer;
using windows::PastedKind;
using windows::pastedMark;
using test::holding;
using test::itemNamed;
using test::showsLine;

// The guide is handed over as a property of the window, so the name "guide" here must match the
// key in the map given to QmlWindow. The view takes the focus so that keys sent to the window can
// reach its fields.
const char* kWindow = R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 560
    height: 640
    visible: true
    property SetupGuideModel guide
    SetupGuideView { guide: win.guide; focus: true }
}
)";

// Types `text` key by key into the window's focused item.
void type(QQuickWindow* window, const QString& text) {
    // Sends a click for each character, so the checks run on every partial text as they do for a
    // user. toLatin1() limits the text to Latin-1 characters; another one would arrive as a zero.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

TEST(SetupGuideView, TypingShowsTheLineAndAfterSaveNoPropertyHoldsTheSecret) {
    test::ServedModelWithSecrets w;
    w.server.on("POST", QStringLiteral("/linear/graphql"),
                FakeHttpServer::Reply::json(200, R"({"data":{"viewer":{"name":"Ana","email":"ana@x.com"}}})"));
    auto* guide = new windows::SetupGuideModel(windows::linearSetupGuide(*w.model));
    // Declared before the window so that it is destroyed after it: the QML items refer to the
    // guide for as long as they exist.
    std::unique_ptr<windows::SetupGuideModel> owned(guide);
    test::QmlWindow view(kWindow, {{QStringLiteral("guide"), QVariant::fromValue(guide)}});
    ASSERT_TRUE(view.window) << view.error;
    QQuickItem* field = itemNamed(view.window, QStringLiteral("setupField0"));
    ASSERT_TRUE(field) << view.warnings.join(QLatin1Char('\n')).toStdString();
    field->forceActiveFocus();

    const QString wrong = pastedMark(PastedKind::gitHubFineGrained) + QStringLiteral("abc");
    type(view.window, wrong);
    const QString line = QStringLiteral("This one starts with ") + windows::SetupGuideModel::pastedStart(wrong) +
                         QStringLiteral(". Use the personal API key that starts with ") +
                         pastedMark(PastedKind::linearKey) + QStringLiteral(".");
    EXPECT_TRUE(showsLine(view.window, line));
    // Return on a value with a problem must do nothing. The request count of zero shows that the
    // wrong secret was never sent to the server.
    QTest::keyClick(view.window, Qt::Key_Return);
    EXPECT_EQ(w.server.count(QStringLiteral("/linear/graphql")), 0);

    // The wrong text is cleared first, since the keys that follow are added to what the field
    // holds and the wrong start would remain.
    field->setProperty("text", QString());
    const QString key = pastedMark(PastedKind::linearKey) + QStringLiteral("s3cr3tKeyValue42");
    type(view.window, key);
    EXPECT_FALSE(showsLine(view.window, line));
    // Until Save only the field itself holds what was typed.
    EXPECT_EQ(holding(view.window, key).size(), 1) << holding(view.window, key).join(u' ').toStdString();
    QTest::keyClick(view.window, Qt::Key_Return);
    // The key is stored only after the fake server has answered, so the event loop has to run
    // until the secret turns up.
    ASSERT_TRUE(test::spinUntil([&] { return hasSecret(*w.model, QString(Keychain::linearApiKey)); }));
    EXPECT_EQ(secret(*w.model, QString(Keychain::linearApiKey)), key);
    EXPECT_EQ(holding(view.window, key), QStringList());
    // A piece of the key is searched for as well, because a property with a shortened or cut copy
    // would not match the whole key.
    EXPECT_EQ(holding(view.window, QStringLiteral("s3cr3tKey")), QStringList());
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
}

TEST(SetupGuideView, ALinearKeySavedFromTheAccountsPageTurnsTheRowConnected) {
    test::ServedModelWithSecrets w;
    w.server.on("POST", QStringLiteral("/linear/graphql"),
                FakeHttpServer::Reply::json(200, R"({"data":{"viewer":{"name":"Ana","email":"ana@x.com"}}})"));
    windows::AccountSettingsPage page(*w.model);
    // Finds the row by its title and builds it anew on each call. An empty map means that no such
    // row exists; the assertion on "before" rules that out, so a later difference is a change in a
    // row that was there.
    const auto linearRow = [&] {
        for (const QVariant& row : page.taskRows())
            if (row.toMap().value(QStringLiteral("title")).toString() == u"Linear")
                return row.toMap();
        return QVariantMap();
    };
    const QVariantMap before = linearRow();
    ASSERT_FALSE(before.isEmpty());

    page.openSetup(SetupSheet::linear);
    windows::SetupGuideModel* guide = page.setupGuide();
    ASSERT_TRUE(guide);
    // The sheet has either a guide or a plain text to show; with the guide open the text must be
    // empty.
    EXPECT_EQ(page.setupText(), QString());
    guide->edit(0, pastedMark(PastedKind::linearKey) + QStringLiteral("abc"));
    guide->save();
    ASSERT_TRUE(test::spinUntil([&] { return page.setup() == std::nullopt; }));
    EXPECT_EQ(page.setupGuide(), nullptr);
    // Waited for separately, because the sheet being closed does not yet mean that the row shows
    // the new state.
    ASSERT_TRUE(test::spinUntil([&] { return linearRow() != before; }));
    EXPECT_EQ(linearRow().value(QStringLiteral("detail")).toString(), QStringLiteral("Connected · mentions and assignments"));
}

TEST(SetupGuideView, TheAccountsPageShowsEachGuideAsASheetWithoutWarnings) {
    test::ServedModelWithSecrets w;
    // Declared before the window, whose QML refers to it by pointer until the window is destroyed.
    windows::AccountSettingsPage page(*w.model);
    test::QmlWindow view(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 640
    height: 900
    visible: true
    property AccountSettingsPage page
    AccountSheets { anchors.fill: parent; page: win.page }
}
)",
                         {{QStringLiteral("page"), QVariant::fromValue(&page)}});
    ASSERT_TRUE(view.window) << view.error;
    for (const SetupSheet sheet : {SetupSheet::slack, SetupSheet::linear, SetupSheet::github}) {
        page.openSetup(sheet);
        // GitHub's sheet does not open with a token guide. It has to be asked for through
        // useToken() before setupGuide() is there to check, while Slack and Linear have theirs at
        // once.
        if (sheet == SetupSheet::github)
            page.gitHubSheet()->useToken();
        ASSERT_TRUE(page.setupGuide());
        const QString title = page.setupGuide()->title();
        EXPECT_TRUE(test::spinUntil([&] { return showsLine(view.window, title); })) << title.toStdString();
        page.setupGuide()->cancel();
        // The page drops the sheet as soon as the guide is cancelled, but the window may need some
        // turns of the event loop before the title is gone, hence the wait below.
        EXPECT_EQ(page.setup(), std::nullopt);
        EXPECT_TRUE(test::spinUntil([&] { return !showsLine(view.window, title); })) << title.toStdString();
    }
    // Checked after all three sheets, so a warning from opening or closing any one of them fails
    // the test.
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
}

TEST(SetupGuideView, TheFirstRunShowsTheGuidesAndGitHubsTokenGuideInPlaceOfItsCode) {
    test::ServedModelWithSecrets w;
    windows::OnboardingFlow flow(*w.model);
    windows::OnboardingFrame frame;
    // The frame and the page follow the same flow. The test sets the sheet on the flow alone and
    // checks which of the two shows it: the frame for Linear, the page for GitHub.
    frame.setFlow(&flow);
    windows::ConnectPage page;
    page.setFlow(&flow);

    // A sheet that asks for a paste shows its guide over the window; done,
    // the flow shows no sheet.
    flow.setSetup(QStringLiteral("linear"));
    ASSERT_TRUE(frame.setupGuide());
    EXPECT_EQ(frame.setupGuide()->title(), QStringLiteral("Connect Linear"));
    EXPECT_EQ(frame.setupTitle(), QString());
    EXPECT_EQ(page.setupText(), QString());
    frame.setupGuide()->cancel();
    // Cancelling the guide clears the flow's sheet too; otherwise the flow would still name a
    // sheet that nothing shows.
    EXPECT_EQ(flow.setup(), QString());
    EXPECT_EQ(frame.setupGuide(), nullptr);

    // GitHub's code sheet offers the token guide, which takes its place.
    flow.setSetup(QStringLiteral("github"));
    EXPECT_EQ(frame.setupGuide(), nullptr);
    EXPECT_FALSE(page.setupText().isEmpty());
    ASSERT_TRUE(page.gitHubSheet()) << "its sheet offers the token instead";
    // After this call gitHubSheet() is null and the code text is empty, so a pointer to the sheet
    // must not be kept across it.
    page.gitHubSheet()->useToken();
    ASSERT_TRUE(page.tokenGuide());
    EXPECT_EQ(page.tokenGuide()->title(), QStringLiteral("Connect GitHub"));
    EXPECT_EQ(page.setupText(), QString());
    EXPECT_EQ(page.gitHubSheet(), nullptr);
    page.tokenGuide()->cancel();
    EXPECT_EQ(flow.setup(), QString());
    EXPECT_EQ(page.tokenGuide(), nullptr);
}

} // namespace
} // namespace brx::setup_guide_view_test
