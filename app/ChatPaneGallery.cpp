// The gallery's pictures of the chat pane: the empty chat of a day, a person
// and a meeting; an answer being written; an answer with its cited items;
// each failure line; the agreement asked for Grok Build and Antigravity; the
// agent picker open; a chip whose item could not open; and the Advanced
// settings' chat section. Titles and answers carry an image tag and a file
// link, which show as text and open nothing.

#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatPaneModel.h"
#include "chat/ChatSamples.h"
#include "chat/ChatSession.h"
#include "chat/ReplayChatProcess.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "state/Preferences.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace chatpanegallery {

using brx::ChatAgent;
using brx::ChatMessage;
using brx::ChatScope;
using brx::ChatThread;
using brx::chat::ChatFailure;
using brx::chat::ChatPaneModel;
using Presentation = ChatPaneModel::Presentation;

// A Tuesday at 11 in the morning, wherever the gallery runs.
brx::Timestamp chatNow() {
    // The date and time are taken in the machine's local zone, so the clock reads 11:00 everywhere
    // while the Unix seconds differ from zone to zone.
    const QDateTime morning(QDate(2026, 6, 9), QTime(11, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

// Keeps the model, its sessions and the pane of one picture, the pane first
// to go.
class PaneHolder final : public QObject {
  public:
    using QObject::QObject;
    // The pane is a plain pointer, so nothing else in this class deletes it; when no pane was made
    // it is null and the delete does nothing. The temporary folder is a member, so it is removed
    // only after this body has let go of the sessions and the model.
    ~PaneHolder() override {
        delete pane;
        // This drops only the holder's share of each session. The chat hub's map holds another,
        // which is why the model is reset next.
        sessions.clear();
        model.reset();
    }
    // Empty until chatModel fills it, so that call must come before any fixture uses the model.
    std::unique_ptr<brx::AppModel> model;
    std::vector<std::shared_ptr<brx::chat::ChatSession>> sessions;
    // The folder is created along with the holder, but only the streaming fixture hands it to a
    // session.
    QTemporaryDir turns;
    ChatPaneModel* pane = nullptr;
};

// A model where chat may run, the agents checked: Claude Code and Codex
// ready, Grok Build signed out.
brx::AppModel& chatModel(PaneHolder& holder) {
    // A second call on the same holder would destroy the model under a pane already made from it,
    // so each holder gets exactly one call, before its pane.
    holder.model = std::make_unique<brx::AppModel>();
    brx::AppModel& model = *holder.model;
    coreState(model).exactNow = chatNow();
    coreState(model).setShownNow(chatNow());
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.demoMode = false;
        p.contextSearch = true;
        // The agreement and the notice are dated one day back, 86400 seconds, which is 11:00 on
        // the Monday.
        p.dataSharingAgreedAt = chatNow() - 86400;
        p.dataSharingVersion = 9;
        p.contextNoticeShownAt = chatNow() - 86400;
    });
    brx::ChatHub& hub = agentsState(model).chats();
    // Readiness is written straight into the hub instead of being found by a check, so the
    // pictures don't depend on which agents the machine has. Antigravity has no entry here, though
    // one case below uses it.
    hub.agentReadiness = {{ChatAgent::claudeCode, brx::chat::ChatAgentReadiness::ready},
                          {ChatAgent::codex, brx::chat::ChatAgentReadiness::ready},
                          {ChatAgent::grok, brx::chat::ChatAgentReadiness::signedOut}};
    // The check is stamped with the model's own present time, so the readiness above is zero
    // seconds old.
    hub.agentsCheckedAt = chatNow();
    hub.agentChoice = brx::chat::ChatAgentChoice{ChatAgent::claudeCode, ChatAgent::claudeCode, false};
    return model;
}

// By default a message is a minute old, 10:59. A question and its answer made with the default
// share that date, so their order comes from their places in the list.
ChatMessage said(ChatMessage::Role role, const char* text, double secondsAgo = 60) {
    ChatMessage m;
    m.role = role;
    // The id is random, so it differs on every run; nothing in a picture should depend on it.
    m.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    m.text = QString::fromUtf8(text);
    m.date = chatNow() - secondsAgo;
    return m;
}

// The scope's session on `thread`, shown by a pane of `presentation`.
QVariantMap paneOn(PaneHolder& holder, const ChatScope& scope, Presentation presentation,
                   std::optional<ChatThread> thread = std::nullopt) {
    brx::AppModel& model = *holder.model;
    // Without a thread no session is made or registered, and the pane opens on a scope that has no
    // chat yet.
    if (thread) {
        // The thread builders below start from the scope of everything, so the scope is
        // overwritten here to match the key the session is filed under.
        thread->scope = scope;
        auto session = brx::chat::makeChatSession(model, *thread);
        // The pane is given only the model and the scope, never the session, so this entry is what
        // links the two. It must be in place before the pane is made.
        agentsState(model).chats().sessions[scope] = session;
        holder.sessions.push_back(session);
    }
    holder.pane = new ChatPaneModel(model, scope, presentation);
    // The key must match the "pane" property that the QML roots declare.
    return {{QStringLiteral("pane"), QVariant::fromValue(holder.pane)}};
}

// The thread starts two minutes before the pretend present, at 10:58, so that it is older than its
// messages at 10:59. Its scope is only a placeholder until paneOn sets the real one.
ChatThread threadOf(ChatAgent agent, std::vector<ChatMessage> messages, const char* title = "What do I owe today?") {
    ChatThread thread = brx::chat::newChatThread(ChatScope::everything(), agent, chatNow() - 120);
    thread.title = QString::fromUtf8(title);
    thread.messages = std::move(messages);
    return thread;
}

// The failure sits on the assistant's message, which has no text of its own, and not on the
// thread. The question stays above it as in a real exchange.
ChatThread failedWith(ChatAgent agent, ChatFailure failure) {
    ChatMessage answer = said(ChatMessage::Role::assistant, "");
    answer.error = failure;
    return threadOf(agent, {said(ChatMessage::Role::user, "What do I owe today?"), answer});
}

const char* kFullQml = R"(Item {
    id: root
    property var pane
    width: 400
    height: 560
    ChatPane { anchors.fill: parent; pane: root.pane }
})";

