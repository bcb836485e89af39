// The gallery's pictures of the day book beside the list: the index in the
// panel (its cards, and a search with its results), the page beside it on
// today, on a past day and on the morning, and the side panes of today (after the wind-down
// time, with open cards and a meeting; gone clear with its celebration; and
// with closed cards but no entry of today in the history) and of a past day
// that ended clear.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "day/BookBeside.h"
#include "day/BookIndex.h"
#include "day/BookPageBeside.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/GoogleAccount.h"
#include <vector>

namespace bookbesidegallery {

using brx::Activity;
using brx::Timestamp;

Timestamp daysBack(int days, int hour, int minute = 0) { return galleryDayAt(hour, minute) - days * 86400.0; }

Activity entry(const char* id, Activity::Kind kind, Timestamp at, const char* who, const char* title) {
    Activity a;
    a.id = QString::fromLatin1(id);
    a.at = at;
    a.kind = kind;
    a.source = brx::LoopSource::gmail;
    a.counterpart = QString::fromUtf8(who);
    a.title = QString::fromUtf8(title);
    return a;
}

// A day of work at 17:40, after the wind-down: a week of history, three
// cards still open, a meeting tomorrow, and two clear days behind.
brx::AppModel* bookDay(QObject& owner) {
    using brx::LoopKind;
    using brx::LoopSource;
    const Timestamp now = galleryDayAt(17, 40);
    brx::AppModel* model = galleryDayModel(owner, now);
    listState(*model).setActivity({
        entry("g:a1", Activity::Kind::replied, galleryDayAt(16, 5), "Priya Raman", "Budget review for Q3"),
        entry("g:a2", Activity::Kind::markedDone, galleryDayAt(14, 20), "Lea Vogel",
              "Logo files for the launch page"),
        entry("g:a3", Activity::Kind::replied, galleryDayAt(10, 2), "Tomas Ruiz", "Hiring plan"),
        entry("g:b1", Activity::Kind::replied, daysBack(1, 15, 30), "Ann Smith", "Budget review draft"),
        entry("g:b2", Activity::Kind::markedDone, daysBack(1, 11, 0), "Priya Raman", "Board deck"),
        entry("g:c1", Activity::Kind::replied, daysBack(3, 9, 45), "Tomas Ruiz", "Budget review notes"),
        entry("g:d1", Activity::Kind::replied, daysBack(12, 9, 45), "Ann Smith", "Offsite dates"),
    });
    coreState(*model).setLoops({
        galleryDayCard(QStringLiteral("gallery:beside:0"), LoopKind::reply, LoopSource::gmail,
                       "Can you send the revised board deck by Thursday?", "Priya Raman", now - 7200),
        galleryDayCard(QStringLiteral("gallery:beside:1"), LoopKind::promise, LoopSource::slack,
                       "Logo files for the launch page", "Lea Vogel", now - 86400),
        galleryDayCard(QStringLiteral("gallery:beside:2"), LoopKind::reply, LoopSource::gmail,
                       "Lunch & planning next week", "Ann Smith", now - 3600),
    });
    coreState(*model).setMeetings({galleryDayMeeting("gm1", "Design review", now + 86400 - 7 * 3600, 45,
                                                     {"priya@firm.example", "tomas@firm.example"})});
    const brx::Calendar calendar = brx::Calendar::current();
    dayState(*model).setBrenvixDays(
        {calendar.dayNumber(daysBack(1, 12)), calendar.dayNumber(daysBack(3, 12))});
    listState(*model).setHistoryOpen(true);
    return model;
}

QVariantMap indexFixture(QObject& owner, const char* query) {
    brx::AppModel* model = bookDay(owner);
    auto* index = new brx::day::BookIndexState(*model, &owner);
    index->setQuery(QString::fromUtf8(query));
    if (*query)
        index->handleKey(Qt::Key_Down, index->query());
    return QVariantMap{{QStringLiteral("book"), QVariant::fromValue(index)}};
}

const char* kIndexQml = R"(Item {
    id: root
    Environment.glassSea: true
    property var book
    width: 340
    height: 560
    BookIndex { anchors.fill: parent; book: root.book }
})";

QVariantMap pageFixture(QObject& owner, int back) {
    brx::AppModel* model = bookDay(owner);
    if (back > 0)
        listState(*model).setBookTurnedTo(brx::Book::Page::onDay(daysBack(back, 0)));
    else
        dayState(*model).setClearedAt(galleryDayAt(16, 50));
    auto* page = new brx::day::BookPageBesideModel(*model, &owner);
    return QVariantMap{{QStringLiteral("page"), QVariant::fromValue(page)}};
}

// The morning page beside the list: the last plan was started two days
// back, so the morning tells what came since.
QVariantMap morningFixture(QObject& owner) {
    brx::AppModel* model = bookDay(owner);
    dayState(*model).setPlanStartedDay(brx::Calendar::current().dayNumber(daysBack(2, 9)));
    dayState(*model).setPlanStartedAt(daysBack(2, 9));
    listState(*model).setBookTurnedTo(brx::Book::Page::of(brx::Book::Page::Kind::morning));
    auto* page = new brx::day::BookPageBesideModel(*model, &owner);
    return QVariantMap{{QStringLiteral("page"), QVariant::fromValue(page)}};
}

const char* kPageQml = R"(Item {
    id: root
    Environment.glassSea: true
    property var page
    width: 900
    height: 760
    BookPageBeside { anchors.fill: parent; page: root.page }
})";

