// The gallery's pictures of the simple look's rows: the four states of a
// coding agent's work under an item (with a selected, chosen row among
// them), and the watched follow-ups drawn quietly, one of them named with
// markup that must show as text.

#include "app/KitGallery.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/Meeting.h"
#include <vector>

#include "card/RowWorkLabel.h"
#include "panel/SimpleRow.h"

namespace simplerowgallery {

using brx::PromiseWork;
using brx::list::SimpleRowContent;

// Each picture pairs a short QML text with a function that returns the values this text expects,
// under the names of its root properties: "rows" for the row pictures and "list" for the column.
// Row pictures need no model: content records start in row(), are adjusted by workStates() or
// watching(), and become maps for the Repeater. List pictures go through listFixture(), which
// fills a model with a made-up day and then puts a SimpleListModel over it. Renaming a property in
// the QML text means renaming the key in the matching function.
constexpr char kRowsSource[] = R"(import QtQuick
import Brenvix
Item {
    id: root
    property var rows
    width: 520
    height: 380
    Rectangle { anchors.fill: parent; color: Theme.windowPaper }
    Column {
        x: 12; y: 12; width: root.width - 24; spacing: 2
        Repeater {
            model: root.rows
            SimpleRow {
                required property var modelData
                width: parent.width
                row: modelData
                selected: modelData.selected === true
                chosen: modelData.chosen === true
            }
        }
    }
}
)";

// Gives every fixture row the same start: an envelope badge, and a label that is the plain form of
// the line joined from name and ask. Callers then change only what their state needs. The id is
// read as Latin-1, the other texts as UTF-8, so names and asks may hold wider characters.
SimpleRowContent row(const char* id, const char* name, const char* ask, const char* when, const char* face) {
    SimpleRowContent r;
    r.id = QString::fromLatin1(id);
    r.line = brx::list::simpleLineText(QString::fromUtf8(name), QString::fromUtf8(ask));
    r.when = QString::fromUtf8(when);
    r.faceName = QString::fromUtf8(face);
    r.badge = QStringLiteral("envelope");
    r.label = r.line.plain;
    return r;
}

QVariantList workStates() {
    using State = PromiseWork::State;
    // One default start time serves all four works, so no clock is read here. The "12 min" of the
    // running row is written by hand into its text.
    const brx::Timestamp since{};
    SimpleRowContent running = row("run", "Priya", "Fix the flaky checkout test", "Today", "Priya Shah");
    running.work = brx::list::rowWorkLook(QStringLiteral("Claude Code \u00B7 12 min"),
                                          {State::running, brx::LoopSource::claudeCode, since, {}});
    running.badge = QStringLiteral("terminal");
    SimpleRowContent ready = row("ready", "Dana", "Send the venue shortlist", "Tomorrow", "Dana Ortiz");
    ready.work = brx::list::rowWorkLook(QStringLiteral("Ready to send \u00B7 written by Codex"),
                                        {State::ready, brx::LoopSource::codex, since, {}});
    // These two flags are set on this row alone; the other three keep their defaults.
    ready.selected = true;
    ready.chosen = true;
    SimpleRowContent stopped = row("stopped", "Marco", "Update the pricing page copy", "Fri", "Marco Bell");
    stopped.work = brx::list::rowWorkLook(QStringLiteral("Cursor stopped \u00B7 Retry"),
                                          {State::stopped, brx::LoopSource::cursor, since, brx::CodingAgent::claudeCode});
    // The longest ask of the four goes with an empty day text, so the picture shows how a row lays
    // out a long line with nothing at its end.
    SimpleRowContent started = row("started", "Ana", "Draft the Q3 budget summary for the board, with the travel "
                                                      "rates and the print estimate she asked about",
                                   "", "Ana Lima");
    started.work = brx::list::rowWorkLook(QStringLiteral("Started in Codex"),
                                          {State::started, brx::LoopSource::codex, since, {}});
    QVariantList out;
    // The braces copy the four records, so any change to a row has to come before this loop. Their
    // order here is their order from top to bottom in the column.
    for (const SimpleRowContent& r : {running, ready, stopped, started}) {
        QVariantMap shown = brx::list::simpleRowMap(r);
        // The delegate compares both keys with === true, so a missing key counts as false. That is
        // why watching() can skip this step. An insert also replaces a value already stored under
        // the same key.
        shown.insert(QStringLiteral("selected"), r.selected);
        shown.insert(QStringLiteral("chosen"), r.chosen);
        out << shown;
    }
    return out;
}

QVariantList watching() {
    SimpleRowContent a = row("w1", "Ana", "The signed contract", "Fri", "Ana Lima");
    a.watching = QStringLiteral("Watching until tomorrow");
    a.watchingHelp = QStringLiteral("Brenvix watches for Ana. If it hasn't come by then,\nit's back on your list, ready "
                                    "to nudge.");
    a.muted = true;
    // Takes away the envelope that row() put on the record; without this the quiet row would carry
    // a badge.
    a.badge.clear();
    // Name, ask and face name all hold characters that mean something in markup. Read as rich
    // text, the tags would vanish from the picture; drawn as plain text, they stay visible as
    // typed.
    SimpleRowContent b = row("w2", "a & <b>", "<img src=http://127.0.0.1:9/x>", "Mon", "a & <b>");
    b.watching = QStringLiteral("Watching until Monday");
    b.muted = true;
    b.badge.clear();
    QVariantList out;
    for (const SimpleRowContent& r : {a, b})
        out << brx::list::simpleRowMap(r);
    return out;
}

