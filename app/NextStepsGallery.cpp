// The gallery's pictures of a card's next steps and past as the item panel's
// tray shows them, worked out by the app model itself from Dana's cards: the
// promise her reply makes with the nudge that follows; her other promise at
// work in Claude Code; the go-ahead to the agent whose steps are all done;
// the past alone, her other open cards and the last thing sent to her; and
// the stance line under a committing draft, offering to hold instead.

#include "app/GalleryMailReply.h"
#include "app/GalleryStillClock.h"
#include "app/GalleryThenTray.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "day/StanceLines.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ThenTray.h"
#include "model/Activity.h"
#include "model/AgentRefs.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/AgentWork.h"
#include "model/records/Stance.h"
#include "triage/WorkingAgent.h"

#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nextstepsgallery {

using brx::Loop;

brx::Timestamp now() { return GalleryStillClock::shared().now(); }

// Dana's reply, received two hours ago.
Loop danasReply() {
    Loop card = galleryMailReply(QStringLiteral("steps:reply"), now() - 2 * 3600);
    card.message = QStringLiteral("Could you send the travel rates and the print estimate?");
    return card;
}

// Dana's promise card, handed to Claude Code in the "launch" folder.
Loop danasPromise(const char* id, const char* title, double dueIn) {
    Loop promise = galleryMailReply(QString::fromLatin1(id), now() - 26 * 3600);
    promise.kind = Loop::Kind::promise;
    promise.title = QString::fromUtf8(title);
    brx::PromiseRef ref;
    ref.dueDate = now() + dueIn;
    promise.promise = ref;
    brx::AgentRun run;
    run.agent = QStringLiteral("claudeCode");
    run.sessionId = QString::fromLatin1(id) + QStringLiteral("-session");
    run.cwd = QStringLiteral("/home/sam/launch");
    run.startedAt = now() - 40 * 60;
    promise.agentRun = run;
    return promise;
}

// The tray of `card` (the first of `loops`) over the model `fill` sets up,
// with the steps and past the model works out.
brx::ThenTrayView* tray(QObject& owner, const std::function<void(brx::AppModel&)>& fill) {
    auto* holder = new GalleryTrayHolder(&owner);
    holder->model.reset(newStillModel());
    fill(*holder->model);
    const QString id = coreState(*holder->model).loops().front().id;
    holder->body = std::make_unique<brx::windows::ItemBody>(*holder->model);
    holder->body->setLoopId(id);
    brx::windows::ThenFit fit;
    fit.pane = 600;
    fit.content = 200;
    holder->body->setThenFit(fit);
    holder->view = std::make_unique<brx::ThenTrayView>(*holder->body);
    return holder->view.get();
}

ComponentCase trayCase(const char* view, const char* state, std::function<void(brx::AppModel&)> fill) {
    return {QString::fromLatin1(view), QString::fromLatin1(state), {},
            [fill = std::move(fill)](QObject& owner) {
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(tray(owner, fill))}};
            },
            QSize(), galleryThenAreaQml()};
}

void promiseAndNudge(brx::AppModel& model) {
    Loop card = danasReply();
    card.isDemo = true;
    card.draft = QStringLiteral("Hi Dana,\n\nI'll send you the travel rates tomorrow. Does the print estimate need "
                                "the cover too?\n\nSam");
    Loop earlier = danasPromise("steps:venues", "The venue shortlist for the launch", 3 * 86400);
    earlier.agentRun.reset();
    coreState(model).setLoops({card, earlier});
}

void agentRunning(brx::AppModel& model) {
    Loop card = danasReply();
    Loop venues = danasPromise("steps:venues", "Send Dana the venue shortlist", 86400);
    brx::AgentWork work;
    work.source = Loop::Source::claudeCode;
    work.project = QStringLiteral("launch");
    work.since = now() - 12 * 60;
    work.heardAt = now() - 30;
    coreState(model).setLoops({card, venues});
    coreState(model).setAgentsWorking({{venues.agentRun->sessionId, work}});
}

void goAhead(brx::AppModel& model) {
    // The go-ahead finds the card's session through the app's wiring, which
    // the gallery does not compose.
    if (!brx::appWiring().agentSessionOf) {
        brx::AppWiring wiring = brx::appWiring();
        wiring.agentSessionOf = brx::triage::agentSession;
        brx::setAppWiring(std::move(wiring));
    }
    Loop card = danasPromise("steps:handoff", "Put the launch budget in the shared sheet", 2 * 86400);
    card.promise.reset();
    card.kind = Loop::Kind::handoff;
    brx::HandoffStepList steps;
    for (const char* title : {"Check the print quote", "Add the travel rates"}) {
        brx::HandoffStep step;
        step.title = QString::fromUtf8(title);
        step.doneAt = now() - 300;
        steps.push_back(step);
    }
    card.steps = steps;
    coreState(model).setLoops({card});
}

void pastOnly(brx::AppModel& model) {
    Loop card = danasReply();
    Loop waiting = galleryMailReply(QStringLiteral("steps:waiting"), now() - 5 * 86400);
    waiting.kind = Loop::Kind::followUp;
    waiting.title = QStringLiteral("the signed venue contract");
    Loop other = galleryMailReply(QStringLiteral("steps:other"), now() - 86400);
    other.title = QStringLiteral("Photos for the launch page");
    brx::Activity sent;
    sent.id = QUuid(QStringLiteral("{6f1c2a4e-8d3b-4c5a-9e7f-1a2b3c4d5e6f}")).toString(QUuid::WithoutBraces);
    sent.at = now() - 3 * 86400;
    sent.kind = brx::Activity::Kind::replied;
    sent.source = Loop::Source::gmail;
    sent.counterpart = QStringLiteral("Dana Whitfield");
    brx::GmailRef thread;
    thread.replyTo = QStringLiteral("dana@acme.com");
    sent.gmail = thread;
    sent.title = QStringLiteral("Re: Catering for the launch");
    sent.text = QStringLiteral("Booked the caterer for 80.");
    coreState(model).setLoops({card, waiting, other});
    listState(model).setActivity({sent});
}

// The stance line under a committing draft, with "Hold instead".
ComponentCase stanceSwap() {
    return {QStringLiteral("StanceLine"), QStringLiteral("swap"), {},
            [](QObject& owner) {
                auto* model = newStillModel();
                model->setParent(&owner);
                Loop card = danasReply();
                card.draft = QStringLiteral("Yes, Thursday at 10 works.");
                card.stance = brx::Stance{QStringLiteral("Says yes to Thursday"), true, card.draft.value(),
                                          std::nullopt};
                coreState(*model).setLoops({card});
                auto* view = new brx::DraftStanceView(*model, card.id, &owner);
                return QVariantMap{{QStringLiteral("stance"), QVariant::fromValue(view)}};
            },
            QSize(), galleryQml(R"(Item {
    width: 420; height: 30
    required property QtObject stance
    DraftStance { anchors.verticalCenter: parent.verticalCenter; stance: parent.stance }
})")};
}

const GalleryCases nextStepsCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(trayCase("NextSteps", "promise", promiseAndNudge));
    cases.push_back(trayCase("NextSteps", "agentRunning", agentRunning));
    cases.push_back(trayCase("NextSteps", "goAhead", goAhead));
    cases.push_back(trayCase("CardPast", "lines", pastOnly));
    cases.push_back(stanceSwap());
    return cases;
}};

} // namespace nextstepsgallery