QVariantMap todayFixture(QObject& owner) {
    brx::AppModel* model = bookDay(owner);
    auto* pane = new brx::day::BookTodayBesideModel(*model, nullptr, &owner);
    return QVariantMap{{QStringLiteral("pane"), QVariant::fromValue(pane)}};
}

// The same day gone clear at 16:50: every card answered or done, a Google
// account connected and read, a card snoozed to tomorrow, and two clear days
// behind.
QVariantMap todayClearFixture(QObject& owner) {
    brx::AppModel* model = bookDay(owner);
    std::vector<brx::Loop> loops = coreState(*model).loops();
    for (brx::Loop& l : loops) {
        l.status = brx::Loop::Status::done;
        l.resolution = QStringLiteral("Sent");
        l.closedAt = galleryDayAt(16, 40);
    }
    brx::Loop later = galleryDayCard(QStringLiteral("gallery:beside:later"), brx::LoopKind::reply,
                                     brx::LoopSource::gmail, "Offsite venue shortlist", "Mei Chen",
                                     galleryDayAt(9, 0));
    later.snoozedUntil = galleryDayAt(9, 0) + 86400;
    loops.push_back(later);
    coreState(*model).setLoops(loops);
    brx::GoogleAccount account;
    account.email = QStringLiteral("dana@firm.example");
    account.syncedAt = galleryDayAt(17, 35);
    sourcesState(*model).setGoogleAccounts({account});
    dayState(*model).setClearedAt(galleryDayAt(16, 50));
    auto* pane = new brx::day::BookTodayBesideModel(*model, nullptr, &owner);
    return QVariantMap{{QStringLiteral("pane"), QVariant::fromValue(pane)}};
}

// The same day with no entry of today in the history (it was kept off, say),
// and two cards closed since the morning: the pane says what went out from
// the cards themselves, one card still open.
QVariantMap todayClosedFixture(QObject& owner) {
    brx::AppModel* model = bookDay(owner);
    std::vector<Activity> earlier;
    const brx::Calendar calendar = brx::Calendar::current();
    for (const Activity& a : listState(*model).activity())
        if (calendar.dayNumber(a.at) != calendar.dayNumber(galleryDayAt(12)))
            earlier.push_back(a);
    listState(*model).setActivity(earlier);
    std::vector<brx::Loop> loops = coreState(*model).loops();
    const auto close = [](brx::Loop& l, const char* resolution, Timestamp at) {
        l.status = brx::Loop::Status::done;
        l.resolution = QString::fromLatin1(resolution);
        l.closedAt = at;
    };
    close(loops[0], "Sent", galleryDayAt(16, 5));
    close(loops[1], "Marked done", galleryDayAt(14, 20));
    coreState(*model).setLoops(loops);
    auto* pane = new brx::day::BookTodayBesideModel(*model, nullptr, &owner);
    return QVariantMap{{QStringLiteral("pane"), QVariant::fromValue(pane)}};
}

QVariantMap dayFixture(QObject& owner) {
    brx::AppModel* model = bookDay(owner);
    auto* pane = new brx::day::BookDayBesideModel(*model, daysBack(1, 12), nullptr, &owner);
    return QVariantMap{{QStringLiteral("pane"), QVariant::fromValue(pane)}};
}

const char* kTodayQml = R"(Item {
    id: root
    Environment.glassSea: true
    property var pane
    width: 820
    height: pane.implicitHeight + 60
    BookTodayBeside { id: pane; x: 30; y: 30; width: 760; pane: root.pane }
})";

const char* kDayQml = R"(Item {
    id: root
    Environment.glassSea: true
    property var pane
    width: 620
    height: pane.implicitHeight + 60
    BookDayBeside { id: pane; x: 30; y: 30; width: 560; pane: root.pane }
})";

const GalleryCases bookBesideCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("BookIndex"), QStringLiteral("cards"), {},
                     [](QObject& owner) { return indexFixture(owner, ""); }, {}, galleryQml(kIndexQml)});
    cases.push_back({QStringLiteral("BookIndex"), QStringLiteral("search"), {},
                     [](QObject& owner) { return indexFixture(owner, "budget"); }, {}, galleryQml(kIndexQml)});
    cases.push_back({QStringLiteral("BookPageBeside"), QStringLiteral("today"), {},
                     [](QObject& owner) { return pageFixture(owner, 0); }, {}, galleryQml(kPageQml)});
    cases.push_back({QStringLiteral("BookPageBeside"), QStringLiteral("day"), {},
                     [](QObject& owner) { return pageFixture(owner, 1); }, {}, galleryQml(kPageQml)});
    cases.push_back({QStringLiteral("BookPageBeside"), QStringLiteral("morning"), {}, morningFixture, {},
                     galleryQml(kPageQml)});
    cases.push_back({QStringLiteral("BookTodayBeside"), QStringLiteral("wound-down"), {}, todayFixture, {},
                     galleryQml(kTodayQml)});
    cases.push_back({QStringLiteral("BookTodayBeside"), QStringLiteral("clear"), {}, todayClearFixture, {},
                     galleryQml(kTodayQml)});
    cases.push_back({QStringLiteral("BookTodayBeside"), QStringLiteral("closed-items"), {}, todayClosedFixture, {},
                     galleryQml(kTodayQml)});
    cases.push_back({QStringLiteral("BookDayBeside"), QStringLiteral("clear-day"), {}, dayFixture, {},
                     galleryQml(kDayQml)});
    // The day book moves in springs, and under reduce motion in a short ease.
    for (ComponentCase& c : cases)
        c.reduceMotionToo = true;
    return cases;
}};

} // namespace bookbesidegallery
