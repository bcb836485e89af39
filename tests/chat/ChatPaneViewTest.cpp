// The chat pane drawn in a window: an answer, a cited item's title and a
// person's name holding an image tag and a file link make no request and
// leave no file link to click, a code block is a command well, and the views
// load without a QML warning. Every chat text draws at its own text step,
// following the desktop's text size.

#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatLibrary.h"
#include "chat/ChatPaneModel.h"
#include "chat/ChatSession.h"
#include "chat/CitationChip.h"
#include "context/ContextIndexState.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Person.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/SealedFolderHome.h"
#include "ui/Appearance.h"
#include "ui/Kit.h"
#include "ui/Theme.h"

#include <QFont>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::chat_pane_view_test {

using namespace brx::chat;

std::atomic<int> requests{0};

// Counts every request the engine's views make, and lets none through.
class CountingAccess final : public QNetworkAccessManager {
  protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest&, QIODevice* data) override {
        ++requests;
        return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl()), data);
    }
};
class CountingFactory final : public QQmlNetworkAccessManagerFactory {
  public:
    QNetworkAccessManager* create(QObject* parent) override {
        auto* access = new CountingAccess;
        access->setParent(parent);
        return access;
    }
};

const char* kImage = "<img src=\"http://127.0.0.1:9/seen.png\">";

ChatMessage said(ChatMessage::Role role, QString text) {
    ChatMessage m;
    m.role = role;
    m.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    m.text = std::move(text);
    return m;
}

// The texts drawn as markup (styled or rich), and every text.
void collectTexts(QQuickItem* item, QStringList& marked, QStringList& all) {
    if (!item) return;
    if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) {
        const QString text = item->property("text").toString();
        all << text;
        if (item->property("textFormat").toInt() != 0) marked << text; // not plain
    }
    for (QQuickItem* child : item->childItems()) collectTexts(child, marked, all);
}

class ChatPaneView : public test::SealedFolderHome {
  protected:
    void SetUp() override {
        setUpSealedFolder([](const QString& folder) { return folder + QStringLiteral("/chats.json"); });
        model = makeModel(test::modelEnv(folder_));
        auto index = std::make_shared<ContextIndexState>();
        index->gateOverride = true;
        agentsState(*model).contextIndex = index;
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.contextSearch = true;
            p.dataSharingAgreedAt = Timestamp(1000);
            p.dataSharingVersion = 9;
        });
        ChatHub& hub = agentsState(*model).chats();
        hub.agentsCheckedAt = envOf(*model).clock->now();
        hub.agentChoice = ChatAgentChoice{ChatAgent::claudeCode, ChatAgent::claudeCode, false};
        hub.itemTitle = [](const QString&) -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("Budget ") + QString::fromLatin1(kImage);
        };
    }
    void TearDown() override {
        model.reset();
        ChatLibrary::flushWrites().waitForFinished();
        SealedFolderHome::TearDown();
    }
    ModelHolder model;
};

