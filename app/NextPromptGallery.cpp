// The gallery's pictures of a coding agent waiting on the user: the
// next-prompt composer (with something typed, and with ready-made prompts),
// a held card with its composer, and the glance at an approval and at a
// question.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "agents/AgentGlance.h"
#include "agents/NextPromptComposer.h"
#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"

#include <QDir>
#include <vector>

namespace nextpromptgallery {

using brx::Loop;

constexpr brx::Timestamp kNow{800000000};
const QString kHeld = QStringLiteral("agent-wait:s1");

Loop heldCard() {
    Loop l;
    l.id = kHeld;
    l.status = Loop::Status::open;
    l.source = Loop::Source::claudeCode;
    l.kind = Loop::Kind::waiting;
    l.receivedAt = kNow - 90;
    l.counterpart = QStringLiteral("Claude Code");
    l.title = QStringLiteral("Want me to run the full test suite before I push?");
    brx::AgentRef agent;
    agent.sessionId = QStringLiteral("s1");
    agent.cwd = QDir::tempPath() + QStringLiteral("/code/rocket");
    brx::TurnWork work;
    work.files = {QStringLiteral("src/auth/session.ts"), QStringLiteral("src/auth/session.test.ts")};
    work.tests = true;
    work.ranTests = true;
    agent.work = work;
    l.agent = agent;
    return l;
}

brx::AppModel* heldModel(QObject& owner, bool suggestions) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kNow;
    coreState(*model).setShownNow(kNow);
    coreState(*model).setLoops({heldCard()});
    agentsState(*model).setHeldForPrompt({kHeld});
    if (suggestions)
        agentsState(*model).setNextPromptSuggestions(
            {{kHeld,
              {QStringLiteral("Yes, go ahead"), QStringLiteral("Not yet"),
               QStringLiteral("Open a PR for it")}}});
    return model;
}

ComponentCase composerCase(const char* state, bool suggestions, const QString& typed = {}) {
    return {QStringLiteral("NextPromptComposer"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                brx::AppModel* model = heldModel(owner, suggestions);
                auto* composer = new brx::NextPromptComposerModel(*model, kHeld, &owner);
                if (!typed.isEmpty())
                    composer->setText(typed);
                return QVariantMap{{QStringLiteral("composer"), QVariant::fromValue(composer)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property NextPromptComposerModel composer
    color: Theme.windowPaper
    width: 460
    height: box.implicitHeight + 32
    NextPromptComposer { id: box; x: 16; y: 16; width: 428; composer: root.composer }
})")};
}

ComponentCase heldCardCase() {
    return {QStringLiteral("LoopCard"), QStringLiteral("nextPrompt"), {},
            [](QObject& owner) {
                brx::AppModel* model = heldModel(owner, true);
                auto* view = new brx::LoopCardView(*model, kHeld, &owner);
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(view)},
                                   {QStringLiteral("isFocused"), true},
                                   {QStringLiteral("layout"), QStringLiteral("card")}};
            },
            QSize(460, 300), galleryQml(R"(Item {
    id: root
    width: 1; height: 1
    property alias card: item.card
    property alias isFocused: item.isFocused
    property alias layout: item.layout
    LoopCard { id: item; width: 436; height: implicitHeight }
})")};
}

// An approval to run the tests, beside the promise it works on and an edit
// it was allowed; a question from the same session.
brx::AgentGlanceModel* glanceOf(QObject& owner, bool question) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kNow;
    coreState(*model).setShownNow(kNow);
    brx::AgentRef agent;
    agent.sessionId = QStringLiteral("s1");
    agent.cwd = QDir::tempPath() + QStringLiteral("/code/rocket");

    Loop promise;
    promise.id = QStringLiteral("gallery:promise");
    promise.status = Loop::Status::open;
    promise.kind = Loop::Kind::promise;
    promise.source = Loop::Source::gmail;
    promise.counterpart = QStringLiteral("Dana Whitfield");
    promise.title = QStringLiteral("Fix the sign-in timeout");
    brx::PromiseRef ref;
    ref.agentSession = brx::AgentSessionRef{Loop::Source::claudeCode, agent.sessionId, agent.cwd};
    promise.promise = ref;

    Loop edit;
    edit.id = QStringLiteral("agent:s1:edit");
    edit.status = Loop::Status::done;
    edit.kind = Loop::Kind::approval;
    edit.source = Loop::Source::claudeCode;
    edit.title = QStringLiteral("Wants to edit src/auth/session.ts");
    edit.resolution = QStringLiteral("Allowed");
    edit.closedAt = kNow - 300;
    brx::AgentRef editAgent = agent;
    editAgent.tool = QStringLiteral("Edit");
    edit.agent = editAgent;

    Loop ask;
    ask.id = QStringLiteral("agent:s1:ask");
    ask.status = Loop::Status::open;
    ask.source = Loop::Source::claudeCode;
    ask.counterpart = QStringLiteral("Claude Code");
    ask.receivedAt = kNow - 60;
    if (question) {
        ask.kind = Loop::Kind::question;
        ask.title = QStringLiteral("Which database should the tests use?");
        agent.tool = QStringLiteral("AskUserQuestion");
    } else {
        ask.kind = Loop::Kind::approval;
        ask.title = QStringLiteral("Wants to run git push --force origin main");
        agent.tool = QStringLiteral("Bash");
        agent.detail = QStringLiteral("git push --force origin main");
    }
    ask.agent = agent;
    coreState(*model).setLoops({promise, edit, ask});
    return new brx::AgentGlanceModel(*model, ask.id, &owner);
}

ComponentCase glanceCase(const char* state, bool question) {
    return {QStringLiteral("AgentGlance"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("glance"), QVariant::fromValue(glanceOf(owner, question))}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property AgentGlanceModel glance
    color: Theme.windowPaper
    width: 360
    height: box.implicitHeight + 32
    AgentGlanceView { id: box; x: 16; y: 16; width: 328; glance: root.glance }
})")};
}

const GalleryCases nextPromptCases{[] {
    return std::vector<ComponentCase>{
        composerCase("typed", false, QStringLiteral("Run the tests, then push to a new branch <b>not bold</b>")),
        composerCase("suggestions", true),
        // Past its five lines the field scrolls.
        composerCase("long", false,
                     QStringLiteral("Run the whole suite first.\nThen fix the flaky login test.\nKeep the old "
                                    "session format.\nDon't touch the migrations.\nPush to a new branch.\nOpen "
                                    "a draft pull request.\nTell me what you changed.")),
        heldCardCase(), glanceCase("approval", false), glanceCase("question", true)};
}};

} // namespace nextpromptgallery
