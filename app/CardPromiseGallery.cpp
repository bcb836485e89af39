// The gallery's pictures of the rows of a meeting's recap (Send, Close this
// loop with a Slack post, and a recap whose account is not connected) and
// of a promise (a plain one to write to someone, one being written, a
// promise made in a meeting, a recurring update, a customer fix ready to
// review or still with its cloud agent, and an owed introduction before its
// ask, waiting for the answer and answered).

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/GoogleAccount.h"

#include <functional>
#include <vector>

namespace cardpromisegallery {

using brx::Loop;

// Makes the cards and picture cases for recap and promise rows. galleryRecap and galleryPromise
// turn a state's name into a Loop, promiseCardView puts that Loop into a new model and opens a
// focused view on it, and promiseRowCase wraps both in a function that runs when the picture is
// built. The view goes out under the key "card", the name of the property at the root of the QML.
// Card ages and the model's clock both hang on this one instant, so a change to it moves them
// together.
constexpr brx::Timestamp kPromiseGalleryNow{800000000};

// An open card that came in `ago` seconds before the gallery's now.
Loop openGalleryCard(QString id, Loop::Kind kind, Loop::Source source, double ago, QString title,
                     QString counterpart) {
    // Fields not set here keep the defaults of a new Loop; the callers add the draft, the recap,
    // the promise or the work.
    Loop l;
    l.id = std::move(id);
    l.kind = kind;
    l.source = source;
    l.status = Loop::Status::open;
    // Counted back in seconds: 1800 gives 799998200, half an hour before the gallery's now.
    l.receivedAt = kPromiseGalleryNow - ago;
    l.title = std::move(title);
    l.counterpart = std::move(counterpart);
    return l;
}

// The state changes two things, the sending account and the Slack post. "send" matches neither
// test, so it is the basic recap the other two differ from, and a misspelt state would quietly
// give that same card under another id.
Loop galleryRecap(const QString& state) {
    Loop l = openGalleryCard(QStringLiteral("recap:") + state, Loop::Kind::recap, Loop::Source::calendar, 1800,
                             QStringLiteral("Recap: Launch planning"), QStringLiteral("Launch planning"));
    l.draft = QStringLiteral("Thanks all. We agreed to ship on Friday.");
    brx::RecapRef recap;
    recap.meeting = QStringLiteral("Launch planning");
    recap.account = state == u"account-missing" ? QStringLiteral("old@acme.com") : QStringLiteral("me@acme.com");
    recap.to = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com")},
                {QStringLiteral("Bo Lee"), QStringLiteral("bo@acme.com")}};
    // Without this state the recap keeps its default for the post, and just the e-mail is left to
    // send.
    if (state == u"close-loop") {
        brx::RecapPost post;
        post.text = QStringLiteral("We ship on Friday.");
        post.channel = QStringLiteral("C1");
        post.place = QStringLiteral("#launch");
        recap.slack = post;
    }
    l.recap = recap;
    return l;
}

// Built by separate tests on the state, not by one choice among them. "plain" and "writing" match
// none and give the same card apart from the id; what sets "writing" apart is the drafting flag
// that promiseCardView gets.
Loop galleryPromise(const QString& state) {
    Loop l = openGalleryCard(QStringLiteral("promise:") + state, Loop::Kind::promise, Loop::Source::gmail, 7200,
                             QStringLiteral("Send the deck"), QStringLiteral("Dana Whitfield"));
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    brx::PromiseRef promise;
    if (state == u"meeting")
        promise.meeting = QStringLiteral("Launch planning");
    // An empty UpdateRef is enough here: its presence marks the card, and no field of it is filled
    // in.
    if (state == u"update")
        l.update = brx::UpdateRef{};
    // Holds for both "fix-review" and "fix-running", which share the title, the reporters and the
    // cloud run.
    if (state.startsWith(u"fix")) {
        l.title = QStringLiteral("Fix \"Export crashes on large files\"");
        promise.fixes = brx::CustomerReport::bug;
        // Two reporters with no details, so the card has a number of them but no names.
        promise.reporters = brx::FixReporterList{brx::FixReporter{}, brx::FixReporter{}};
        brx::CloudRun run;
        run.lane = brx::CloudLane::githubAction;
        run.agentName = QStringLiteral("Codex");
        run.startedAt = kPromiseGalleryNow - 3600;
        promise.cloudRun = run;
        // The pull request is the one difference between the two fixes. "fix-running" leaves it
        // unset and has the run alone.
        if (state == u"fix-review")
            promise.pullRequest = brx::PullRequestRef{QStringLiteral("acme/app"), 1482,
                                                      brx::Url(QStringLiteral("https://github.com/acme/app/pull/1482"))};
    }
    // The three introductions build on each other: "intro-ask" has no times, "intro-asked" has the
    // time of the ask, and "intro-answered" has that and the time of the answer.
    if (state.startsWith(u"intro")) {
        l.title = QStringLiteral("Make an intro to Tamsin Vale");
        brx::IntroAsk ask;
        ask.name = QStringLiteral("Tamsin Vale");
        ask.email = QStringLiteral("tamsin@vale.example");
        // Written as "not the first state" so that an answered introduction also has its ask,
        // three days (259200 seconds) before now.
        if (state != u"intro-ask")
            ask.askedAt = kPromiseGalleryNow - 3 * 86400;
        // One hour before now, and so 71 hours after the ask; the answer has to stay the later of
        // the two.
        if (state == u"intro-answered")
            ask.answeredAt = kPromiseGalleryNow - 3600;
        promise.introTo = ask;
    }
    // Set after all the tests, so every state has a promise, if only an empty one as in "plain"
    // and "update".
    l.promise = promise;
    return l;
}

