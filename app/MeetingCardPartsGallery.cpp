// The gallery's pictures of the parts under a recap card: the offer to post
// the recap on Slack too, the post being edited, the promises made in the
// meeting (one with a plan unfolded, one an agent works on, one repeating),
// a plan longer than its 12 lines ("Show more" under them) and the waits; and whole recap cards, one of a meeting that moved (the
// move is named on the meeting's own card, MeetingCard-related, and in the
// morning summary; its recap card reads as any other). Outside text carries
// markup that must show as text.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "card/MeetingCardParts.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/MeetingMove.h"
#include "model/records/SendReport.h"
#include "state/Preferences.h"
#include <optional>
#include <vector>

namespace meetingcardpartsgallery {

using brx::Loop;

// Pictures the parts under a recap card, and the whole card, over one made-up meeting called
// Launch sync. partsModel() fills a model with a recap and, depending on the state, its promises
// and waits; the case then makes a view on the recap's id and opens the editor or a plan through
// the view's own toggles. The ids hold the scene together: the recap, promise and wait ids all
// carry "ev-1", and the views and toggles look them up by the full text. Change an id in one place
// and the others must follow.
constexpr brx::Timestamp kPartsNow{800000000};

// Channel and place are unset for the offer, where no channel is chosen yet, and "C1" with
// "#launch" in the other states. The text mixes Slack marks, escaped angle brackets, a web link
// and a file link, so the picture shows how each is drawn.
Loop recapLoop(std::optional<QString> channel, std::optional<QString> place) {
    Loop l;
    l.id = QStringLiteral("recap:ev-1");
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::recap;
    l.status = Loop::Status::open;
    l.title = QStringLiteral("Send the recap of Launch sync");
    l.receivedAt = kPartsNow - 1800;
    brx::RecapRef ref;
    ref.meeting = QStringLiteral("Launch sync");
    ref.meetingEnd = kPartsNow - 1800;
    ref.to = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com")}};
    ref.account = QStringLiteral("me@example.com");
    ref.steps = 3;
    ref.slack = brx::RecapPost{QStringLiteral("Next steps from *Launch sync*:\n\u2022 Me: send the *deck* (by _Friday_)\n"
                                              "\u2022 Dana: &lt;b&gt;sign&lt;/b&gt; the contract in `legal/` "
                                              "([the draft](https://docs.example.com/contract), [a](file:///x))"),
                               std::move(channel), std::move(place)};
    l.recap = ref;
    return l;
}

// `planned` does two things: it turns the source from gmail to github and adds a plan. `started`
// sets the work time alone. The times run in order: the meeting ended 1800 seconds ago, the plan
// came 1200 ago and the work began 600 ago.
Loop promiseLoop(const char* id, const char* title, bool planned, bool started) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::promise;
    l.status = Loop::Status::open;
    l.title = QString::fromUtf8(title);
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    l.receivedAt = kPartsNow - 1800;
    brx::PromiseRef ref;
    ref.meeting = QStringLiteral("Launch sync");
    ref.meetingEnd = kPartsNow - 1800;
    l.promise = ref;
    // A code task: one the agent can take.
    if (planned)
        l.source = Loop::Source::github;
    if (planned)
        l.agentPlan = brx::AgentPlan{QStringLiteral("1. Read the launch doc\n2. Draft the <b>deck</b> outline\n3. Ask Dana for the numbers"),
                                     kPartsNow - 1200};
    if (started)
        l.workStartedAt = kPartsNow - 600;
    return l;
}

// `who` may be empty, but the address stays, so that wait has an address without a name. `due` may
// be null, and ref.due is then left unset; when given it is words such as "Friday", not a time.
Loop waitLoop(const char* id, const char* who, const char* title, const char* due) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::followUp;
    l.status = Loop::Status::open;
    l.title = QString::fromUtf8(title);
    l.counterpart = QString::fromUtf8(who);
    l.counterpartEmail = QStringLiteral("bo@acme.com");
    l.receivedAt = kPartsNow - 1800;
    brx::PromiseRef ref;
    ref.meeting = QStringLiteral("Launch sync");
    ref.meetingEnd = kPartsNow - 1800;
    if (due)
        ref.due = QString::fromUtf8(due);
    l.promise = ref;
    return l;
}

// Each state picks the loops in partsModel() and what partsCase() toggles. `waits` holds the
// promises too, so it is the fullest model and the one the whole recap cards use.
enum class PartsState { slackOffer, editing, promises, waits, longPlan };

