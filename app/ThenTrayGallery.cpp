// The gallery's pictures of the item panel's foot, for Dana's budget reply:
// the tray unfolded although it does not fit (with its fold button), two
// things from before and four steps after; the same timeline folded into
// its one line, two steps at work; and a step in each state on the glass
// look's tinted tray; and the panel itself with Dana's other open card
// below its column.

#include "app/GalleryMailReply.h"
#include "app/GalleryStillClock.h"
#include "app/GalleryThenTray.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanel.h"
#include "itempanel/ThenTray.h"
#include "list/NextSteps.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"

#include <memory>
#include <optional>
#include <vector>

namespace thentraygallery {

using brx::Loop;
using brx::NextStep;
using brx::PanelTouch;
using brx::PastEntry;
using State = NextStep::State;

// The tray pictures are drawn from handwritten history and steps instead of ones worked out from a
// model. A case captures a Setup, and tray() turns it into a card, a body, a fit and two sources
// that hand the rows to the view. The in-panel case takes another path: it loads two cards into a
// model and lets ItemPanelModel work from those. Times are counted back from the one shared
// GalleryStillClock. For the tray, a holder under the owner keeps model, body and view together,
// while the panel itself becomes the model's parent.
brx::Timestamp now() { return GalleryStillClock::shared().now(); }

// Each step made here belongs to "then:reply", the id of the card that tray() loads, so a change
// to one id needs the other. The visible texts are read as UTF-8 because several hold a middle
// dot, which Latin-1 would turn into two wrong characters; the ids are plain ASCII.
NextStep step(const char* id, const char* when, const char* title, const char* line, State state,
              const char* help, bool pressing = false) {
    NextStep s;
    s.id = QString::fromLatin1(id);
    s.itemID = QStringLiteral("then:reply");
    s.when = QString::fromUtf8(when);
    s.title = QString::fromUtf8(title);
    s.line = QString::fromUtf8(line);
    s.state = std::move(state);
    s.help = QString::fromUtf8(help);
    s.pressing = pressing;
    return s;
}

// The newer entry comes first, 26 hours back and then four days. The last field is optional, and
// the two entries cover both forms: one carries an id, the other none.
std::vector<PastEntry> danasPast() {
    return {{QStringLiteral("then:deck"), now() - 26 * 3600,
             QStringLiteral("You promised: the venue shortlist for the launch"), QStringLiteral("then:deck")},
            {QStringLiteral("activity:1"), now() - 4 * 86400,
             QStringLiteral("Sent Dana the first budget draft \u00B7 she asked for the print estimate"), std::nullopt}};
}

// The wording does not follow the clock. The running step starts 12 * 60 s before now and its help
// says "12 min", so the two have to be changed together, and day names such as "Tomorrow" stay as
// written.
std::vector<NextStep> danasSteps() {
    return {
        step("invite", "After you send", "Invite Dana to Thu, Jun 11 at 10:00", "Brenvix \u00B7 Google sends Dana the invitation",
             State::offer(QStringLiteral("Send invite"), PanelTouch::Case::inviteAfterSend, false),
             "Send the reply first: the invite can follow it, and Undo stops both."),
        step("promise", "Due today", "Send the new travel rates and the print estimate",
             "You \u00B7 on your list as a promise once it's sent", State::automatic(QStringLiteral("Automatic")),
             "What your reply promises.", true),
        step("agent:then:deck", "Tomorrow", "Venue shortlist for the launch", "Claude Code \u00B7 back here for you to send",
             State::running(now() - 12 * 60), "At work in launch for 12 min."),
        step("nudge", "Friday", "If Dana hasn't replied", "Brenvix watches the thread \u00B7 a nudge on your list Friday",
             State::automatic(QStringLiteral("Automatic")), "Your reply asks something."),
    };
}

// Failure appears twice because its touch is optional: "stop" carries the retry and "stuck"
// carries none. As with Dana's steps, times and texts are matched by hand: 75 * 60 s is the "1 h
// 15 min" in the help.
std::vector<NextStep> everyState() {
    const PanelTouch retry = PanelTouch::startStep(QStringLiteral("then:deck"), brx::CodingAgent::claudeCode);
    return {
        step("prep", "Thu 10:00", "Budget review", "Brenvix \u00B7 back on your list 15 minutes before it",
             State::offer(QStringLiteral("Add to prep"), PanelTouch::Case::inviteAfterSend, true), "Off your list until then."),
        step("run", "Today", "Venue shortlist", "Claude Code \u00B7 back here for you to send",
             State::running(now() - 75 * 60), "At work for 1 h 15 min."),
        step("ready", "Today", "Catering quotes", "Codex \u00B7 back here for you to send",
             State::done(QStringLiteral("Ready to send")), "Codex wrote it.", true),
        step("nudge", "Friday", "If Dana hasn't replied", "Brenvix watches the thread",
             State::automatic(QStringLiteral("Automatic")), "A nudge is on your list then."),
        step("start", "Today", "Print estimate", "Cursor \u00B7 back here for you to send",
             State::started(now() - 3 * 60), "Nothing since says how it's going."),
        step("stop", "Overdue", "Travel rates sheet", "Claude Code \u00B7 back here for you to send",
             State::failed(QStringLiteral("Stopped"), retry), "Its last turn ended with failing tests.", true),
        step("stuck", "Overdue", "Press kit", "Grok Bot \u00B7 back here for you to send",
             State::failed(QStringLiteral("Stopped"), std::nullopt), "Its last turn ended with failing tests."),
    };
}

// The cases below fill this by position, so the field order matters: {past, steps, false, true,
// true} means no glass, tight and open. A bool put in between the others would shift the values
// after it without a compile error.
struct Setup {
    std::vector<PastEntry> past;
    std::vector<NextStep> steps;
    bool glass = false;
    // The fit the panel measured: a tray that does not fit, unfolded or not.
    bool tight = false;
    // Read together with tight: tight and open gives the "open" picture, tight and not open gives
    // the "line" picture.
    bool open = false;
};

// Builds from the bottom up, because the body refers to the model and the view to the body. The
// returned pointer is borrowed; the holder keeps the view.
brx::ThenTrayView* tray(QObject& owner, const Setup& setup) {
    auto* holder = new GalleryTrayHolder(&owner);
    holder->model.reset(newStillModel());
    Loop card = galleryMailReply(QStringLiteral("then:reply"), now() - 2 * 3600);
    coreState(*holder->model).setLoops({card});
    holder->body = std::make_unique<brx::windows::ItemBody>(*holder->model);
    brx::windows::ItemBody& body = *holder->body;
    body.setGlassSea(setup.glass);
    body.setLoopId(card.id);
    brx::windows::ThenFit fit;
    fit.pane = 600;
    // Out of a pane of 600, tight content leaves 40 for the tray and loose content leaves 400. The
    // numbers are set here because no panel is laid out to measure them.
    fit.content = setup.tight ? 560 : 200;
    fit.open = setup.open;
    body.setThenFit(fit);
    brx::list::ThenSources sources;
    // Both sources hold their own copies of the rows, since they move into the view and are used
    // beyond this call, where the setup reference could not be relied on. They ignore the model
    // and card they are given and return the same rows each time.
    sources.steps = [steps = setup.steps](const brx::AppModel&, const Loop&) { return steps; };
    sources.past = [past = setup.past](const brx::AppModel&, const Loop&, bool) { return past; };
    holder->view = std::make_unique<brx::ThenTrayView>(body, nullptr, std::move(sources));
    return holder->view.get();
}

// The Setup is captured by value, so each call starts from the same rows. Their times were fixed
// when the case list was built, whereas the card's time is taken when the callback runs; the two
// agree as long as the shared clock has not moved in between.
ComponentCase trayCase(const char* state, Setup setup, QSize size) {
    return {QStringLiteral("ThenTray"), QString::fromLatin1(state), {},
            [setup](QObject& owner) {
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(tray(owner, setup))}};
            },
            size, galleryThenAreaQml()};
}