// The agreement card needs more height than the pane has elsewhere.
const char* kTallQml = R"(Item {
    id: root
    property var pane
    width: 400
    height: 800
    ChatPane { anchors.fill: parent; pane: root.pane }
})";

// The height follows the pane's own implicit height plus 12 above and below, so the picture grows
// with its content. The pane is 336 wide, 360 less the same margins.
const char* kCompactQml = R"(Item {
    id: root
    property var pane
    width: 360
    height: view.implicitHeight + 24
    ChatPane { id: view; x: 12; y: 12; width: parent.width - 24; pane: root.pane }
})";

// Turns a fixture into a gallery case. Nothing is built until the case is drawn: the inner
// function then makes a holder owned by the gallery's owner object, fills its model and only then
// calls the fixture, which may therefore rely on the model being there. The fixture is captured by
// copy because the inner function outlives this call. When both compact and tall are set, compact
// wins.
ComponentCase paneCase(const char* view, const char* state, bool compact,
                       std::function<QVariantMap(PaneHolder&)> fixture, bool tall = false) {
    return {QString::fromLatin1(view),
            QString::fromLatin1(state),
            {},
            [fixture](QObject& owner) {
                auto* holder = new PaneHolder(&owner);
                chatModel(*holder);
                return fixture(*holder);
            },
            {},
            galleryQml(compact ? kCompactQml : tall ? kTallQml : kFullQml)};
}

// Shared by the cited keys of the answer and by the case that marks a chip as copied, which must
// name the same item. It is defined above the case list, since globals in one file are initialised
// in order.
const QString kMailKey = QStringLiteral("gmail:me@acme.example:18c2f0a");

// The answer of the demo, cited items under it; its text carries an image
// tag and a file link among its web link, and a code block.
ChatThread answeredWithChips() {
    ChatMessage answer = said(ChatMessage::Role::assistant,
                              "You owe **Dana** the spring budget by Friday, and Ann is waiting on the "
                              "contract terms.\n\n- Reply to Dana <img src=\"https://tracker.example/p.png\">\n"
                              "- Send Ann the [terms](https://docs.example/terms) or [x](file:///etc/passwd)\n\n"
                              "```sh\ngit log --since=monday -- budget/\n```");
    // The five keys each have a different prefix, so the row of chips covers five kinds of source.
    answer.citedItemKeys = {kMailKey, QStringLiteral("cal:me@acme.example:e1"), QStringLiteral("slack:T1:C1:1.0"),
                            QStringLiteral("meeting:r1"), QStringLiteral("drive:f1")};
    return threadOf(ChatAgent::claudeCode, {said(ChatMessage::Role::user, "What do I owe today?"), answer});
}

