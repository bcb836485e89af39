// The gallery's pictures of the day book in one column: today mid-morning
// with open items, entries and people to see; today cleared after the
// wind-down; the morning page; the week page on the week's last work day;
// a past day; a search with results and one without; and the pill with the
// streak words and with the clear-day mark.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "day/BookDayPage.h"
#include "day/BookOffer.h"
#include "day/BookPages.h"
#include "day/BookView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "foundation/Keychain.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Interaction.h"
#include <functional>
#include <memory>
#include <vector>

namespace bookviewgallery {

using brx::Activity;
using brx::Timestamp;
using K = brx::Activity::Kind;

// Builds sample models of a day and shows them through the day book's QML. A fixture picks its
// moment, fills a model with cards, meetings and entries, and passes it to bookFixture, which
// makes the book state and then runs an optional step such as turning a page or typing a search.
// The two pill fixtures need no model and pass only a layout and a text. Times are counted back
// from the fixture's moment in days of 86400 seconds, which keep the clock time only where no
// clock change lies between.
constexpr double kDay = 86400;

// Names and titles are read as UTF-8 because some hold letters such as the á in Tomás; the id is
// read as Latin-1. Fields not set here, the source among them, keep the defaults of Activity.
Activity entry(const char* id, K kind, Timestamp at, const char* who, const char* title) {
    Activity a;
    a.id = QString::fromLatin1(id);
    a.at = at;
    a.kind = kind;
    a.counterpart = QString::fromUtf8(who);
    a.title = QString::fromUtf8(title);
    return a;
}

// Three days of entries: today, yesterday and two days back.
std::vector<Activity> threeDays(Timestamp now, bool today) {
    std::vector<Activity> entries;
    // The morning page passes false and gets only the earlier days. With now at 11:20 these three
    // fall at 10:50, 9:50 and 9:20; a now before 2:00 would push the last one into yesterday.
    if (today) {
        entries.push_back(entry("t1", K::sent, now - 1800, "Priya Raman", "Budget review for Q3"));
        entries.push_back(entry("t2", K::markedDone, now - 5400, "Lea Vogel", "Logo files for the launch page"));
        entries.push_back(entry("t3", K::snoozed, now - 7200, "Ann Smith", "Lunch & planning next week"));
    }
    // With now at 11:20 these two fall yesterday at 10:20 and 8:50. The larger offset is two and a
    // half hours, so now must be later than 2:30 for both to stay on yesterday.
    entries.push_back(entry("y1", K::sent, now - kDay - 3600, "Tomás Ortiz", "Budget numbers for the board"));
    entries.push_back(entry("y2", K::answered, now - kDay - 9000, "Priya Raman", "Hiring plan"));
    entries.push_back(entry("m1", K::markedDone, now - 2 * kDay, "Ann Smith", "Quarterly budget review notes"));
    return entries;
}

// Ties the life of a book state to the fixture's owner: the holder is a QObject child of the owner
// and is deleted with it, and the state goes with the holder.
class BookViewHolder final : public QObject {
  public:
    using QObject::QObject;
    ~BookViewHolder() override { book.reset(); }
    std::unique_ptr<brx::day::BookViewState> book;
};

// The caller fills the model before this call, and the step in set runs on the finished book
// state, before QML gets it.
QVariantMap bookFixture(QObject& owner, brx::AppModel* model, const std::function<void(brx::day::BookViewState&)>& set) {
    listState(*model).setHistoryOpen(true);
    auto* holder = new BookViewHolder(&owner);
    holder->book = std::make_unique<brx::day::BookViewState>(*model);
    // Fixtures without a step pass an empty function, and calling that would throw.
    if (set)
        set(*holder->book);
    // The map carries a bare pointer. The holder keeps ownership, so the pointer is good only
    // while the owner lives.
    return QVariantMap{{QStringLiteral("book"), QVariant::fromValue(holder->book.get())}};
}

// The shared start of the today, past day, search and no-match pictures; a change to its data
// shows in all four.
brx::AppModel* todayModel(QObject& owner) {
    const Timestamp now = galleryDayAt(11, 20);
    brx::AppModel* model = galleryDayModel(owner, now);
    using brx::LoopKind;
    using brx::LoopSource;
    coreState(*model).setLoops({
        galleryDayCard(QStringLiteral("gallery:bookview:0"), LoopKind::reply, LoopSource::gmail,
                       "Can you send the revised board deck by Thursday?", "Priya Raman", now - 7200),
        galleryDayCard(QStringLiteral("gallery:bookview:1"), LoopKind::promise, LoopSource::slack,
                       "Logo files for the launch page", "Lea Vogel", now - kDay),
        galleryDayCard(QStringLiteral("gallery:bookview:2"), LoopKind::reply, LoopSource::gmail,
                       "Can we move our 1:1 to Friday?", "Ann Smith", now - 3600),
    });
    // The first meeting is still ahead at 11:20 today, and the second is at 9:30 tomorrow, so both
    // are in the future.
    coreState(*model).setMeetings({
        galleryDayMeeting("g1", "Design review", galleryDayAt(14, 0), 45,
                          {"priya@firm.example", "tomas@firm.example"}),
        galleryDayMeeting("g2", "Standup", galleryDayAt(9, 30) + kDay, 15, {"dev-team@firm.example"}),
    });
    listState(*model).setActivity(threeDays(now, true));
    return model;
}

QVariantMap todayFixture(QObject& owner) { return bookFixture(owner, todayModel(owner), {}); }

// Used for both the plain clear day and the one with a failing source; the flag adds the failure
// and changes nothing else.
QVariantMap clearDayFixture(QObject& owner, bool sourceFailing) {
    const Timestamp now = galleryDayAt(18, 10);
    brx::AppModel* model = galleryDayModel(owner, now);
    listState(*model).setActivity(threeDays(now, true));
    // The two items today's entries sent and marked done, closed.
    const auto closed = [&](const char* id, brx::LoopKind kind, const char* title, const char* who,
                            Timestamp at, const char* resolution) {
        // The card is dated one day before it closes, so it never closes before it came.
        brx::Loop loop = galleryDayCard(QString::fromLatin1(id), kind, brx::LoopSource::gmail, title, who, at - kDay);
        loop.status = brx::Loop::Status::done;
        loop.closedAt = at;
        loop.resolution = QString::fromLatin1(resolution);
        return loop;
    };
    // With now at 18:10 the cards close at 17:40 and 16:40. Titles, people and offsets repeat
    // those of t1 and t2 in threeDays, so change them in both places together.
    coreState(*model).setLoops({
        closed("gallery:bookview:c1", brx::LoopKind::reply, "Budget review for Q3", "Priya Raman", now - 1800,
               "Sent"),
        closed("gallery:bookview:c2", brx::LoopKind::promise, "Logo files for the launch page", "Lea Vogel",
               now - 5400, "Marked done"),
    });
    const brx::Calendar calendar = brx::Calendar::current();
    // Clear days are kept as calendar day numbers, not times. One, two and five days back leave a
    // gap, so the run next to today is two days long.
    dayState(*model).setBrenvixDays({calendar.dayNumber(now - kDay), calendar.dayNumber(now - 2 * kDay),
                                     calendar.dayNumber(now - 5 * kDay)});
    // The list went clear at 16:50, so the day can be shared.
    dayState(*model).setClearedAt(galleryDayAt(16, 50));
    if (sourceFailing) {
        // Linear has refused its key since the afternoon: the clear line
        // says so first.
        sourcesState(*model).setSecrets({{QString(brx::Keychain::linearApiKey), QStringLiteral("lin_key")}});
        // recordFailure is given no time, so the model's clock is set to 15:20 for the call.
        coreState(*model).exactNow = galleryDayAt(15, 20);
        recordFailure(*model, {brx::ErrorSource::Kind::linear, {}},
                      QStringLiteral("Linear rejected the API key. Reconnect in Settings → Accounts."));
        // The clock goes back to 18:10 before the book is made; otherwise the model would stand at
        // 15:20, earlier than the 16:50 at which the list went clear.
        coreState(*model).exactNow = now;
    }
    return bookFixture(owner, model, {});
}

// Binds the flag so that the function takes the owner alone, as a fixture must.
QVariantMap clearFixture(QObject& owner) { return clearDayFixture(owner, false); }

QVariantMap morningFixture(QObject& owner) {
    const Timestamp now = galleryDayAt(9, 5);
    brx::AppModel* model = galleryDayModel(owner, now);
    // The last plan was started on Monday: the morning tells what came since.
    dayState(*model).setPlanStartedDay(brx::Calendar::current().dayNumber(now - 2 * kDay));
    // The day number and the exact time come from the same moment, 9:05 two days back, and must be
    // moved together to agree.
    dayState(*model).setPlanStartedAt(now - 2 * kDay);
    coreState(*model).setLoops(
        {galleryDayCard(QStringLiteral("gallery:bookview:m"), brx::LoopKind::reply, brx::LoopSource::gmail,
                        "Contract renewal terms", "Ann Smith", now - 3600)});
    coreState(*model).setMeetings({galleryDayMeeting("g1", "Design review", galleryDayAt(14, 0), 45,
                                                     {"priya@firm.example", "tomas@firm.example"})});
    // Yesterday's entries fall at 8:05 and 6:35, after the plan was started. The oldest falls
    // exactly on the moment of the start.
    listState(*model).setActivity(threeDays(now, false));
    return bookFixture(owner, model, [](brx::day::BookViewState& book) {
        book.turnTo(brx::Book::Page::of(brx::Book::Page::Kind::morning));
    });
}

QVariantMap weekFixture(QObject& owner) {
    // Friday of that week, its last work day.
    const Timestamp now = galleryDayAt(15, 0) + 2 * kDay;
    // The model is made with the shifted moment, so the entries and clear days below count back
    // from Friday 15:00.
    brx::AppModel* model = galleryDayModel(owner, now);
    std::vector<brx::Interaction> answered;
    for (int i = 1; i <= 4; ++i) {
        brx::Interaction one;
        one.person = QStringLiteral("ann");
        one.name = QStringLiteral("Ann");
        one.kind = brx::Loop::Kind::reply;
        one.outcome = brx::Interaction::Outcome::answered;
        // Counting back from Friday 15:00, i = 1 gives Thursday 16:00 and i = 4 gives Monday
        // 16:00, one answer on each earlier work day. Each came in 600 seconds before, at 15:50,
        // so every answer took ten minutes.
        one.closedAt = now - i * kDay + 3600;
        one.receivedAt = one.closedAt - 600;
        answered.push_back(one);
    }
    listState(*model).setInteractions(answered);
    const brx::Calendar calendar = brx::Calendar::current();
    // Thursday, Wednesday and Tuesday: three days in a row up to the day before now.
    dayState(*model).setBrenvixDays({calendar.dayNumber(now - kDay), calendar.dayNumber(now - 2 * kDay),
                                     calendar.dayNumber(now - 3 * kDay)});
    listState(*model).setActivity(threeDays(now, true));
    return bookFixture(owner, model, [](brx::day::BookViewState& book) {
        book.turnTo(brx::Book::Page::of(brx::Book::Page::Kind::week));
    });
}

QVariantMap dayFixture(QObject& owner) {
    brx::AppModel* model = todayModel(owner);
    const brx::Calendar calendar = brx::Calendar::current();
    // Yesterday is marked clear because the step below turns back from today. The moment is read
    // from the model, so it follows todayModel if its hour changes.
    dayState(*model).setBrenvixDays({calendar.dayNumber(coreState(*model).exactNow - kDay)});
    return bookFixture(owner, model, [](brx::day::BookViewState& book) { book.turnEarlier(); });
}

// The word is in three titles of threeDays, one on each day. The query is set first because each
// key is handed over together with the book's current query.
QVariantMap searchFixture(QObject& owner) {
    return bookFixture(owner, todayModel(owner), [](brx::day::BookViewState& book) {
        book.setQuery(QStringLiteral("budget"));
        book.handleKey(Qt::Key_Down, book.query());
        book.handleKey(Qt::Key_Return, book.query());
    });
}

// The word must stay out of the names and titles in todayModel, or the picture would no longer
// show an empty result.
QVariantMap noMatchFixture(QObject& owner) {
    return bookFixture(owner, todayModel(owner),
                       [](brx::day::BookViewState& book) { book.setQuery(QStringLiteral("zebra")); });
}

// The page of today alone, at its whole height: the closing block at its end.
const char* kTodayPageQml = R"(Item {
    id: root
    Environment.glassSea: true
    property var book
    width: 420
    height: page.implicitHeight + 40
    BookToday { id: page; x: 20; y: 20; width: 380; page: root.book.page; pieces: root.book.pieces }
})";

