// The gallery's pictures of the Email and Agents homes: Email before Gmail
// is set up (the pointer with its sample rows), Email with a long list split
// into what matters today and what can wait, and Agents with two agents at
// work; then the Heads-up home off (its introduction) and on, with Gmail
// quieted by closes offering "Bring back".

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/AgentWork.h"
#include "state/Preferences.h"
#include "windows/pages/CardsPage.h"
#include "windows/pages/HeadsUpPage.h"

#include <QDateTime>
#include <vector>

namespace cardspagesgallery {

// Each picture here is built by a fixture that takes an owner object, makes a model held at one
// pretend morning, and fills it with mail or working agents. The fixture then wraps the model in a
// page view and returns that view under the key "page", which the QML roots near the end declare
// as a property. The case list ties fixture, QML and size together. It stores the fixtures as
// functions, so listing the cases builds no model. Row ages are counted back from the same pretend
// moment, so they don't depend on the day the gallery runs.
brx::Timestamp cardsNow() {
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

// Both the exact time and the shown time are set to the pretend morning, so ages worked out from
// either agree with the rows' own dates.
brx::AppModel* cardsModel(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = cardsNow();
    coreState(*model).setShownNow(cardsNow());
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    return model;
}

// The number n gives both the id and the rank, so it must differ between the mails of one model. A
// higher n ranks lower: 1 gives "gmail:1" at 0.89, 11 gives "gmail:11" at 0.79.
brx::Loop mail(int n, const char* from, const char* title, double minutesAgo, bool askedTwice) {
    brx::Loop l;
    l.id = QStringLiteral("gmail:%1").arg(n);
    l.kind = brx::Loop::Kind::reply;
    l.source = brx::Loop::Source::gmail;
    // The text is read as UTF-8 because sample names hold letters beyond ASCII, such as the one in
    // "Tomás".
    l.counterpart = QString::fromUtf8(from);
    l.title = QString::fromUtf8(title);
    l.rank = 0.9 - n * 0.01;
    // Minutes become seconds here: 40 minutes is 2400 seconds, which puts the mail at 9:20.
    l.receivedAt = cardsNow() - minutesAgo * 60;
    if (askedTwice)
        l.timesAsked = 2;
    return l;
}

QVariantMap pageOf(QObject& owner, brx::AppModel* model, brx::ProductHome home) {
    return {{QStringLiteral("page"), QVariant::fromValue(new brx::windows::CardsPageView(*model, home, &owner))}};
}

QVariantMap pointer(QObject& owner) { return pageOf(owner, cardsModel(owner), brx::ProductHome::inbox); }

// Only the first two rows are marked as asked twice. The ages run from 40 minutes to 900, so the
// last two rows fall on the evening before: 620 minutes back from 10:00 is 23:40.
QVariantMap split(QObject& owner) {
    brx::AppModel* model = cardsModel(owner);
    const struct {
        const char* from;
        const char* title;
        double ago;
        bool twice;
    } rows[] = {
        {"Ines Calloway", "Can you confirm the pilot start date?", 40, true},
        {"Arlo Finch", "Are we still shipping Thursday?", 65, true},
        {"Odile Brandt", "Budget sign-off for Q3", 90, false},
        {"Ravi Menon", "Intro to the Lisbon team", 130, false},
        {"Mae Okafor", "Slides for Friday's review", 200, false},
        {"Tomás Reyes", "Contract redlines, second pass", 260, false},
        {"Hana Sato", "Lunch next week?", 320, false},
        {"Lev Petrov", "Can you share the survey results?", 400, false},
        {"Nora Quinn", "Offsite dates", 500, false},
        {"Sami Laine", "Quick question about the API keys", 620, false},
        {"Yara Haddad", "Newsletter draft", 900, false},
    };
    int n = 0;
    // The count rises before each call, so the first row is number 1 and the ranks follow the
    // order of the table.
    for (const auto& row : rows)
        addLoop(*model, mail(++n, row.from, row.title, row.ago, row.twice));
    return pageOf(owner, model, brx::ProductHome::inbox);
}

QVariantMap working(QObject& owner) {
    brx::AppModel* model = cardsModel(owner);
    // Only Claude Code is listed as heard from, although Cursor is also given work below.
    coreState(*model).mutatePrefs(
        [](brx::Preferences& p) { p.agentsHeardFrom = {QStringLiteral("claudeCode")}; });
    brx::AgentWork claude;
    claude.source = brx::Loop::Source::claudeCode;
    claude.project = QStringLiteral("api");
    // Work under way for 25 minutes began at 9:35, and the last sign of it came ten seconds ago.
    claude.since = cardsNow() - 25 * 60;
    claude.heardAt = cardsNow() - 10;
    brx::AgentWork cursor;
    cursor.source = brx::Loop::Source::cursor;
    cursor.project = QStringLiteral("web");
    cursor.since = cardsNow() - 72 * 60;
    cursor.heardAt = cardsNow() - 20;
    coreState(*model).setAgentsWorking({{QStringLiteral("s1"), claude}, {QStringLiteral("s2"), cursor}});
    return pageOf(owner, model, brx::ProductHome::agents);
}

// Both Heads-up pictures share the same three rows and the same closes; only the showWhereYouAre
// preference differs between them.
QVariantMap headsUp(QObject& owner, bool on) {
    brx::AppModel* model = cardsModel(owner);
    coreState(*model).mutatePrefs([on](brx::Preferences& p) {
        p.showWhereYouAre = on;
        p.headsUpWhen = brx::HeadsUpWhen::newOrDue;
    });
    addLoop(*model, mail(1, "Ines Calloway", "Can you confirm the pilot start date?", 40, false));
    addLoop(*model, mail(2, "Arlo Finch", "Are we still shipping Thursday?", 65, false));
    // The mail builder is reused for the Slack row, then its id and source are replaced. The rank
    // stays at 0.87, below the two mails.
    brx::Loop slack = mail(3, "Hana Sato", "Lunch next week?", 90, false);
    slack.id = QStringLiteral("slack:1");
    slack.source = brx::Loop::Source::slack;
    addLoop(*model, slack);
    auto* view = new brx::windows::HeadsUpPageView(*model, &owner);
    // Gmail was closed five times in a row.
    view->loadIgnored = [] { return brx::windows::IgnoredInARow{{brx::Loop::Source::gmail, 5}}; };
    // Saving is replaced by a function that does nothing, so the made-up closes are not written
    // anywhere through it.
    view->saveIgnored = [](const brx::windows::IgnoredInARow&) {};
    // The reload has to follow the two replacements, so that the page reads the five closes given
    // here.
    view->reload();
    return {{QStringLiteral("page"), QVariant::fromValue(view)}};
}

// The root is 32 smaller each way than the size its cases ask for: 720 by 640 here against 752 by
// 672 in the list. Change the two together.
const char* kHereQml = R"(Item {
    id: root
    property var page
    width: 720
    height: 640
    HeadsUpPage { anchors.fill: parent; page: root.page }
})";

const char* kPageQml = R"(Item {
    id: root
    property var page
    width: 720
    height: 520
    CardsPage { anchors.fill: parent; page: root.page }
})";

const GalleryCases kCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("InboxPage"), QStringLiteral("pointer"), {}, pointer, QSize(752, 552), galleryQml(kPageQml),
         QStringLiteral("the sample rows are drawn faded on purpose")},
        {QStringLiteral("InboxPage"), QStringLiteral("split"), {}, split, QSize(752, 552), galleryQml(kPageQml)},
        {QStringLiteral("AgentsPage"), QStringLiteral("working"), {}, working, QSize(752, 552), galleryQml(kPageQml)},
        {QStringLiteral("HerePage"), QStringLiteral("intro"), {}, [](QObject& o) { return headsUp(o, false); },
         QSize(752, 672), galleryQml(kHereQml), QStringLiteral("the example is drawn faded on purpose")},
        {QStringLiteral("HerePage"), QStringLiteral("sheet-bring-back"), {}, [](QObject& o) { return headsUp(o, true); },
         QSize(752, 672), galleryQml(kHereQml), QStringLiteral("the circles of the rows not chosen are faint on purpose")},
    };
}};

} // namespace cardspagesgallery