// The whole panel for Dana's reply, with her earlier promise under it.
brx::ItemPanelModel* panelWithPast(QObject& owner) {
    auto* model = newStillModel();
    Loop card = galleryMailReply(QStringLiteral("then:reply"), now() - 2 * 3600);
    card.message = QStringLiteral("Could you send the travel rates and the print estimate before Friday?");
    card.draft = QStringLiteral("Hi Dana,\n\nI'll send both by Thursday.\n\nSam");
    Loop promise = galleryMailReply(QStringLiteral("then:promise"), now() - 3 * 86400);
    // The promise starts out as a mail reply card, so its kind and title are overwritten to make
    // it a second, different open card.
    promise.kind = Loop::Kind::promise;
    promise.title = QStringLiteral("Send Dana the venue shortlist");
    coreState(*model).setLoops({card, promise});
    // The list and the panel are given the same card id, so the list's shown item and the panel's
    // item agree.
    listState(*model).setShownLoopID(card.id);
    auto* made = new brx::ItemPanelModel(*model, &owner);
    model->setParent(made);
    made->setLoopId(card.id);
    return made;
}

const GalleryCases thenTrayCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(trayCase("open", {danasPast(), danasSteps(), false, true, true}, QSize()));
    cases.push_back(trayCase("line", {danasPast(), [] {
                                          // Dana's steps hold one running step, so a second is
                                          // added, begun ten minutes ago (600 s), to give the
                                          // folded line two at work. The change is made to a copy,
                                          // and the "open" case keeps its four steps.
                                          std::vector<NextStep> steps = danasSteps();
                                          steps.push_back(step("prep", "Thu 10:00", "Budget review", "", State::running(now() - 600), ""));
                                          return steps;
                                      }(),
                                      false, true, false},
                             QSize()));
    cases.push_back(trayCase("states", {{}, everyState(), true, false, false}, QSize()));
    // Built by hand and not through trayCase, because its view model is a whole panel, passed
    // under the key "panel" to a snippet of its own.
    cases.push_back({QStringLiteral("ThenTray"), QStringLiteral("in-panel"), {},
                     [](QObject& owner) {
                         return QVariantMap{{QStringLiteral("panel"), QVariant::fromValue(panelWithPast(owner))}};
                     },
                     QSize(), galleryQml(R"(Item {
    id: root
    width: 680
    height: 560
    property var panel
    ItemPanel { anchors.fill: parent; panel: root.panel }
})")});
    return cases;
}};

} // namespace thentraygallery
