// The gallery's pictures of a card's work slots: a coding agent's plan and
// its list of changes on a focused card and on a resting one, an agent's
// plain detail (its first lines, and a waiting agent's last lines), a plan
// waiting for approval, hand-off steps with and without their label, the
// hand-off picker with a colleague and the coding agents after them, and
// an agent's detail holding markup and pictures, shown as text.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CardWork.h"
#include "model/records/GoogleAccount.h"
#include "model/records/PeopleBook.h"
#include "model/records/PullDetails.h"
#include "state/Preferences.h"

#include <QDir>
#include <functional>
#include <vector>

namespace cardworkgallery {

using brx::Loop;

// Pictures the work slots of a card, one by one or within the whole card. A case's make function
// gives the Loop, workCardView puts it into a new model, lets an optional prepare step change that
// model and then opens the view. For a single slot, detailSlotOf finds its map among the view's
// slots, and the QML draws that map with LoopCardWorkSlot. The sample texts and the model's clock
// are fixed, so the pictures of two runs can be compared.
constexpr brx::Timestamp kWorkNow{800000000};

// Holds headings of two levels, bold, italic, code and an empty line, so one text tries out the
// different marks of a plan.
const char* const kPlan = "# Plan: speed up the nightly export\n"
                          "Measure the export on last week's data (about **40 minutes** now)\n"
                          "\n"
                          "## Changes\n"
                          "Stream rows in `ExportWriter` instead of building the whole file in memory\n"
                          "Write each table in its own task, at most *four* at a time\n"
                          "Keep the old path behind `--legacy-export` for one release\n"
                          "## Checks\n"
                          "Run the export tests and compare the files byte for byte\n"
                          "Time it again and note the numbers in the pull request";

// Mixes a line naming the file, added lines, arrow lines and an unchanged one, and ends with the
// count of lines left out. The arrows are not Latin-1, so this text has to be read as UTF-8.
const char* const kDiff = "Edit src/export/ExportWriter.cpp\n"
                          "+ void ExportWriter::writeRow(const Row& row) {\n"
                          "+     out_.write(encode(row));\n"
                          "\u2192 flush() now runs every 500 rows\n"
                          "  unchanged context line\n"
                          "+ }\n"
                          "\u2192 finish() closes the stream it opened\n"
                          "24 more lines";

// Eight lines that all differ, so a picture that shows part of the text tells which end was kept.
const char* const kWaiting = "Ran the export tests: 48 passed\n"
                             "Timed the export on last week's data\n"
                             "Before: 41 min 12 s\n"
                             "After: 9 min 40 s\n"
                             "Memory at its peak: 310 MB (was 2.4 GB)\n"
                             "Pushed the branch faster-export\n"
                             "Opened the pull request #412\n"
                             "Waiting for your review before merging";

// Always sets an agent, even for a card that is to have none; "steps-handoff" takes it off again
// afterwards.
Loop workAgentCard(const QString& id, Loop::Kind kind, const QString& tool, const QString& detail) {
    Loop l;
    l.id = QStringLiteral("gallery:") + id;
    l.status = Loop::Status::open;
    l.source = Loop::Source::claudeCode;
    l.kind = kind;
    // Five minutes before the gallery's now.
    l.receivedAt = kWorkNow - 300;
    l.counterpart = QStringLiteral("Claude Code");
    l.title = QStringLiteral("Speed up the nightly export");
    brx::AgentRef agent;
    agent.sessionId = QStringLiteral("s1");
    agent.cwd = QDir::tempPath() + QStringLiteral("/code/export");
    // An empty tool leaves the field as a new AgentRef has it. The waiting card and the hand-off
    // card come this way.
    if (!tool.isEmpty())
        agent.tool = tool;
    agent.detail = detail;
    l.agent = agent;
    return l;
}

// The promise is always set, so callers can write through it without a test.
Loop workPromise(const QString& id) {
    Loop l;
    l.id = QStringLiteral("gallery:") + id;
    l.status = Loop::Status::open;
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::promise;
    l.receivedAt = kWorkNow - 86400;
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.title = QStringLiteral("Send Dana the export numbers");
    brx::PromiseRef promise;
    // Every promise starts with an agent at work on it; a picture of one still to be approved has
    // to reset this.
    promise.workAgent = QStringLiteral("codex");
    l.promise = promise;
    return l;
}

// Marks the first `done` steps as done: 1 ticks off the review of the pull request and leaves two
// open, 0 leaves all open, and 3 or more ticks off every step.
brx::HandoffStepList workSteps(int done) {
    // Titles and details belong together by position, and the loop below counts to a fixed 3. A
    // new step needs an entry in both arrays and a higher bound.
    const char* titles[] = {"Review the pull request #412", "Run the export once on staging",
                            "Tell Dana the new numbers"};
    const char* details[] = {"Look at ExportWriter first: it holds the streaming change.",
                             "Use the staging data of last Monday; it takes about ten minutes.",
                             "She asked for before and after, and the memory at its peak."};
    brx::HandoffStepList steps;
    for (int i = 0; i < 3; ++i) {
        brx::HandoffStep step;
        step.title = QString::fromUtf8(titles[i]);
        step.detail = QString::fromUtf8(details[i]);
        // Done steps share one time, ten minutes before now; the others keep the field unset,
        // which is how they count as open.
        if (i < done)
            step.doneAt = kWorkNow - 600;
        steps.push_back(step);
    }
    return steps;
}

// The coding agents of a real model: heard from through their hooks,
// reachable through their links, with a project folder to work in.
void offersAgents(brx::AppModel& m) {
    coreState(m).mutatePrefs([](brx::Preferences& p) {
        p.agentsHeardFrom = {QStringLiteral("claudeCode"), QStringLiteral("codex")};
        p.agentFolders = {QStringLiteral("/home/ana/app")};
    });
    // An empty list is stored here, so the two link handlers below are what offers the agents.
    agentsState(m).agentCommands = brx::TextList{};
    agentsState(m).claudeLinkHandler = true;
    agentsState(m).codexLinkHandler = true;
}

// The order matters: clock and card go in first, then `prepare` changes the model, and the view is
// made last, so it opens on the finished model.
brx::LoopCardView* workCardView(QObject& owner, const Loop& loop, bool focused,
                                const std::function<void(brx::AppModel&)>& prepare = {}) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kWorkNow;
    coreState(*model).setShownNow(kWorkNow);
    coreState(*model).setLoops({loop});
    // Set for every card and before `prepare` runs, so a case can still change it.
    agentsState(*model).claudeLinkHandler = true;
    // Most cases pass no function, and calling an empty std::function throws, hence the test.
    if (prepare)
        prepare(*model);
    auto* view = new brx::LoopCardView(*model, loop.id, &owner);
    view->setFocused(focused);
    return view;
}