// Both cases share one QML text and one size, which equals the root item's 520 by 380. The rows
// are plain values, so the owner goes unused, and they are built when a case's function runs, not
// when the cases are listed.
const GalleryCases simpleRowCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("SimpleRow"), QStringLiteral("work-states"), QStringLiteral("SimpleRow"),
         [](QObject&) { return QVariantMap{{QStringLiteral("rows"), workStates()}}; }, QSize(520, 380),
         QString::fromUtf8(kRowsSource)},
        {QStringLiteral("SimpleRow"), QStringLiteral("watching"), QStringLiteral("SimpleRow"),
         [](QObject&) { return QVariantMap{{QStringLiteral("rows"), watching()}}; }, QSize(520, 380),
         QString::fromUtf8(kRowsSource)},
    };
}};

} // namespace simplerowgallery

// The simple list's column: three items under a meeting that starts in five
// minutes (with its Join and the item to raise); thirteen items of which
// eleven can wait behind the fold, closed and open (the rows then run past
// the column's foot and fade there); and an empty list.
#include "app/GalleryDay.h"
#include "model/CoreState.h"
#include "windows/SimpleList.h"

namespace simplerowgallery {

constexpr char kListSource[] = R"(import QtQuick
import Brenvix
Item {
    id: root
    property SimpleListModel list
    width: 360
    height: 560
    Rectangle { anchors.fill: parent; color: Theme.windowPaper }
    SimpleList { anchors.fill: parent; list: root.list }
}
)";

// Fills the model completely before the list model is made over it: cards first, then the meeting,
// then the focus. The day is pinned to 10:00 and every time is counted from there, so the pictures
// do not change with the real clock. Zero items is a valid count and gives the empty list.
QVariantMap listFixture(QObject& owner, int items, bool meeting, bool foldOpen = false) {
    const brx::Timestamp now = galleryDayAt(10, 0);
    brx::AppModel* model = galleryDayModel(owner, now);
    static const char* const who[] = {"Dana Ortiz", "Priya Shah", "Marco Bell", "Ana Lima", "Ines Halvorsen"};
    static const char* const what[] = {"Budget for Q3?", "Can you review the launch plan?", "Pricing page copy",
                                       "Signed contract", "Travel rates"};
    std::vector<brx::Loop> loops;
    // Names and titles repeat after five, so item 5 is Dana Ortiz with the budget question again,
    // but the ids s0, s1 and so on stay distinct. Each card is ten minutes older than the one
    // before: item 0 dates from 9:50, item 12 from 7:50.
    for (int i = 0; i < items; ++i) {
        brx::Loop l = galleryDayCard(QStringLiteral("s%1").arg(i), brx::LoopKind::reply, brx::LoopSource::gmail,
                                     what[i % 5], who[i % 5], now - 600 * (i + 1));
        // Ranks fall by a hundredth per item, from 0.9 for item 0 to 0.78 for item 12, so no two
        // cards tie.
        l.rank = 0.9 - i * 0.01;
        if (i == 1)
            l.timesAsked = 2;
        loops.push_back(l);
    }
    coreState(*model).setLoops(loops);
    if (meeting) {
        // Counted from the pinned 10:00, the start falls at 10:05.
        brx::Meeting m = galleryDayMeeting("m", "Budget review", now + 300, 30, {"dana@example.com"});
        m.joinURL = brx::Url(QStringLiteral("https://meet.example.com/abc"));
        coreState(*model).setMeetings({m});
    }
    // front() on an empty vector is undefined behaviour, and the "empty" case does pass zero
    // items.
    if (!loops.empty()) coreState(*model).setFocusedLoopID(loops.front().id);
    auto* list = new brx::windows::SimpleListModel(*model, {}, &owner);
    if (foldOpen) {
        // The toggle comes before the refresh; the other way round, the refresh would run on a
        // list that is still folded.
        list->toggleFold();
        list->refresh();
    }
    return {{QStringLiteral("list"), QVariant::fromValue(list)}};
}

// The size is 32 more than the root item each way, 360 + 32 = 392 and 560 + 32 = 592, which leaves
// room for the 16 the view is set in from the corner.
const GalleryCases simpleListCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("SimpleList"), QStringLiteral("three"), QStringLiteral("SimpleList"),
         [](QObject& owner) { return listFixture(owner, 3, true); }, QSize(392, 592), QString::fromUtf8(kListSource)},
        {QStringLiteral("SimpleList"), QStringLiteral("fold-11"), QStringLiteral("SimpleList"),
         [](QObject& owner) { return listFixture(owner, 13, false); }, QSize(392, 592),
         QString::fromUtf8(kListSource)},
        {QStringLiteral("SimpleList"), QStringLiteral("fold-open"), QStringLiteral("SimpleList"),
         [](QObject& owner) { return listFixture(owner, 13, false, true); }, QSize(392, 592),
         QString::fromUtf8(kListSource)},
        {QStringLiteral("SimpleList"), QStringLiteral("empty"), QStringLiteral("SimpleList"),
         [](QObject& owner) { return listFixture(owner, 0, false); }, QSize(392, 592),
         QString::fromUtf8(kListSource)},
    };
}};

} // namespace simplerowgallery