// Fills the model first and makes the view last, so the view starts on a model that already has
// its clock, account, settings and card.
brx::LoopCardView* promiseCardView(QObject& owner, const Loop& loop, bool drafting) {
    auto* model = brx::newModel(&owner);
    // Both the exact and the shown time get the instant that the cards' ages are counted from.
    // With the real time in either, the ages would grow from one run to the next.
    coreState(*model).exactNow = kPromiseGalleryNow;
    coreState(*model).setShownNow(kPromiseGalleryNow);
    brx::GoogleAccount account;
    account.email = QStringLiteral("me@acme.com");
    sourcesState(*model).setGoogleAccounts({account});
    // The agreement and the session below are the same for every card of this gallery, so no two
    // rows differ because of them.
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.dataSharingAgreedAt = brx::Timestamp{1}; });
    sourcesState(*model).setSecrets({{QString(brx::Keychain::brenvixSession), QStringLiteral("gallery")}});
    coreState(*model).setLoops({loop});
    // Names the card by the id it has in the list set just above.
    if (drafting) listState(*model).setDraftingLoopIDs({loop.id});
    // The view gets an id and not the card, so the card must already be in the model's loops.
    auto* view = new brx::LoopCardView(*model, loop.id, &owner);
    view->setFocused(true);
    return view;
}

// Turns both texts into QStrings before the lambda copies them, so the case holds no pointer to
// the caller's text. The card is made inside the lambda, anew for each call.
ComponentCase promiseRowCase(const char* view, const char* state, std::function<Loop(const QString&)> make,
                             bool drafting, int height) {
    const QString s = QString::fromLatin1(state);
    // The view's name is a label here: LoopCardRecapRow and LoopCardPromiseRow both draw a
    // LoopCardActionRow, and the content of the card decides which row appears.
    return {QString::fromLatin1(view), s, {},
            [=](QObject& owner) {
                return QVariantMap{
                    {QStringLiteral("card"), QVariant::fromValue(promiseCardView(owner, make(s), drafting))}};
            },
            QSize(560, height), galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 1; height: 1
    property alias card: row.card
    LoopCardActionRow { id: row; width: 528 }
})")};
}

// A fix the service reports a Cursor cloud agent working on, with its run's
// page: the whole card, focused.
ComponentCase cloudRunCase() {
    return {QStringLiteral("LoopCard"), QStringLiteral("cloudRun"), {},
            [](QObject& owner) {
                Loop l = openGalleryCard(QStringLiteral("promise:cloudRun"), Loop::Kind::promise, Loop::Source::gmail,
                                         7200, QStringLiteral("Fix \"Export crashes on large files\""),
                                         QStringLiteral("Dana Whitfield"));
                l.counterpartEmail = QStringLiteral("dana@acme.com");
                brx::PromiseRef promise;
                promise.fixes = brx::CustomerReport::bug;
                l.promise = promise;
                // The run goes into the card's own work record, where the fixes of galleryPromise
                // carry theirs in the promise's cloudRun.
                brx::CardWork work;
                brx::CardWork::Run run;
                run.agent = QStringLiteral("cursor");
                run.state = brx::CardWork::State::running;
                // Both times lie 25 minutes (1500 seconds) before now.
                run.startedAt = kPromiseGalleryNow - 1500;
                run.since = kPromiseGalleryNow - 1500;
                run.link = QStringLiteral("https://cursor.com/agents?id=bc-5f0c1a2e");
                work.run = run;
                l.work = work;
                l.workFromServer = true;
                return QVariantMap{
                    {QStringLiteral("card"), QVariant::fromValue(promiseCardView(owner, l, false))}};
            },
            QSize(460, 150), galleryQml(R"(Item {
    id: root
    width: 1; height: 1
    property alias card: item.card
    LoopCard {
        id: item
        width: 436
        isFocused: true
        layout: "card"
    }
})")};
}

// Each state must be spelt as galleryRecap or galleryPromise compares it. The last number is the
// picture's height: 60 for a plain row, 90 for introductions and 120 for fixes.
const GalleryCases promiseCases{[] {
    return std::vector<ComponentCase>{
        promiseRowCase("LoopCardRecapRow", "send", galleryRecap, false, 60),
        promiseRowCase("LoopCardRecapRow", "close-loop", galleryRecap, false, 60),
        promiseRowCase("LoopCardRecapRow", "account-missing", galleryRecap, false, 60),
        promiseRowCase("LoopCardPromiseRow", "plain", galleryPromise, false, 60),
        promiseRowCase("LoopCardPromiseRow", "writing", galleryPromise, true, 60),
        promiseRowCase("LoopCardPromiseRow", "meeting", galleryPromise, false, 60),
        promiseRowCase("LoopCardPromiseRow", "update", galleryPromise, false, 60),
        promiseRowCase("LoopCardPromiseRow", "fix-review", galleryPromise, false, 120),
        promiseRowCase("LoopCardPromiseRow", "fix-running", galleryPromise, false, 120),
        promiseRowCase("LoopCardPromiseRow", "intro-ask", galleryPromise, false, 90),
        promiseRowCase("LoopCardPromiseRow", "intro-asked", galleryPromise, false, 90),
        promiseRowCase("LoopCardPromiseRow", "intro-answered", galleryPromise, false, 90),
        cloudRunCase(),
    };
}};

} // namespace cardpromisegallery
