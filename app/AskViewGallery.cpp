// The gallery's pictures of the ask palette: an empty field with the day's
// line and the lines to try, the rewrites offered for the focused reply's
// draft, "ann" typed with Ann leading the rows, and "What's next?" answered
// with the day's rows.

#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "capture/AskView.h"
#include "context/ContextIndexState.h"
#include "context/ContextStore.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace askviewgallery {

using brx::Loop;

// A Tuesday at 11 in the morning, wherever the gallery runs.
brx::Timestamp askNow() {
    // No time zone is given, so Qt reads this as local time. The clock shows 11:00 everywhere,
    // while the seconds since the epoch differ from zone to zone.
    const QDateTime morning(QDate(2026, 6, 9), QTime(11, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

// Keeps the model and the palette of one picture, the palette first to go.
class AskHolder final : public QObject {
  public:
    using QObject::QObject;
    // The palette was built over a reference to the model, so it must be gone before the model is.
    // The explicit resets keep that order even if the members below are rearranged.
    ~AskHolder() override {
        ask.reset();
        model.reset();
    }
    std::unique_ptr<brx::AppModel> model;
    std::unique_ptr<brx::capture::AskViewModel> ask;
};

// Starts from the gallery's common mail reply and overwrites who, what and rank. The age is in
// hours before askNow, turned into seconds by the factor 3600.
Loop reply(const char* id, const char* who, const char* email, const char* title, double hoursAgo) {
    Loop card = galleryMailReply(QString::fromLatin1(id), askNow() - hoursAgo * 3600);
    card.counterpart = QString::fromUtf8(who);
    card.counterpartEmail = QString::fromLatin1(email);
    card.title = QString::fromUtf8(title);
    // Newer cards rank higher: 2 hours gives 0.9 - 0.02 = 0.88, and 30 hours gives 0.60. Up to 90
    // hours the rank stays at zero or above.
    card.rank = 0.9 - hoursAgo / 100;
    return card;
}

// Newest first. Dana's card has to stay in front, as the focused-draft picture takes the first
// loop, and Ann Lee's five cards are there for the "ann" picture to find.
std::vector<Loop> inbox() {
    return {
        reply("ask:1", "Dana Whitfield", "dana@acme.com", "Budget for the spring launch", 2),
        reply("ask:2", "Ann Lee", "ann@northwind.example", "Contract renewal terms", 3),
        reply("ask:3", "Ann Lee", "ann@northwind.example", "Can you review the Q3 deck?", 5),
        reply("ask:4", "Ann Lee", "ann@northwind.example", "Pricing for the team plan", 7),
        reply("ask:5", "Ann Lee", "ann@northwind.example", "Intro to our new CFO", 20),
        reply("ask:6", "Ann Lee", "ann@northwind.example", "Offsite dates in July", 26),
        reply("ask:7", "Marco Ruiz", "marco@field.example", "Photos from the site visit", 30),
    };
}

// The palette over the inbox, `query` typed, connected to GitHub so that no
// setup rows crowd the pictures.
QVariantMap palette(QObject& owner, const char* query, const std::function<void(brx::AppModel&)>& change = {}) {
    // The holder is a child of `owner`, so the model and palette live as long as the picture's
    // owner and are then destroyed together.
    auto* holder = new AskHolder(&owner);
    holder->model = std::make_unique<brx::AppModel>();
    brx::AppModel& model = *holder->model;
    const brx::Timestamp now = askNow();
    coreState(model).exactNow = now;
    coreState(model).setShownNow(now);
    coreState(model).setLoops(inbox());
    // Uses the same moment as the model's clock, so the plan counts as started on the picture's
    // own day and not on the day the gallery runs.
    dayState(model).setPlanStartedDay(brx::Calendar::current().dayNumber(now));
    sourcesState(model).setSecrets({{QStringLiteral("github_token"), QStringLiteral("gallery")}});
    coreState(model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    // Runs after the common set-up, so a picture can replace its loops or secrets, and before the
    // palette is made, so the palette is built over the finished model.
    if (change) change(model);
    holder->ask = std::make_unique<brx::capture::AskViewModel>(model);
    holder->ask->setQuery(QString::fromUtf8(query));
    // Settling comes after the query is set, so the rows it settles are those for the typed text.
    holder->ask->rows()->settle();
    // Only a plain pointer is handed out; the holder keeps ownership.
    return {{QStringLiteral("ask"), QVariant::fromValue(holder->ask.get())}};
}

// The view's own content sets the height, while the pictures are a fixed 432 by 640, so a long
// list of rows may need a larger size there.
const char* kAskQml = R"(Item {
    id: root
    property var ask
    width: 400
    height: view.implicitHeight
    AskView { id: view; width: parent.width; ask: root.ask }
})";

ComponentCase askCase(const char* state, std::function<QVariantMap(QObject&)> fixture) {
    return {QStringLiteral("AskView"), QString::fromLatin1(state), {}, std::move(fixture), QSize(432, 640),
            galleryQml(kAskQml)};
}

// `ref` is a small JSON text whose fields depend on the source: account and thread for mail, a
// link for an event, a channel for Slack, a record for a meeting.
brx::ContextHit foundHit(brx::ContextItem::Source source, const char* key, const char* title, const char* ref,
                         double hoursAgo, brx::TextList people = {}) {
    brx::ContextHit hit;
    hit.key = QString::fromLatin1(key);
    hit.source = source;
    hit.at = askNow() - hoursAgo * 3600;
    hit.title = QString::fromUtf8(title);
    hit.ref = QString::fromLatin1(ref);
    hit.people = std::move(people);
    return hit;
}

// What the context index answered for "budget": a thread, an event, a Slack
// conversation and a recorded meeting.
void budgetAnswered(brx::AppModel& model) {
    using Source = brx::ContextItem::Source;
    auto store = std::make_shared<brx::ContextStore>(std::nullopt, brx::ContextStore::kSaveDelay, brx::Clock::system());
    auto index = std::make_shared<brx::ContextIndexState>(store);
    index->gateOverride = true;
    // The answer is put into the index by hand. The word "budget" appears as askAsked, as the
    // query set below and as the text typed in the contextRows picture, and all three have to
    // match.
    index->running = true;
    index->askAsked = QStringLiteral("budget");
    // One hit for each of four sources, from 30 to 120 hours old. The Slack one has an empty title
    // on purpose of the fixture's data, so the row has only its people and reference to go by.
    index->setAskHits({
        foundHit(Source::gmail, "gmail:me@acme.com:t1", "Q3 budget numbers",
                 R"({"account":"me@acme.com","thread":"t1"})", 30, {QStringLiteral("Dana Whitfield")}),
        foundHit(Source::calendar, "cal:me@acme.com:e1", "Budget review",
                 R"({"link":"https://calendar.google.com/event?eid=e1"})", 50,
                 {QStringLiteral("Dana Whitfield"), QStringLiteral("Marco Ruiz"), QStringLiteral("Ann Lee")}),
        foundHit(Source::slack, "slack:T1:C1:1.0", "", R"({"channel":"C1"})", 80, {QStringLiteral("Priya Shah")}),
        foundHit(Source::meeting, "meeting:r1", "Budget planning call", R"({"record":"r1"})", 120,
                 {QStringLiteral("Ann Lee")}),
    });
    index->setAskQuery(QStringLiteral("budget"));
    agentsState(model).contextIndex = index;
}

const GalleryCases askViewCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(askCase("empty", [](QObject& owner) {
        return palette(owner, "", [](brx::AppModel& model) {
            // Two closed earlier today, for the day's line.
            std::vector<Loop> loops = coreState(model).loops();
            // Both cards came in four hours before 11:00 and were closed at 10:00, so they fall on
            // the picture's day. They are added to a copy of the inbox, which makes nine loops
            // when it is set again.
            for (const char* id : {"ask:done1", "ask:done2"}) {
                Loop done = reply(id, "Priya Shah", "priya@field.example", "Thanks for the notes", 4);
                done.status = Loop::Status::done;
                done.closedAt = askNow() - 3600;
                done.resolution = QStringLiteral("Sent");
                loops.push_back(done);
            }
            coreState(model).setLoops(loops);
        });
    }));
    cases.push_back(askCase("focused-draft", [](QObject& owner) {
        return palette(owner, "", [](brx::AppModel& model) {
            std::vector<Loop> loops = coreState(model).loops();
            // The first loop is Dana's budget mail. It gets a draft here and the focus below, and
            // both must be on the same card for the rewrites to have a text to work on.
            loops.front().draft = QStringLiteral("Hi Dana, the budget works for us. Can we confirm by Friday?");
            coreState(model).setLoops(loops);
            coreState(model).setFocusedLoopID(loops.front().id);
            // A drafter, for the ready rewrites.
            sourcesState(model).setSecrets(
                {{QStringLiteral("github_token"), QStringLiteral("gallery")},
                 {QString(brx::Keychain::openaiApiKey), QStringLiteral("gallery")}});
            // The agreement is dated at the picture's moment, so it fits the model's clock.
            coreState(model).mutatePrefs([](brx::Preferences& p) { p.dataSharingAgreedAt = askNow(); });
        });
    }));
    cases.push_back(askCase("ann-leading-person", [](QObject& owner) { return palette(owner, "ann"); }));
    cases.push_back(askCase("whats-next", [](QObject& owner) { return palette(owner, "What's next?"); }));
    // These letters occur in no name or title of the inbox, which leaves the palette without a
    // match.
    cases.push_back(askCase("nothing-matches", [](QObject& owner) { return palette(owner, "zzqx"); }));
    // Listed under "Palette" rather than "AskView", so it can't go through askCase; the size and
    // QML are repeated to match the other pictures.
    cases.push_back({QStringLiteral("Palette"), QStringLiteral("contextRows"), {},
                     [](QObject& owner) { return palette(owner, "budget", budgetAnswered); }, QSize(432, 640),
                     galleryQml(kAskQml)});
    return cases;
}};

} // namespace askviewgallery