// A session whose turn is under way: Claude Code's first `lines` lines in
// (its first words after four), the rest still coming.
QVariantMap streaming(PaneHolder& holder, int shown = 4) {
    // Runs a real session on a replayed process: it changes the environment, registers the
    // session, sends the question, lets events run and then makes the pane. The shown count must
    // not be negative, as the trimming loop would never reach its end; a count above the number of
    // sample lines keeps them all.
    brx::AppModel& model = *holder.model;
    const ChatScope scope = ChatScope::ofDay(chatNow());
    // The environment starts as the model's own, and only the folder, the binary search and the
    // process maker are replaced.
    brx::chat::ChatEnvironment environment = brx::chat::chatEnvironment(model);
    environment.folder = holder.turns.path();
    // The answer is a fixed path, so no search of the machine takes place. The path is not started
    // either, because the process maker below returns a replay.
    environment.findBinary = [](ChatAgent) -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("/usr/local/bin/claude");
    };
    QStringList lines = brx::chat::claudeSampleLines(u"What do I owe today?", QStringLiteral("s1"), std::nullopt,
                                                     std::nullopt);
    // The turn's end never comes: only the first few words.
    while (lines.size() > shown) lines.removeLast();
    // The lines are copied into the function, which may be called after this fixture has returned,
    // and each call makes a fresh replay from them.
    environment.makeProcess = [lines] {
        return std::make_shared<brx::chat::ReplayChatProcess>(brx::chat::ReplayChatProcess::Script{lines, std::nullopt, 0, std::nullopt});
    };
    ChatThread thread = brx::chat::newChatThread(scope, ChatAgent::claudeCode, chatNow());
    // The session is built directly, not through makeChatSession as in paneOn, so that it takes
    // the changed environment. The last argument is a callback that ignores the thread it is
    // handed.
    auto session = std::make_shared<brx::chat::ChatSession>(thread, QString(), environment, [](const ChatThread&) {});
    agentsState(model).chats().sessions[scope] = session;
    holder.sessions.push_back(session);
    session->send(QStringLiteral("What do I owe today?"));
    // Sending only starts the turn, and the replayed lines need the event loop to arrive. The
    // number of passes is fixed because the turn never ends, so a wait for its end would hang.
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    holder.pane = new ChatPaneModel(model, scope, Presentation::full);
    return {{QStringLiteral("pane"), QVariant::fromValue(holder.pane)}};
}