// A plan of 16 steps: its first 12 lines show, then "Show more".
QString longPlan() {
    QStringList steps;
    // arg() replaces both %1 marks in one call: for i = 3 the line is "3. Step 3 of the
    // <b>export</b> fix".
    for (int i = 1; i <= 16; ++i)
        steps << QStringLiteral("%1. Step %1 of the <b>export</b> fix").arg(i);
    // Joining puts breaks between the steps and none at the end, so there are exactly 16 lines,
    // and 16 - 12 = 4 of them wait behind "Show more".
    return steps.join(u'\n');
}

// The recap is in each state. `slackOffer` and `editing` have it alone, `longPlan` adds one
// promise, `promises` two, and `waits` two promises and two waits, five loops in all.
brx::AppModel* partsModel(QObject& owner, PartsState state) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kPartsNow;
    coreState(*model).setShownNow(kPartsNow);
    // This flag and the preference set next speak of the same agent; choose another agent there
    // and this flag no longer matches it.
    agentsState(*model).grokBotLinkHandler = true;
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.codingAgent = QStringLiteral("grokBot"); });
    std::vector<Loop> loops;
    if (state == PartsState::slackOffer)
        loops.push_back(recapLoop(std::nullopt, std::nullopt));
    else
        loops.push_back(recapLoop(QStringLiteral("C1"), QStringLiteral("#launch")));
    if (state == PartsState::promises || state == PartsState::waits) {
        loops.push_back(promiseLoop("promise:ev-1:0", "Send the <b>deck</b> to Dana", true, false));
        loops.push_back(promiseLoop("promise:ev-1:1", "Fix the export bug", true, true));
    }
    if (state == PartsState::longPlan) {
        // The promise must be made with `planned` true: the next line writes through agentPlan,
        // which is empty without it, and that would be undefined behaviour.
        Loop fix = promiseLoop("promise:ev-1:0", "Fix the export bug", true, false);
        fix.agentPlan->steps = longPlan();
        loops.push_back(fix);
    }
    if (state == PartsState::waits) {
        loops.push_back(waitLoop("owed:ev-1:2", "Bo Berg", "Sign the contract", "Friday"));
        loops.push_back(waitLoop("owed:ev-1:3", "", "Share the <i>numbers</i>", nullptr));
    }
    // The list is built whole and handed over once, before a view exists on this model.
    coreState(*model).setLoops(std::move(loops));
    return model;
}

// The size adds 32 to the height, so 200 gives a picture 232 high. The width is made up alike: 436
// for the parts, 12 on each side and 32 more make 492.
ComponentCase partsCase(const char* name, PartsState state, int height) {
    return {QStringLiteral("MeetingCardParts"), QString::fromLatin1(name), {},
            [state](QObject& owner) {
                auto* parts = new brx::MeetingCardPartsView(*partsModel(owner, state), QStringLiteral("recap:ev-1"), &owner);
                if (state == PartsState::editing)
                    parts->toggleEditing();
                // Unfolds the first promise's plan. The id is in both of these models; `waits` has
                // it as well but leaves the plan folded.
                if (state == PartsState::promises || state == PartsState::longPlan)
                    parts->togglePlan(QStringLiteral("promise:ev-1:0"));
                return QVariantMap{{QStringLiteral("parts"), QVariant::fromValue(parts)}};
            },
            QSize(492, height + 32), galleryQml(R"(Rectangle {
    color: Theme.windowPaper
    width: 1; height: 1
    property alias parts: view.parts
    MeetingCardParts { id: view; x: 12; y: 12; width: 436 }
})")};
}

// The two cases differ in the move alone, so their pictures can be laid side by side to see
// whether a move changes the card.
ComponentCase recapCardCase(const char* name, bool moved) {
    return {QStringLiteral("LoopCard"), QString::fromLatin1(name), {},
            [moved](QObject& owner) {
                brx::AppModel* model = partsModel(owner, PartsState::waits);
                // The move is keyed by "ev-1", the recap's id without its "recap:" prefix, and is
                // set before the view is made.
                if (moved)
                    dayState(*model).setMeetingMoves(
                        {{QStringLiteral("ev-1"), brx::MeetingMove{kPartsNow - 9000, kPartsNow - 7200}}});
                auto* view = new brx::LoopCardView(*model, QStringLiteral("recap:ev-1"), &owner);
                // Focus is given twice, to the view here and to the item in the QML; keep the two
                // alike.
                view->setFocused(true);
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(view)}};
            },
            QSize(492, 752), galleryQml(R"(Rectangle {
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

const GalleryCases partsCases{[] {
    return std::vector<ComponentCase>{
        partsCase("slackOffer", PartsState::slackOffer, 200),
        partsCase("editing", PartsState::editing, 240),
        partsCase("promises", PartsState::promises, 420),
        partsCase("waits", PartsState::waits, 480),
        partsCase("longPlan", PartsState::longPlan, 520),
        recapCardCase("recap", false),
        recapCardCase("recapMoved", true),
    };
}};

} // namespace meetingcardpartsgallery