TEST_F(ChatPaneView, OutsideMarkupFetchesNothingAndOpensNoFile) {
    const ChatScope scope = ChatScope::ofPerson("ann@northwind.example");
    ChatThread thread = newChatThread(scope, ChatAgent::claudeCode, envOf(*model).clock->now());
    ChatMessage answer = said(ChatMessage::Role::assistant,
                              QStringLiteral("Look ") + QString::fromLatin1(kImage) +
                                  QStringLiteral(" and [x](file:///etc/passwd) and [site](https://example.com)\n\n"
                                                 "```sh\nrm -rf build <b>\n```"));
    answer.citedItemKeys = {QStringLiteral("gmail:me@acme.example:t1")};
    thread.messages = {said(ChatMessage::Role::user, QStringLiteral("What ") + QString::fromLatin1(kImage)), answer};
    auto session = makeChatSession(*model, thread);
    agentsState(*model).chats().sessions[scope] = session;

    ChatPaneModel pane(*model, scope, ChatPaneModel::Presentation::full);
    ChatPaneNames names = chatPaneNames(*model);
    names.person = [](const QString& id) -> std::optional<Person> {
        Person p;
        p.name = QStringLiteral("Ann ") + QString::fromLatin1(kImage);
        p.email = id;
        return p;
    };
    pane.setNames(names);

    requests = 0;
    QQmlEngine engine;
    CountingFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
Window {
    id: window
    required property var pane
    width: 420; height: 640; visible: true
    ChatPane { anchors.fill: parent; pane: window.pane }
})",
                      QUrl(QStringLiteral("qrc:/test/ChatPane.qml")));
    std::unique_ptr<QObject> made(
        component.createWithInitialProperties({{QStringLiteral("pane"), QVariant::fromValue(&pane)}}));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (int i = 0; i < 20; ++i) QTest::qWait(5);

    EXPECT_EQ(requests.load(), 0);
    QStringList marked, all;
    collectTexts(window->contentItem(), marked, all);
    int selectable = 0;
    for (const QString& text : marked) {
        EXPECT_FALSE(text.contains("file:")) << text.toStdString();
        EXPECT_FALSE(text.contains("<img")) << text.toStdString();
    }
    // The answer is drawn as read-only text that can be selected.
    std::function<void(QQuickItem*)> answerTexts = [&](QQuickItem* item) {
        if (item->inherits("QQuickTextEdit") && item->property("text").toString().contains("example.com")) {
            EXPECT_TRUE(item->property("readOnly").toBool());
            EXPECT_TRUE(item->property("selectByMouse").toBool());
            ++selectable;
        }
        for (QQuickItem* child : item->childItems()) answerTexts(child);
    };
    answerTexts(window->contentItem());
    EXPECT_EQ(selectable, 1);
    // The answer's web link is the one link drawn.
    EXPECT_TRUE(marked.join(" ").contains("<a href=\"https://example.com\">")) << marked.join(" | ").toStdString();
    // The chip's title and the person's name show their tags as text.
    EXPECT_TRUE(all.contains(citationLabel(QStringLiteral("Budget ") + QString::fromLatin1(kImage))))
        << all.join(" | ").toStdString();
    EXPECT_TRUE(all.join(" ").contains(QStringLiteral("Ask about Ann ") + QString::fromLatin1(kImage)));
    // A code block is a command well: its text as written, its copy
    // button's word; the language is not shown.
    EXPECT_TRUE(all.contains(QStringLiteral("rm -rf build <b>"))) << all.join(" | ").toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Copy"))) << all.join(" | ").toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("sh")));
    for (const QQmlError& w : warnings) ADD_FAILURE() << w.toString().toStdString();
}

// The point size of the first text under `item` that shows `needle` (as its
// text or placeholder, or within its rich text); none when no text does.
std::optional<double> sizeOfText(const QQuickItem* item, const QString& needle) {
    if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) {
        const QString text = item->property("text").toString();
        const bool rich = item->property("textFormat").toInt() != 0;
        if (text == needle || item->property("placeholderText").toString() == needle ||
            (rich && text.contains(needle)))
            return qvariant_cast<QFont>(item->property("font")).pointSizeF();
    }
    for (const QQuickItem* child : item->childItems())
        if (const auto size = sizeOfText(child, needle)) return size;
    return std::nullopt;
}

