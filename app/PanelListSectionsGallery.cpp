// The gallery's pictures of the panel's list: what the user waits on with
// six items and with seven (six and a button for the rest), a run of five
// cards with the focused one in the middle, the head row with its bulk
// actions after hours, the promise groups, a list folded at seven, the
// team-inbox section opened, the note after an update and the updated
// policy's notice in its place above the cards, and the empty list's states:
// nothing connected, the first read of the inbox, the end of the day and a
// calm day, and the states on their glass card in the glass look.

#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/PromiseLens.h"
#include "panel/PanelListSections.h"
#include "panel/PanelViewState.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace panellistsectionsgallery {

using brx::Loop;

// A Wednesday at `hour`, wherever the gallery runs.
brx::Timestamp at(int hour) {
    const QDateTime moment(QDate(2026, 6, 10), QTime(hour, 0));
    return brx::Timestamp::fromUnixSeconds(double(moment.toSecsSinceEpoch()));
}

// Keeps the model, the panel's state and the list, and lets them go list
// first.
class Holder final : public QObject {
  public:
    using QObject::QObject;
    ~Holder() override {
        sections.reset();
        state.reset();
        model.reset();
    }
    std::unique_ptr<brx::AppModel> model;
    std::unique_ptr<brx::PanelViewState> state;
    std::unique_ptr<brx::PanelListSectionsModel> sections;
};

const char* const kPeople[] = {"Ana Lima",     "Ben Ortiz",  "Chloe Park", "Dev Rao",
                               "Erin Walsh",  "Farid Haddad", "Gia Moretti", "Hana Sato"};
const char* const kAsks[] = {"Signed copy of the vendor agreement", "Numbers for the Q3 forecast",
                             "Feedback on the onboarding flow",     "Dates for the offsite",
                             "Review of the pricing page",          "The updated floor plan",
                             "Answer on the travel budget",         "Slides for Thursday"};

Loop followUp(int i) {
    Loop l = galleryMailReply(QStringLiteral("sections:wait:%1").arg(i), at(10) - (i + 2) * 86400.0);
    l.kind = Loop::Kind::followUp;
    l.counterpart = QString::fromUtf8(kPeople[i % 8]);
    l.counterpartEmail = l.counterpart.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@northwind.example");
    l.title = QString::fromUtf8(kAsks[i % 8]);
    return l;
}

Loop teamReply(int i) {
    Loop l = galleryMailReply(QStringLiteral("sections:team:%1").arg(i), at(10) - (i + 1) * 5400.0);
    l.counterpart = QString::fromUtf8(kPeople[(i + 5) % 8]);
    l.title = QString::fromUtf8(kAsks[(i + 2) % 8]);
    l.gmail->teamInbox = QStringLiteral("support@northwind.example");
    return l;
}

Loop reply(int i) {
    Loop l = galleryMailReply(QStringLiteral("sections:reply:%1").arg(i), at(10) - (i + 1) * 3600.0);
    l.counterpart = QString::fromUtf8(kPeople[(i + 3) % 8]);
    l.title = QString::fromUtf8(kAsks[(i + 5) % 8]);
    return l;
}

// A reply sent in the afternoon, `i` hours after three.
Loop answered(int i) {
    Loop l = reply(i);
    l.status = Loop::Status::done;
    l.closedAt = at(15 + i);
    l.resolution = QStringLiteral("Replied");
    // The gallery's list is the sample one.
    l.isDemo = true;
    return l;
}

struct Setup {
    int hour = 10;
    bool demo = true;
    bool reading = false;
    std::vector<Loop> needsYou = {};
    std::vector<Loop> waiting = {};
    std::optional<QString> focused = std::nullopt;
    std::vector<Loop> teamInbox = {};
    bool teamOpen = false;
    // The promise view: what the user owes, then what was handed off.
    bool groups = false;
    bool twoPanes = false;
    // The tray's compact list, in one-line rows.
    bool compact = false;
    // The version the app was just updated to.
    std::optional<QString> justUpdatedTo = std::nullopt;
    // The data-sharing agreement's version, for an agreement at an earlier
    // one (whose notice is then due).
    std::optional<qint64> agreedAt = std::nullopt;
    // Days back from today on which the list ended clear.
    std::vector<int> clearDaysBack = {};
    // The glass look, over its sky and sea.
    bool glass = false;
    // A meeting in ten minutes, shown as the list's strip, or in the classic
    // look as its card.
    bool meetingSoon = false;
    bool classic = false;
    // Cards closed today, which give the day a review.
    std::vector<Loop> closed = {};
};

