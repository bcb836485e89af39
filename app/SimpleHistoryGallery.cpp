// The gallery's pictures of the simple look's history page (a log, an empty
// log, a search), the page of one entry (a reply sent, a command allowed),
// the page of a person and of a company, those pages in the simple window,
// and the window's line for a phone sync that fails or a clock that is off.

#include "app/GalleryDay.h"
#include "app/GalleryMailReply.h"
#include "app/GalleryStillClock.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"
#include "model/records/Person.h"
#include "model/records/SyncProblem.h"
#include "windows/HistoryEntry.h"
#include "windows/SimpleHistory.h"
#include "windows/SimpleList.h"
#include "windows/SimplePerson.h"
#include "windows/SimpleWindow.h"
#include <optional>
#include <vector>

namespace simplehistorygallery {

using brx::Activity;
using brx::Loop;

// Draws the history, entry, person and window pictures from one shared log, the four entries of
// aWeek. Each fixture fills a new model first, then makes the page's own model on top of it and
// returns that under the name the QML root declares as a property. The standalone pages take their
// time from GalleryStillClock, while the window takes ten o'clock of the gallery's day and shifts
// the log to match. Opening a page is model state too, so it is set before the page or window
// object is made.
const char* const kHostile = "<b>a</b><br>b<img src=http://127.0.0.1:9/x>";

// Outside text with a bold tag, a line break and an image on this machine's own address. Drawn as
// plain text, all the tags stay readable; read as rich text, the tags would vanish and the image
// would be requested.
QString hostile() { return QString::fromLatin1(kHostile); }

// Fills in what the entries share, a Gmail source and Dana as the counterpart; callers overwrite
// these where they do not fit. The age is taken off the still clock, so 1800 means half an hour
// ago on every run. Leaving text out means no text at all, which is not the same as an empty one.
Activity logged(const char* id, Activity::Kind kind, double agoSeconds, const QString& title,
                std::optional<QString> text = std::nullopt) {
    Activity a;
    a.id = QString::fromLatin1(id);
    a.kind = kind;
    a.source = brx::LoopSource::gmail;
    a.counterpart = QStringLiteral("Dana Whitfield");
    a.title = title;
    a.text = std::move(text);
    a.at = GalleryStillClock::shared().now() - agoSeconds;
    return a;
}

// A week of what was done: a reply sent, an item closed that can come back,
// a command allowed for a coding agent, a group of newsletters put away.
std::vector<Activity> aWeek() {
    // The mail came a day ago and the reply below is logged half an hour ago, so the card is older
    // than the entry that closed it.
    Loop budget = galleryMailReply(QStringLiteral("hist:budget"), GalleryStillClock::shared().now() - 86400);
    budget.message = QStringLiteral("Could you send the numbers for the spring launch by Friday? ") + hostile();
    budget.status = Loop::Status::done;
    Activity sent = logged("5A0C0D8E-1111-4000-8000-000000000001", Activity::Kind::replied, 1800,
                           QStringLiteral("Budget for the spring launch"),
                           QStringLiteral("Here they are, Dana. The totals are on the second tab. ") + hostile());
    // The card is attached only after its message and status are set, so the entry carries the
    // closed state.
    sent.card = budget;
    // Dereferences the card's mail reference, so galleryMailReply must have filled it.
    sent.gmail = *budget.gmail;
    // The title itself is the hostile text here and there is no body, which tests the title's
    // label alone.
    Activity done = logged("5A0C0D8E-1111-4000-8000-000000000002", Activity::Kind::markedDone, 7200, hostile());
    Loop lunch = galleryMailReply(QStringLiteral("hist:lunch"), GalleryStillClock::shared().now() - 2 * 86400);
    lunch.title = hostile();
    lunch.status = Loop::Status::done;
    // The closed card travels with the entry; it is what there is to bring back.
    done.card = lunch;
    Activity allowed = logged("5A0C0D8E-1111-4000-8000-000000000003", Activity::Kind::allowed, 86400,
                              QStringLiteral("Claude Code in brenvix"), QStringLiteral("Bash(npm test)"));
    // Replaces the Gmail source and Dana from logged, since this entry is about a coding agent.
    allowed.source = brx::LoopSource::claudeCode;
    allowed.counterpart = QStringLiteral("Claude Code");
    // The rule repeats the command given as the entry's text and adds the folder it holds for;
    // keep the two texts alike.
    allowed.allowedRule = Activity::AllowedRule{QStringLiteral("Bash(npm test)"), QStringLiteral("/home/sam/brenvix"),
                                                std::nullopt};
    Activity group = logged("5A0C0D8E-1111-4000-8000-000000000004", Activity::Kind::dismissed, 3 * 86400,
                            QStringLiteral("4 newsletters"));
    // The count and the 4 in the title are separate, so change them together.
    group.count = 4;
    // A group has no single counterpart, so the name that logged put in is cleared.
    group.counterpart = QString();
    // Newest first: ages of 1800, 7200, 86400 and 259200 seconds. entryCase picks entries by their
    // place in this list, so a new entry belongs at the end unless those indexes are changed too.
    return {sent, done, allowed, group};
}

// An empty query means no search, and withLog false leaves the new model's log untouched for the
// empty picture. As in the other cases, the frame is 32 larger each way than the QML item: 980 by
// 560 becomes 1012 by 592.
ComponentCase historyCase(const char* state, bool withLog, const QString& query) {
    return {QStringLiteral("SimpleHistory"), QString::fromLatin1(state), {},
            [withLog, query](QObject& owner) {
                brx::AppModel* model = newStillModel();
                if (withLog) listState(*model).setActivity(aWeek());
                listState(*model).setHistoryOpen(true);
                auto* history = new brx::windows::HistoryListModel(*model, &owner);
                // The model becomes a child of the object that refers to it. Qt deletes children
                // in the QObject base destructor, after the derived destructor has run, so the
                // reference stays valid until the history object is done with it.
                model->setParent(history);
                if (!query.isEmpty()) {
                    // The search is opened before the query is typed, as a user would do it;
                    // without a query it stays closed.
                    history->toggleSearch();
                    history->setQuery(query);
                }
                return QVariantMap{{QStringLiteral("history"), QVariant::fromValue(history)}};
            },
            QSize(1012, 592), galleryQml(R"(Item {
    property var history
    width: 980; height: 560
    SimpleHistory { anchors.fill: parent; history: parent.history }
})")};
}

// The index goes into aWeek unchecked, so it must be from 0 to 3.
ComponentCase entryCase(const char* state, int which) {
    return {QStringLiteral("HistoryEntry"), QString::fromLatin1(state), {},
            [which](QObject& owner) {
                brx::AppModel* model = newStillModel();
                // Built once and used for both the log and the entry, so the entry on show is also
                // one that the log holds.
                const std::vector<Activity> week = aWeek();
                listState(*model).setActivity(week);
                auto* entry = new brx::windows::HistoryEntryModel(*model, &owner);
                model->setParent(entry);
                entry->setEntry(week[std::size_t(which)]);
                return QVariantMap{{QStringLiteral("entry"), QVariant::fromValue(entry)}};
            },
            QSize(672, 552), galleryQml(R"(Item {
    property var entry
    width: 640; height: 520
    Rectangle { anchors.fill: parent; color: Theme.solidFill }
    HistoryEntry { anchors.fill: parent; entry: parent.entry }
})")};
}

// Both pictures get the same loops and log and differ only in the Person opened, so any difference
// on the page comes from matching by address or by domain.
ComponentCase personCase(const char* state, bool company) {
    return {QStringLiteral("SimplePerson"), QString::fromLatin1(state), {},
            [company](QObject& owner) {
                brx::AppModel* model = newStillModel();
                const brx::Timestamp now = GalleryStillClock::shared().now();
                Loop owed = galleryMailReply(QStringLiteral("person:owed"), now - 3 * 3600);
                owed.message = QStringLiteral("Could you send the numbers by Friday?");
                Loop waiting = galleryMailReply(QStringLiteral("person:waiting"), now - 2 * 86400);
                waiting.kind = Loop::Kind::followUp;
                waiting.title = QStringLiteral("Signed contract ") + hostile();
                // Lee shares Dana's acme.com domain but has another name and address, so this loop
                // can tell the company's page from Dana's.
                Loop colleague = galleryMailReply(QStringLiteral("person:colleague"), now - 5 * 3600);
                colleague.counterpart = QStringLiteral("Lee Park");
                colleague.counterpartEmail = QStringLiteral("lee@acme.com");
                colleague.title = QStringLiteral("Review the launch deck");
                coreState(*model).setLoops({owed, waiting, colleague});
                std::vector<Activity> week = aWeek();
                listState(*model).setActivity(week);
                // A person is given by address with no domain, a company by domain with no
                // address; exactly one of the two is set.
                const brx::Person person =
                    company ? brx::Person{QStringLiteral("Acme"), std::nullopt, QStringLiteral("acme.com")}
                            : brx::Person{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt};
                // The same value is given to the model and to the page below, so the two agree on
                // who is open.
                listState(*model).setPersonOpen(person);
                auto* page = new brx::windows::SimplePersonModel(*model, person, &owner);
                model->setParent(page);
                return QVariantMap{{QStringLiteral("page"), QVariant::fromValue(page)}};
            },
            QSize(1012, 632), galleryQml(R"(Item {
    property var page
    width: 980; height: 600
    SimplePerson { anchors.fill: parent; page: parent.page }
})")};
}

// The simple window with a page open in place of the list, or with the
// line under the list that says why the phone is not in sync.
enum class InWindow { history, person, syncBroken, clockAhead };

// Unlike the other builders this one does not reparent the model, because galleryDayModel is
// handed the owner when it makes it. The view name is passed in so that a picture is filed under
// the page or line it is about, though all of them draw the whole window.
ComponentCase windowCase(const char* view, const char* state, InWindow what) {
    return {QString::fromLatin1(view), QString::fromLatin1(state), {},
            [what](QObject& owner) {
                const brx::Timestamp now = galleryDayAt(10, 0);
                brx::AppModel* model = galleryDayModel(owner, now);
                std::vector<Loop> loops;
                const char* const who[] = {"Dana Whitfield", "Priya Shah", "Marco Bell"};
                const char* const asks[] = {"Budget for Q3?", "Can you review the launch plan?", "Pricing page copy"};
                for (int i = 0; i < 3; ++i) {
                    Loop l = galleryDayCard(QStringLiteral("w%1").arg(i), brx::LoopKind::reply, brx::LoopSource::gmail,
                                            asks[i], who[i], now - 900 * (i + 1));
                    l.rank = 0.9 - i * 0.01;
                    l.counterpartEmail = QStringLiteral("person%1@example.com").arg(i);
                    loops.push_back(l);
                }
                coreState(*model).setLoops(loops);
                std::vector<Activity> week = aWeek();
                // The log is dated from the still clock but this window's time is ten o'clock. The
                // inner subtraction gives the entry's age and the outer one takes it off ten
                // o'clock: the reply of 1800 seconds ago lands on 9:30.
                for (Activity& a : week)
                    a.at = now - (GalleryStillClock::shared().now() - a.at);
                listState(*model).setActivity(week);
                switch (what) {
                case InWindow::history:
                    listState(*model).setHistoryOpen(true);
                    break;
                case InWindow::person:
                    listState(*model).setPersonOpen(brx::Person{QStringLiteral("Dana Whitfield"),
                                                                QStringLiteral("person0@example.com"),
                                                                std::nullopt});
                    break;
                case InWindow::syncBroken:
                    // Dated 90 minutes back, at 8:30, with the hostile text as its reason, since
                    // that reason may come from outside.
                    syncState(*model).setSyncProblem(brx::SyncProblem{now - 5400, hostile()});
                    break;
                case InWindow::clockAhead:
                    syncState(*model).setMacClockAhead(true);
                    break;
                }
                auto* window = new brx::windows::SimpleWindowModel(*model, &owner);
                // Refreshed after the last change of state, the list before the window that holds
                // it.
                window->list()->refresh();
                window->refresh();
                return QVariantMap{{QStringLiteral("window"), QVariant::fromValue(window)}};
            },
            QSize(992, 652), galleryQml(R"(Item {
    id: root
    width: 960; height: 620
    property SimpleWindowModel window
    SimpleWindow { anchors.fill: parent; view: root.window }
})")};
}

// Entries 0 and 2 are the sent reply and the allowed command. The search word appears in the title
// of the first entry alone, written there with a capital, so the picture also shows that case does
// not matter.
const GalleryCases simpleHistoryCases{[] {
    return std::vector<ComponentCase>{
        historyCase("list", true, {}),
        historyCase("empty", false, {}),
        historyCase("search", true, QStringLiteral("budget")),
        entryCase("sent", 0),
        entryCase("allowed", 2),
        personCase("person", false),
        personCase("company", true),
        windowCase("SimpleHistory", "inWindow", InWindow::history),
        windowCase("SimplePerson", "inWindow", InWindow::person),
        windowCase("SyncProblemLine", "notSyncing", InWindow::syncBroken),
        windowCase("SyncProblemLine", "clockAhead", InWindow::clockAhead),
    };
}};

} // namespace simplehistorygallery