// The map of the card's slot `kind`; none when the card has no such slot.
QVariant detailSlotOf(const brx::LoopCardView& card, QLatin1String kind) {
    // Stops at the first slot of that kind, in the order in which the view lists them.
    for (const QVariant& slot : card.detailSlots())
        if (slot.toMap().value(QStringLiteral("kind")).toString() == kind)
            return slot;
    // An invalid QVariant reaches QML as undefined. The root then has width 0 and the Loader stays
    // inactive, so the slot is not created without its entry.
    return {};
}

ComponentCase workCase(const char* state, const char* slot, std::function<Loop()> make, bool focused,
                       std::function<void(brx::AppModel&)> prepare = {}) {
    // A card that offers no such slot draws nothing, and its picture fails.
    ComponentCase c{QStringLiteral("LoopCardWorkSlot"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                // The slots are read after workCardView has set the focus, so the entry fits a
                // focused or a resting card as the case asks. The lambda keeps `slot` as a
                // pointer, so it must be a literal or live as long as the case.
                brx::LoopCardView* card = workCardView(owner, make(), focused, prepare);
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(card)},
                                   {QStringLiteral("entry"), detailSlotOf(*card, QLatin1String(slot))}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: root.entry ? 460 : 0
    height: slot.item ? slot.item.implicitHeight + 24 : 0
    property LoopCardView card
    property var entry
    Loader {
        id: slot
        x: 12
        y: 12
        width: 436
        active: !!root.entry
        sourceComponent: Component {
            LoopCardWorkSlot { card: root.card; entry: root.entry }
        }
    }
})")};
    // The hand-off picker and the hold's preview come in with a fade.
    if (qstrcmp(slot, "handOff") == 0 || qstrcmp(slot, "holdPreview") == 0)
        c.arrivesInMs = 450;
    return c;
}