const GalleryCases chatPaneCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(paneCase("ChatPane", "today-empty", false, [](PaneHolder& h) {
        return paneOn(h, ChatScope::ofDay(chatNow()), Presentation::full);
    }));
    cases.push_back(paneCase("ChatPane", "person-empty", false, [](PaneHolder& h) {
        // The pane has to exist before its names can be replaced, so paneOn comes first. The
        // returned map points to that same pane, so the later change still reaches the picture.
        QVariantMap props = paneOn(h, ChatScope::ofPerson(QStringLiteral("ann@northwind.example")), Presentation::full);
        // The model's own lookups are kept, and only the one for a person is replaced.
        brx::chat::ChatPaneNames names = brx::chat::chatPaneNames(*h.model);
        // Any id is answered with the same person, whose email is the id asked for. The image tag
        // in the name shows that a name is drawn as plain text.
        names.person = [](const QString& id) -> std::optional<brx::Person> {
            brx::Person ann;
            ann.name = QStringLiteral("Ann Lee <img src=\"https://x.example/a.png\">");
            ann.email = id;
            return ann;
        };
        h.pane->setNames(names);
        return props;
    }));
    cases.push_back(paneCase("ChatPane", "meeting-compact", true, [](PaneHolder& h) {
        QVariantMap props = paneOn(h, ChatScope::ofMeeting(QStringLiteral("m1")), Presentation::compact);
        brx::chat::ChatPaneNames names = brx::chat::chatPaneNames(*h.model);
        names.meetingTitle = [](const QString&) -> std::optional<QString> { return QStringLiteral("Budget review"); };
        h.pane->setNames(names);
        return props;
    }));
    // With the default of four lines the first words of the answer have arrived; the next case
    // passes 0, so the replay has no lines at all.
    cases.push_back(paneCase("ChatPane", "streaming", false, [](PaneHolder& h) { return streaming(h); }));
    // Nothing written yet: the dots, and the waiting line under them.
    cases.push_back(paneCase("ChatPane", "thinking", false, [](PaneHolder& h) { return streaming(h, 0); }));
    cases.push_back(paneCase("ChatPane", "answer-chips", false, [](PaneHolder& h) {
        return paneOn(h, ChatScope::ofDay(chatNow()), Presentation::full, answeredWithChips());
    }));
    struct Failure {
        const char* state;
        ChatAgent agent;
        ChatFailure failure;
    };
    // Codex is marked ready in chatModel and still shows as not installed here, because the
    // failure is carried by the message and not by the hub's readiness.
    for (const Failure& f : {
             Failure{"error-notInstalled", ChatAgent::codex, ChatFailure::notInstalled(ChatAgent::codex)},
             Failure{"error-notSignedIn", ChatAgent::claudeCode, ChatFailure::notSignedIn(ChatAgent::claudeCode)},
             Failure{"error-usageLimit", ChatAgent::claudeCode, ChatFailure::usageLimit(ChatAgent::claudeCode)},
             Failure{"error-cancelled", ChatAgent::claudeCode, ChatFailure::cancelled()},
         }) {
        // The failure is captured by copy, since the list it comes from is gone by the time the
        // case is drawn.
        cases.push_back(paneCase("ChatPane", f.state, false, [f](PaneHolder& h) {
            return paneOn(h, ChatScope::ofDay(chatNow()), Presentation::full, failedWith(f.agent, f.failure));
        }));
    }
    // The thread has an agent but no messages, so there is no chat above the card. The last
    // argument asks for the 800-high root.
    cases.push_back(paneCase("ChatPane", "consent-grok", false, [](PaneHolder& h) {
        return paneOn(h, ChatScope::ofDay(chatNow()), Presentation::full, threadOf(ChatAgent::grok, {}, ""));
    }, true));
    cases.push_back(paneCase("ChatPane", "consent-antigravity", false, [](PaneHolder& h) {
        // The list kept from agents: the card says only the questions go.
        coreState(*h.model).mutatePrefs([](brx::Preferences& p) {
            // The preferences are changed before paneOn, so the pane is made with them already in
            // force.
            p.chatOffersAntigravity = true;
            p.agentsReadList = false;
        });
        return paneOn(h, ChatScope::everything(), Presentation::full, threadOf(ChatAgent::antigravity, {}, ""));
    }, true));
    cases.push_back(paneCase(
        "ChatComposer", "picker", false,
        [](PaneHolder& h) {
            QVariantMap props = paneOn(h, ChatScope::ofDay(chatNow()), Presentation::full);
            // The picker is opened on the pane after it is made, in place of the click that would
            // open it.
            h.pane->setChoosingAgent(true);
            return props;
        }));
    cases.push_back(paneCase("CitationChip", "copied", true, [](PaneHolder& h) {
        QVariantMap props = paneOn(h, ChatScope::ofDay(chatNow()), Presentation::compact, answeredWithChips());
        // The mark is set on the transcript by item key, so the key must be among those the answer
        // cites; the other four chips stay as they were.
        h.pane->transcript()->setChipCopied(kMailKey, true);
        return props;
    }));
    // This case needs the model and not a pane, so it doesn't go through paneCase and makes its
    // own holder. The holder's pane stays null.
    cases.push_back({QStringLiteral("ChatAgentsAdvancedSection"), QStringLiteral("off"), {},
                     [](QObject& owner) {
                         auto* holder = new PaneHolder(&owner);
                         brx::AppModel& model = chatModel(*holder);
                         // The type is spelled out so that the variant holds a plain QObject
                         // pointer. The holder still owns the model.
                         return QVariantMap{{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)}};
                     },
                     {},
                     galleryQml(R"(Item {
    id: root
    property var model
    width: 520
    height: section.implicitHeight + 32
    ChatAgentsAdvancedSection { id: section; x: 16; y: 16; width: parent.width - 32; appModel: root.model }
})")});
    return cases;
}};

} // namespace chatpanegallery