// Each chat text draws at the glass step of its design size (the glyphs at
// their glyph step) at the desktop's text size, following it as it changes:
// a heading stands above the answer's words and those above the small lines
// and chips, texts never below 11 at the smallest size, glyphs below it.
// Holding the floor of 11 on the converted points instead drew them all at
// one size that never followed the desktop.
TEST_F(ChatPaneView, EveryTextTakesItsOwnStepAtTheDesktopsTextSize) {
    // An empty chat about the day, and one with Grok, not yet agreed to.
    ChatPaneModel pane(*model, ChatScope::ofDay(envOf(*model).clock->now()), ChatPaneModel::Presentation::full);
    const ChatScope grokScope = ChatScope::everything();
    agentsState(*model).chats().sessions[grokScope] =
        makeChatSession(*model, newChatThread(grokScope, ChatAgent::grok, envOf(*model).clock->now()));
    ChatPaneModel grok(*model, grokScope, ChatPaneModel::Presentation::full);
    ASSERT_FALSE(pane.suggestions().isEmpty());
    ASSERT_FALSE(grok.consentHeading().isEmpty());

    test::QmlWindow w(R"(
        import QtQuick
        import Brenvix
        Window {
            id: window
            required property var pane
            required property var grok
            width: 420; height: 1400; visible: true
            Column {
                width: parent.width
                ChatPane { width: parent.width; height: 520; pane: window.pane }
                ChatPane { width: parent.width; height: 520; pane: window.grok }
                ChatUserMessage { width: parent.width; text: "What do I owe Dana?" }
                ChatAnswer { width: parent.width; waiting: "Reading your mail" }
                ChatAnswerText {
                    width: parent.width
                    blocks: ListModel {
                        ListElement { kind: "heading"; text: "Large heading"; large: true; code: ""; marker: ""; indent: 0; gap: 0 }
                        ListElement { kind: "heading"; text: "Small heading"; large: false; code: ""; marker: ""; indent: 0; gap: 8 }
                        ListElement { kind: "paragraph"; text: "The answer"; large: false; code: ""; marker: ""; indent: 0; gap: 8 }
                        ListElement { kind: "item"; text: "An item"; large: false; code: ""; marker: "7."; indent: 0; gap: 8 }
                    }
                }
                CitationChip { chip: ({name: "Budget", copied: false, copiedText: "Copied its id", symbol: "doc", logo: "", ink: false, help: "", spoken: "", key: ""}) }
                ChatErrorLine { width: parent.width; symbol: "stop.circle"; sentence: "You stopped this answer." }
            }
        })",
                      {{QStringLiteral("pane"), QVariant::fromValue(&pane)},
                       {QStringLiteral("grok"), QVariant::fromValue(&grok)}});
    ASSERT_TRUE(w.window) << w.error;
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();

    struct Step {
        QString shown;
        std::optional<GlassType> text; // the symbols' glyph step otherwise
    };
    const std::vector<Step> steps{
        {pane.headerTitle(), GlassType::callout},       // 13.5
        {pane.headerSubtitle(), GlassType::footnote},   // 12
        {pane.agentLabel(), GlassType::footnote},       // the agent picker
        {pane.intro(), GlassType::body},                // 13
        {pane.suggestions().first(), GlassType::footnote},
        {pane.prompt(), GlassType::body},               // the question box
        {grok.consentHeading(), GlassType::callout},
        {grok.consentText(), GlassType::footnote},
        {QStringLiteral("What do I owe Dana?"), GlassType::body},
        {QStringLiteral("Reading your mail"), GlassType::footnote},
        {QStringLiteral("Large heading"), GlassType::lead}, // 15
        {QStringLiteral("Small heading"), GlassType::callout},
        {QStringLiteral("The answer"), GlassType::body},
        {QStringLiteral("7."), GlassType::body},
        {QStringLiteral("An item"), GlassType::body},
        {QStringLiteral("Budget"), GlassType::caption}, // 11.5
        {QStringLiteral("You stopped this answer."), GlassType::footnote},
        // The 10-point glyphs: the send arrow, a chip's and the error line's.
        {Kit::glyph(QStringLiteral("arrow.up")), std::nullopt},
        {Kit::glyph(QStringLiteral("doc")), std::nullopt},
        {Kit::glyph(QStringLiteral("stop.circle")), std::nullopt},
    };
    const Theme theme;
    for (const double scaling : {1.0, 1.5, 0.8}) {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(AppearanceSettings{.textScaling = scaling}));
        const auto typeSize = typeSizeForScaling(scaling);
        for (const Step& step : steps) {
            const double points =
                (step.text ? glassSize(*step.text, typeSize) : glassSize(GlassGlyph::symbol, typeSize)) * theme.pointScale();
            EXPECT_EQ(sizeOfText(w.window->contentItem(), step.shown), points)
                << step.shown.toStdString() << " at " << scaling;
        }
    }
    Appearance::shared().setSource(std::make_unique<FixedAppearance>());
    // The steps stand apart at the usual size, and all but the heading meet
    // the floor at the smallest.
    EXPECT_LT(glassSize(GlassType::caption, TypeSize::large), glassSize(GlassType::footnote, TypeSize::large));
    EXPECT_LT(glassSize(GlassType::body, TypeSize::large), glassSize(GlassType::callout, TypeSize::large));
    EXPECT_EQ(glassSize(GlassType::callout, TypeSize::xSmall), 11);
}

} // namespace brx::chat_pane_view_test