QVariantMap make(QObject& owner, const Setup& s) {
    auto* holder = new Holder(&owner);
    holder->model = std::make_unique<brx::AppModel>();
    brx::AppModel& model = *holder->model;
    coreState(model).exactNow = at(s.hour);
    coreState(model).setShownNow(at(s.hour));
    brx::Preferences prefs = coreState(model).prefs();
    prefs.demoMode = s.demo;
    prefs.glassSea = s.glass;
    prefs.classicLook = s.classic;
    if (s.agreedAt) {
        prefs.dataSharingAgreedAt = at(s.hour) - 30 * 86400.0;
        prefs.dataSharingVersion = s.agreedAt;
    }
    coreState(model).setPrefs(prefs);
    listState(model).setJustUpdatedTo(s.justUpdatedTo);
    std::vector<qint64> clearDays;
    for (const int back : s.clearDaysBack)
        clearDays.push_back(brx::Calendar::current().dayNumber(at(s.hour)) - back);
    dayState(model).setBrenvixDays(clearDays);
    if (s.reading) {
        brx::GoogleAccount account;
        account.email = QStringLiteral("sam@northwind.example");
        sourcesState(model).setGoogleAccounts({account});
        sourcesState(model).setReadingFirstInbox(true);
    }
    if (s.meetingSoon) {
        brx::Meeting sync;
        sync.id = QStringLiteral("sections:meeting");
        sync.title = QStringLiteral("Design review");
        sync.start = at(s.hour) + 600;
        sync.end = sync.start + 1800;
        sync.attendees = {{QStringLiteral("Ana Lima"), QStringLiteral("ana@northwind.example"), std::nullopt, false}};
        coreState(model).setMeetings({sync});
    }
    std::vector<Loop> loops = s.needsYou;
    loops.insert(loops.end(), s.waiting.begin(), s.waiting.end());
    loops.insert(loops.end(), s.teamInbox.begin(), s.teamInbox.end());
    loops.insert(loops.end(), s.closed.begin(), s.closed.end());
    coreState(model).setLoops(loops);
    coreState(model).setFocusedLoopID(s.focused);
    listState(model).setTeamInboxOpen(s.teamOpen);

    holder->state = std::make_unique<brx::PanelViewState>();
    holder->state->twoPanes = s.twoPanes;
    holder->state->glassSea = s.glass;
    holder->sections = std::make_unique<brx::PanelListSectionsModel>(model, *holder->state);
    // As in the app, where the host hands in the settings window's opener.
    holder->sections->setOpenSettings([] {});
    brx::list::PanelListInputs inputs;
    inputs.needsYou = s.needsYou;
    inputs.followUps = s.waiting;
    inputs.waiting = s.waiting;
    inputs.teamInbox = s.teamInbox;
    inputs.menuGlass = s.compact;
    if (s.groups) {
        const std::size_t owe = s.needsYou.size() > 2 ? s.needsYou.size() - 2 : s.needsYou.size();
        inputs.groupsOn = true;
        inputs.groups = {{brx::PromiseLens::Direction::youOwe, {s.needsYou.begin(), s.needsYou.begin() + long(owe)}},
                         {brx::PromiseLens::Direction::handedOff, {s.needsYou.begin() + long(owe), s.needsYou.end()}}};
    }
    holder->sections->setInputs(inputs);
    return {{QStringLiteral("sections"), QVariant::fromValue(holder->sections.get())}};
}

const char* kListQml = R"(Item {
    id: root
    property var sections
    width: 420
    height: list.implicitHeight + 24
    PanelListSections {
        id: list
        x: 12; y: 12
        width: 368
        sections: root.sections
    }
})";

