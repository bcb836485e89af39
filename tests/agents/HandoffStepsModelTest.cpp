// The steps view's reading of a card's steps: the detail split at its fences
// into text and commands, the text as our own escaped Markdown with web
// links only, and each step's mark.
#include "agents/HandoffStepsModel.h"
#include "ui/LocalOnlyNetwork.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

namespace brx::handoffstepsmodel {
namespace {

using agents::StepDetailPart;
using Kind = StepDetailPart::Kind;

QString q(const char* s) { return QString::fromUtf8(s); }
StepDetailPart text(const char* s) { return {Kind::text, q(s)}; }
StepDetailPart code(const char* s) { return {Kind::code, q(s)}; }

TEST(StepDetail, SplitsAtFencesIntoTextAndCommands) {
    struct Row {
        const char* what;
        const char* detail;
        std::vector<StepDetailPart> parts;
    };
    const Row rows[] = {
        {"text, a command, text", "Run this:\n```sh\nnpm install\n```\nThen reload.",
         {text("Run this:"), code("npm install"), text("Then reload.")}},
        {"a fence never closed makes the rest a command", "First:\n```\nmake\n\nmake install",
         {text("First:"), code("make\n\nmake install")}},
        {"indented fences, inner indentation kept", "Do:\n  ```bash\n\tcd api\n    ls\n\t```",
         {text("Do:"), code("\tcd api\n    ls")}},
        {"a fence with only blank lines makes no part", "A\n```\n\n\n```\nB", {text("A"), text("B")}},
        {"Windows line ends", "Run this:\r\n```sh\r\nnpm install\r\n```\r\nThen reload.",
         {text("Run this:"), code("npm install"), text("Then reload.")}},
        {"a lone CR ends a line, also just before CR LF", "Run:\r```\rnpm install\r\r\n```\rThen\r\r\nreload.",
         {text("Run:"), code("npm install"), text("Then\n\nreload.")}},
        {"blank stretches make no part", "\n\n  \t\n", {}},
        {"backticks inside a line are no fence", "Use ```x``` here", {text("Use ```x``` here")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(agents::stepDetailParts(q(row.detail)), row.parts);
    }
}

TEST(StepRows, MarkEachStepAndShowOnlyTheNextOnesDetail) {
    const auto step = [](const char* title, const char* detail, bool done) {
        HandoffStep s;
        s.title = q(title);
        s.detail = q(detail);
        if (done)
            s.doneAt = Timestamp{5};
        return s;
    };
    const QVariantList rows = agents::stepRows({
        step("Make a key", "Open the page", true),
        step("Paste it", "See [the docs](https://example.com/d?a=1&b=2) <img src=x> [mail](mailto:a@b.c) "
                         "[run](javascript:alert(1)) and **that's it**\n```\necho\u200B hi\u202E\n```",
             false),
        step("Redeploy", "Later detail", false),
    });
    ASSERT_EQ(rows.size(), 3);
    const QVariantMap done = rows[0].toMap(), next = rows[1].toMap(), later = rows[2].toMap();
    EXPECT_EQ(done.value("state").toString(), q("done"));
    EXPECT_EQ(next.value("state").toString(), q("next"));
    EXPECT_EQ(later.value("state").toString(), q("later"));
    EXPECT_EQ(done.value("tip").toString(), q("Not done yet"));
    EXPECT_EQ(next.value("tip").toString(), q("Done"));
    EXPECT_EQ(done.value("accessibleName").toString(), q("Step 1, done"));
    EXPECT_EQ(next.value("accessibleName").toString(), q("Step 2"));
    EXPECT_EQ(done.value("accessibleHint").toString(), q("Marks it not done"));
    EXPECT_TRUE(done.value("rail").toBool() && done.value("railDone").toBool());
    EXPECT_FALSE(later.value("rail").toBool()) << "no rail after the last step";
    EXPECT_TRUE(done.value("parts").toList().isEmpty());
    EXPECT_TRUE(later.value("parts").toList().isEmpty()) << "a later step shows no detail";

    const QVariantList parts = next.value("parts").toList();
    ASSERT_EQ(parts.size(), 2);
    const QString styled = parts[0].toMap().value("text").toString();
    EXPECT_TRUE(styled.contains(q("<a href=\"https://example.com/d?a=1&amp;b=2\">the docs</a>"))) << styled.toStdString();
    EXPECT_TRUE(styled.contains(q("&lt;img src=x&gt;"))) << "markup of the detail shows as text";
    EXPECT_FALSE(styled.contains(q("mailto:"))) << "only web pages are links";
    EXPECT_EQ(styled.count(q("<a ")), 1) << styled.toStdString();
    EXPECT_TRUE(styled.contains(q("<b>that's it</b>")));
    const QVariantMap command = parts[1].toMap();
    EXPECT_TRUE(command.value("code").toBool());
    EXPECT_EQ(command.value("text").toString(), q("echo hi")) << "the command shown is the one copied";
    EXPECT_EQ(command.value("copyHelp").toString(), q("Copy the command"));

    EXPECT_TRUE(agents::stepRows({}).isEmpty());
    EXPECT_FALSE(agents::nextStepIndex({step("a", "", true)}));
    EXPECT_EQ(agents::stepsRingLabel(0, 0), q("0 of 0 steps done"));
    EXPECT_EQ(agents::stepsRingLabel(2, 3), q("2 of 3 steps done"));
}

// The drawn item named `name` under `item`.
QQuickItem* drawnItem(QQuickItem* item, const QString& name) {
    if (!item)
        return nullptr;
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = drawnItem(child, name))
            return found;
    }
    return nullptr;
}

HandoffStep openStep(const char* title, const char* detail) {
    HandoffStep s;
    s.title = q(title);
    s.detail = q(detail);
    return s;
}

// A tick changes the rows where they stand: no row is made anew.
TEST(HandoffStepRows, ATickChangesTheRowsInPlace) {
    HandoffStepList steps{openStep("Make a key", "Open the page"), openStep("Paste it", "In the box"),
                          openStep("Redeploy", "Run it")};
    HandoffStepRows rows;
    rows.setRows(agents::stepRows(steps));
    ASSERT_EQ(rows.rowCount(), 3);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    steps[0].doneAt = Timestamp{5};
    rows.setRows(agents::stepRows(steps));
    EXPECT_EQ(reset.size() + inserted.size() + removed.size(), 0);
    EXPECT_EQ(changed.size(), 2) << "the ticked step and the one now next";
    EXPECT_EQ(rows.data(rows.index(1), HandoffStepRows::RowRole).toMap().value("state").toString(), q("next"));
    steps.push_back(openStep("Tell them", ""));
    rows.setRows(agents::stepRows(steps));
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(rows.rowCount(), 4);
}

// Ticking the next step keeps its row: the detail of the step now next
// fades in, and the ticked one's fades out.
TEST(HandoffStepsView, TheNextDetailFadesInAndTheTickedOneFadesOut) {
    QQmlEngine engine;
    engine.addImportPath(q("qrc:/qt/qml"));
    shell::restrictToLocalFiles(engine);
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    HandoffStepList steps{openStep("Make a key", "Open the page"), openStep("Paste it", "In the box"),
                          openStep("Redeploy", "Run it")};
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Brenvix\nHandoffStepsView { width: 360 }", QUrl(q("qrc:/test/Steps.qml")));
    const std::unique_ptr<QObject> view(
        component.createWithInitialProperties({{q("steps"), agents::stepRows(steps)}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    QQuickItem* root = qobject_cast<QQuickItem*>(view.get());
    const auto detailOf = [&](const char* row) { return drawnItem(drawnItem(root, q(row)), q("detail")); };
    QQuickItem* second = drawnItem(root, q("step1"));
    ASSERT_TRUE(second && detailOf("step0") && detailOf("step1"));
    EXPECT_TRUE(detailOf("step0")->isVisible());
    EXPECT_FALSE(detailOf("step1")->isVisible()) << "a later step shows no detail";

    steps[0].doneAt = Timestamp{5};
    view->setProperty("steps", agents::stepRows(steps));
    EXPECT_EQ(drawnItem(root, q("step1")), second) << "the row is kept";
    QQuickItem* fadingIn = detailOf("step1");
    QQuickItem* fadingOut = detailOf("step0");
    ASSERT_TRUE(fadingIn && fadingOut);
    EXPECT_LT(fadingIn->opacity(), 1.0);
    EXPECT_GT(fadingOut->opacity(), 0.0);
    EXPECT_TRUE(fadingOut->isVisible()) << "the ticked detail is still there while it fades";
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1000 && (fadingIn->opacity() < 1.0 || fadingOut->isVisible()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(fadingIn->opacity(), 1.0);
    EXPECT_TRUE(fadingIn->isVisible());
    EXPECT_FALSE(fadingOut->isVisible());
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << w.toString().toStdString();
}

TEST(CommandCopy, CopiesWhatIsShownAndSaysCopied) {
    CommandCopy copy;
    copy.setCommand(q("npm\u200B i\u2066"));
    EXPECT_EQ(copy.label(), q("Copy"));
    copy.copy();
    EXPECT_TRUE(copy.copied());
    EXPECT_EQ(copy.label(), q("Copied"));
    EXPECT_EQ(copy.symbol(), q("checkmark"));
    if (QGuiApplication::clipboard()) {
        EXPECT_EQ(QGuiApplication::clipboard()->text(), q("npm i"));
    }
}

} // namespace
} // namespace brx::handoffstepsmodel