// The height is fixed, whereas the page of today alone grows with its content. The property is
// named book to match the key in bookFixture's map.
const char* kBookQml = R"(Item {
    id: root
    property var book
    width: 420
    height: 600
    BookView { anchors.fill: parent; book: root.book }
})";

// The text comes from the book's own streak line for 3 days, so the picture follows any change of
// wording there.
QVariantMap streakFixture(QObject&) {
    return QVariantMap{{QStringLiteral("size"), brx::day::bookPiecesLayout()},
                       {QStringLiteral("text"), brx::day::dayBook::brenvixStreakLine(3)}};
}

// Takes its words from the day page's texts by key, so the pill and the page share one wording.
QVariantMap clearPillFixture(QObject&) {
    return QVariantMap{{QStringLiteral("size"), brx::day::bookPiecesLayout()},
                       {QStringLiteral("text"), brx::day::BookDayModel::texts().value(QStringLiteral("reached"))}};
}

// The item takes its size from the pill plus a margin, 20 on each side and 16 above and below, so
// a longer text widens the picture.
const char* kPillQml = R"(Item {
    id: root
    property var size
    property string text
    width: pill.implicitWidth + 40
    height: pill.implicitHeight + 32
    BrenvixPill { id: pill; anchors.centerIn: parent; size: root.size; text: root.text }
})";