// The same over the glass look's sky of 10 in the morning, with the sea
// below the list.
const char* kGlassListQml = R"(Item {
    id: root
    Environment.glassSea: true
    property var sections
    width: 420
    height: list.implicitHeight + 96
    GlassSeaScene { anchors.fill: parent; now: new Date(2026, 5, 10, 10, 0) }
    PanelListSections {
        id: list
        x: 12; y: 12
        width: 368
        sections: root.sections
    }
})";

ComponentCase listCase(const char* view, const char* state, int height, Setup setup) {
    const char* qml = setup.glass ? kGlassListQml : kListQml;
    return {QString::fromLatin1(view), QString::fromLatin1(state), {},
            [setup = std::move(setup)](QObject& owner) { return make(owner, setup); }, QSize(420, height),
            galleryQml(qml)};
}

std::vector<Loop> replies(int n) {
    std::vector<Loop> out;
    for (int i = 0; i < n; ++i)
        out.push_back(reply(i));
    return out;
}

std::vector<Loop> waits(int n) {
    std::vector<Loop> out;
    for (int i = 0; i < n; ++i)
        out.push_back(followUp(i));
    return out;
}

const GalleryCases panelListSectionsCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(listCase("PanelListSections", "waiting-6", 760, {.needsYou = replies(1), .waiting = waits(6)}));
    cases.push_back(listCase("PanelListSections", "waiting-7", 800, {.needsYou = replies(1), .waiting = waits(7)}));
    std::vector<Loop> five = replies(5);
    cases.push_back(listCase("CardStacks", "focused", 640,
                             {.needsYou = five, .focused = five[2].id}));
    cases.push_back(listCase("PanelListHead", "bulk-actions", 420, {.hour = 19, .needsYou = replies(3)}));
    cases.push_back(listCase("PanelListSections", "promise-groups", 620, {.needsYou = replies(5), .groups = true}));
    cases.push_back(listCase("PanelListSections", "fold-7", 900, {.needsYou = replies(7)}));
    cases.push_back(listCase("PanelListSections", "fold-7-two-panes", 820, {.needsYou = replies(7), .twoPanes = true}));
    std::vector<Loop> three = replies(3);
    cases.push_back(listCase("PanelListSections", "compact", 200,
                             {.needsYou = three, .focused = three[1].id, .compact = true}));
    std::vector<Loop> team;
    for (int i = 0; i < 2; ++i)
        team.push_back(teamReply(i));
    cases.push_back(listCase("PanelListSections", "team-inbox", 520,
                             {.needsYou = replies(1), .teamInbox = team, .teamOpen = true}));
    cases.push_back(listCase("PanelListSections", "updated-note", 420,
                             {.needsYou = replies(2), .justUpdatedTo = QStringLiteral("2.14.0")}));
    cases.push_back(listCase("PanelListSections", "policy-notice", 620,
                             {.demo = false, .needsYou = replies(2), .justUpdatedTo = QStringLiteral("2.14.0"),
                              .agreedAt = 8}));
    cases.push_back(listCase("PanelListSections", "empty-setup", 220, {.demo = false}));
    cases.push_back(listCase("PanelListSections", "empty-reading", 160, {.reading = true}));
    cases.push_back(listCase("PanelListSections", "end-of-day", 200, {.hour = 19}));
    cases.push_back(listCase("PanelListSections", "end-of-day-your-day", 200,
                             {.hour = 19, .closed = {answered(0), answered(1)}}));
    cases.push_back(listCase("ClearCelebration", "lately", 220, {.hour = 19, .clearDaysBack = {1, 2, 3}}));
    cases.push_back(listCase("PanelListSections", "calm", 160, {}));
    cases.push_back(listCase("PanelListSections", "meeting-strip", 240, {.needsYou = replies(2), .meetingSoon = true}));
    cases.push_back(listCase("PanelListSections", "meeting-card-classic", 320,
                             {.needsYou = replies(2), .meetingSoon = true, .classic = true}));
    cases.push_back(listCase("StateCard", "setup", 330, {.demo = false, .glass = true}));
    cases.push_back(listCase("StateCard", "reading", 230, {.reading = true, .glass = true}));
    cases.push_back(listCase("StateCard", "calm", 230, {.glass = true}));
    return cases;
}};

} // namespace panellistsectionsgallery