// A whole card, focused, with its work slots among the others.
ComponentCase wholeCardCase(const char* state, std::function<Loop()> make, int height) {
    // The prefix keeps these names apart from other LoopCard pictures: "changes-approval" becomes
    // "work-changes-approval". The height is given by the caller, where workCase lets the QML work
    // it out from the slot.
    return {QStringLiteral("LoopCard"), QStringLiteral("work-") + QString::fromLatin1(state), {},
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(workCardView(owner, make(), true))}};
            },
            QSize(460, height), galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 1; height: 1
    property alias card: item.card
    LoopCard {
        id: item
        width: 436
        height: implicitHeight
        layout: "card"
        isFocused: true
    }
})")};
}

const GalleryCases workCases{[] {
    // These three texts are local, and the lambdas below outlive this function. They capture by
    // value for that reason; a capture by reference would point at strings that are gone.
    const QString plan = QString::fromUtf8(kPlan);
    const QString diff = QString::fromUtf8(kDiff);
    // An HTML image, a pair of tags, a Markdown image and bold text in one detail; the last two
    // cases show it once as a plan and once as a plain command.
    const QString hostile = QStringLiteral("<img src=http://127.0.0.1:9/x> Delete the <b>cache</b>\n"
                                           "![x](http://127.0.0.1:9/y) and **rebuild** it");
    // Two cases may use the same card id, as the focused and the resting plan do, because each
    // case fills a model of its own.
    return std::vector<ComponentCase>{
        workCase("plan-focused", "agentDetail",
                 [=] { return workAgentCard(QStringLiteral("plan"), Loop::Kind::approval, QStringLiteral("ExitPlanMode"), plan); },
                 true),
        workCase("plan-resting", "agentDetail",
                 [=] { return workAgentCard(QStringLiteral("plan"), Loop::Kind::approval, QStringLiteral("ExitPlanMode"), plan); },
                 false),
        workCase("review-request", "agentDetail",
                 [=] {
                     // The same plan text as above under another tool and as a question, so a
                     // difference in the picture comes from those two and not from the text.
                     return workAgentCard(QStringLiteral("review"), Loop::Kind::question, QStringLiteral("request_review"),
                                          plan);
                 },
                 true),
        workCase("changes-focused", "agentDetail",
                 [=] { return workAgentCard(QStringLiteral("diff"), Loop::Kind::approval, QStringLiteral("MultiEdit"), diff); },
                 true),
        workCase("changes-resting", "agentDetail",
                 [=] { return workAgentCard(QStringLiteral("diff"), Loop::Kind::approval, QStringLiteral("Edit"), diff); },
                 false),
        workCase("permission-plain", "agentDetail",
                 [=] {
                     // Uses the text of the waiting card below, so the two pictures can be laid
                     // side by side: same lines, different kind of card.
                     return workAgentCard(QStringLiteral("bash"), Loop::Kind::approval, QStringLiteral("Bash"),
                                          QString::fromUtf8(kWaiting));
                 },
                 true),
        workCase("waiting-last-lines", "agentDetail",
                 [=] {
                     // The empty tool leaves the agent with a detail and no tool.
                     return workAgentCard(QStringLiteral("waiting"), Loop::Kind::waiting, QString(),
                                          QString::fromUtf8(kWaiting));
                 },
                 true),
        // A plan written for a promise no agent works on yet, with the
        // agents a real model offers for it.
        workCase("plan-to-approve", "plan",
                 [=] {
                     Loop l = workPromise(QStringLiteral("approve"));
                     // Takes off the agent that workPromise put on, as the plan is still to be
                     // approved and nobody works on it.
                     l.promise->workAgent.reset();
                     // The plan is one minute old by the gallery's clock.
                     l.agentPlan = brx::AgentPlan{plan, kWorkNow - 60};
                     return l;
                 },
                 true, offersAgents),
        workCase("steps-promise", "steps",
                 [] {
                     Loop l = workPromise(QStringLiteral("steps"));
                     // One of three steps is done, so the picture has both a ticked and an open
                     // step.
                     l.steps = workSteps(1);
                     return l;
                 },
                 true),
        workCase("steps-handoff", "steps",
                 [] {
                     Loop l = workAgentCard(QStringLiteral("handoff"), Loop::Kind::handoff, QString(), QString());
                     // The hand-off is to show steps alone, so the agent that workAgentCard always
                     // adds is removed.
                     l.agent.reset();
                     l.steps = workSteps(0);
                     return l;
                 },
                 true),
        wholeCardCase("changes-approval",
                      [=] {
                          return workAgentCard(QStringLiteral("whole-diff"), Loop::Kind::approval,
                                               QStringLiteral("MultiEdit"), diff);
                      },
                      270),
        wholeCardCase("promise-plan-and-steps",
                      [=] {
                          Loop l = workPromise(QStringLiteral("whole-promise"));
                          // A short numbered plan in place of the long one, which leaves room for
                          // the steps within the card's height of 300.
                          l.agentPlan = brx::AgentPlan{QStringLiteral("1. Measure the export\n2. Stream the rows\n"
                                                                      "3. Time it again"),
                                                       kWorkNow - 60};
                          l.steps = workSteps(1);
                          return l;
                      },
                      300),
        // The list card's hand-off picker: a colleague, then the coding
        // agents that can take the item.
        workCase("hand-off", "handOff",
                 [] {
                     Loop l;
                     // The same id is given to setHandingOff below; if the two differ, the picker
                     // is not opened for this card.
                     l.id = QStringLiteral("gmail:handoff");
                     l.status = Loop::Status::open;
                     l.source = Loop::Source::gmail;
                     l.kind = Loop::Kind::reply;
                     l.receivedAt = kWorkNow - 3600;
                     l.counterpart = QStringLiteral("Dana Whitfield");
                     // An address outside acme.com, the domain of the account set below, so Dana
                     // is a customer and not a colleague.
                     l.counterpartEmail = QStringLiteral("dana@customer.example");
                     l.title = QStringLiteral("Can you fix the export for large files?");
                     // Has to exist before the thread's id is written into it on the next line.
                     l.gmail = brx::GmailRef{};
                     l.gmail->threadId = QStringLiteral("t-handoff");
                     return l;
                 },
                 true,
                 [](brx::AppModel& m) {
                     brx::GoogleAccount me;
                     // Shares its domain with Priya's address, which makes her the colleague of
                     // this picture.
                     me.email = QStringLiteral("me@acme.com");
                     sourcesState(m).setGoogleAccounts({me});
                     // Not pictured itself: this second card is in the model to bring in a person
                     // from the user's own domain.
                     Loop colleague;
                     colleague.id = QStringLiteral("gmail:colleague");
                     colleague.status = Loop::Status::open;
                     colleague.source = Loop::Source::gmail;
                     colleague.kind = Loop::Kind::reply;
                     colleague.receivedAt = kWorkNow - 7200;
                     colleague.counterpart = QStringLiteral("Priya Raman");
                     colleague.counterpartEmail = QStringLiteral("priya@acme.com");
                     colleague.title = QStringLiteral("Hello");
                     // Adds to the list and does not set it anew, as the list already holds the
                     // pictured card.
                     coreState(m).mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(colleague); });
                     offersAgents(m);
                     // Comes last, once the colleague and the agents to choose from are in the
                     // model.
                     dayState(m).setHandingOff(QStringLiteral("gmail:handoff"));
                 }),
        workCase("hostile-plan", "agentDetail",
                 [=] {
                     // The tool makes this detail a plan, the form in which Markdown is drawn; the
                     // next case gives the same text to Bash.
                     return workAgentCard(QStringLiteral("hostile-plan"), Loop::Kind::approval,
                                          QStringLiteral("ExitPlanMode"), hostile);
                 },
                 true),
        workCase("hostile-plain", "agentDetail",
                 [=] {
                     return workAgentCard(QStringLiteral("hostile"), Loop::Kind::approval, QStringLiteral("Bash"), hostile);
                 },
                 true),
    };
}};

} // namespace cardworkgallery