const GalleryCases bookViewCases{[] {
    // Filled in full before the loop at the end, which sets the flag on the cases present by then;
    // a case added after it would miss the reduced motion picture.
    std::vector<ComponentCase> cases;
    // Shortens the entries that share the whole book's QML. It holds cases by reference, which is
    // fine as it is used only inside this function.
    const auto book = [&](const char* state, std::function<QVariantMap(QObject&)> fixture) {
        cases.push_back({QStringLiteral("BookView"), QString::fromLatin1(state), {}, std::move(fixture), {},
                         galleryQml(kBookQml)});
    };
    book("today", todayFixture);
    book("todayClear", clearFixture);
    book("morning", morningFixture);
    book("week", weekFixture);
    book("day", dayFixture);
    book("search", searchFixture);
    book("noMatch", noMatchFixture);
    // The same fixture as the todayClear picture, but its QML takes the page and pieces out of the
    // book and shows the page by itself.
    cases.push_back({QStringLiteral("BookToday"), QStringLiteral("clear"), {}, clearFixture, {},
                     galleryQml(kTodayPageQml)});
    // Wrapped in a lambda because clearDayFixture takes a second argument, which a fixture cannot
    // be given.
    cases.push_back({QStringLiteral("BookToday"), QStringLiteral("clear-source-failing"), {},
                     [](QObject& owner) { return clearDayFixture(owner, true); }, {}, galleryQml(kTodayPageQml)});
    cases.push_back({QStringLiteral("BrenvixPill"), QStringLiteral("streak"), {}, streakFixture, {},
                     galleryQml(kPillQml)});
    cases.push_back({QStringLiteral("BrenvixPill"), QStringLiteral("clear"), {}, clearPillFixture, {},
                     galleryQml(kPillQml)});
    // The day book moves in springs, and under reduce motion in a short ease.
    for (ComponentCase& c : cases)
        c.reduceMotionToo = true;
    return cases;
}};

} // namespace bookviewgallery
