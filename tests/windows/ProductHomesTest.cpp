#include "windows/pages/ProductHomes.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/records/Meeting.h"
#include "model/records/TrackedUsage.h"
#include "windows/pages/ProductHomesView.h"

#include "meetings/MeetingStore.h"

#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ModelEnv.h"

#include <QSignalSpy>
#include "tests/windows/ModelWithDefaults.h"
#include "tests/support/ScopedLocale.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace brx::windows::product_homes_test {
namespace {

using test::halfHourMeeting;

Timestamp utc(int y, int mo, int d, int h, int mi = 0) {
    return Timestamp::fromUnixSeconds(double(QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toSecsSinceEpoch()));
}

TEST(ProductHomeNames, ParseExactlyTheSixRawValues) {
    const struct {
        const char* raw;
        std::optional<ProductHome> home;
    } rows[] = {
        {"today", ProductHome::today}, {"inbox", ProductHome::inbox}, {"meetings", ProductHome::meetings},
        {"voice", ProductHome::voice}, {"agents", ProductHome::agents}, {"here", ProductHome::here},
        {"Today", std::nullopt},       {"INBOX", std::nullopt},       {"here ", std::nullopt},
        {"", std::nullopt},            {"x", std::nullopt},           {"email", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(parseProductHome(QString::fromUtf8(row.raw)), row.home) << row.raw;
    for (ProductHome home : allProductHomes())
        EXPECT_EQ(parseProductHome(productHomeRaw(home)), home);
    EXPECT_EQ(productHomeProducts(), (std::vector<ProductHome>{ProductHome::inbox, ProductHome::meetings,
                                                               ProductHome::voice, ProductHome::agents,
                                                               ProductHome::here}));
}

struct Homes : ::testing::Test, test::ModelWithDefaults {

    std::size_t viewed() const {
        return std::size_t(std::count_if(usageTracked(model).begin(), usageTracked(model).end(),
                                         [](const TrackedUsage& u) { return u.name == u"product_viewed"; }));
    }
};

// Only a real switch reports; only a first visit is written down, and it
// reaches the defaults file without any other save.
TEST_F(Homes, ShowHomeReportsEveryRealSwitchAndRecordsFirstVisitsOnce) {
    const struct {
        ProductHome home;
        TextList seen;
        std::size_t events;
    } steps[] = {
        {ProductHome::today, {}, 0},
        {ProductHome::meetings, {"meetings"}, 1},
        {ProductHome::meetings, {"meetings"}, 1},
        {ProductHome::voice, {"meetings", "voice"}, 2},
        {ProductHome::meetings, {"meetings", "voice"}, 3},
        {ProductHome::today, {"meetings", "voice", "today"}, 4},
    };
    for (const auto& step : steps) {
        showHome(model, step.home);
        EXPECT_EQ(listState(model).productHome(), step.home);
        EXPECT_EQ(coreState(model).prefs().productsSeen, step.seen);
        EXPECT_EQ(viewed(), step.events);
    }
    const TrackedUsage& last = usageTracked(model).back();
    EXPECT_EQ(last.properties, (UsageProperties{{QStringLiteral("product"), QStringLiteral("today")}}));

    world.clock.advance(1);
    EXPECT_EQ(Preferences::load(defaults).productsSeen, (TextList{"meetings", "voice", "today"}));
}

TEST_F(Homes, TheTodayRowClosesPeopleWithoutAReportAndPeopleBringsTodayBack) {
    ProductHomesView view(model, nullptr);
    listState(model).setPeopleOpen(true);
    view.chooseHome(0);
    EXPECT_FALSE(listState(model).peopleOpen());
    EXPECT_EQ(viewed(), 0u);

    view.chooseHome(3);
    EXPECT_EQ(listState(model).productHome(), ProductHome::voice);
    view.choosePeople();
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
    EXPECT_TRUE(listState(model).peopleOpen());
    EXPECT_EQ(viewed(), 2u);

    int settings = 0;
    view.openSettings = [&] { ++settings; };
    view.chooseSettings();
    EXPECT_EQ(settings, 1);
}

TEST_F(Homes, NewMarksCountsAndUse) {
    const Timestamp now = utc(2026, 6, 10, 12);
    test::setNow(model, now);
    addLoop(model, test::loop(QStringLiteral("gmail:1")));
    addLoop(model, test::loop(QStringLiteral("gmail:2")));
    addLoop(model, test::loop(QStringLiteral("slack:1"), Loop::Kind::reply, Loop::Source::slack));
    coreState(model).setMeetings({halfHourMeeting(QStringLiteral("Under way"), now - 600, {"a@example.com"}),
                                  halfHourMeeting(QStringLiteral("Later"), now + 3600, {"a@example.com"}),
                                  halfHourMeeting(QStringLiteral("Alone"), now + 3600)});

    EXPECT_EQ(homeCount(model, ProductHome::today), 3);
    EXPECT_EQ(homeCount(model, ProductHome::inbox), 2);
    EXPECT_EQ(homeCount(model, ProductHome::meetings), 2);
    EXPECT_EQ(homeCount(model, ProductHome::voice), 0);
    EXPECT_EQ(homeCount(model, ProductHome::here), 0);

    // Voice typing and Heads-up only: new until visited, and not while on.
    for (ProductHome home : {ProductHome::today, ProductHome::inbox, ProductHome::meetings, ProductHome::agents})
        EXPECT_FALSE(homeIsNew(model, home)) << productHomeRaw(home).toStdString();
    EXPECT_TRUE(homeIsNew(model, ProductHome::voice));
    EXPECT_TRUE(homeIsNew(model, ProductHome::here));
    coreState(model).mutatePrefs([](Preferences& p) { p.dictation = true; });
    EXPECT_FALSE(homeIsNew(model, ProductHome::voice));
    coreState(model).mutatePrefs([](Preferences& p) { p.dictation = false; });
    showHome(model, ProductHome::voice);
    EXPECT_FALSE(homeIsNew(model, ProductHome::voice));

    // Heads-up is in use while shown and not turned off.
    coreState(model).mutatePrefs([](Preferences& p) { p.showWhereYouAre = true; });
    EXPECT_TRUE(homeIsOn(model, ProductHome::here));
    coreState(model).mutatePrefs([](Preferences& p) { p.headsUpOff = true; });
    EXPECT_FALSE(homeIsOn(model, ProductHome::here));

    // Meeting notes without Granola need both the preview default and the setting.
    coreState(model).mutatePrefs([](Preferences& p) { p.meetingNotes = true; });
    EXPECT_FALSE(homeIsOn(model, ProductHome::meetings));
    defaults.set(QString::fromLatin1(kMeetingNotesPreviewKey), true);
    EXPECT_TRUE(homeIsOn(model, ProductHome::meetings));

    EXPECT_FALSE(homeIsOn(model, ProductHome::agents));
    coreState(model).mutatePrefs([](Preferences& p) { p.agentsHeardFrom = {"claude"}; });
    EXPECT_TRUE(agentsAreSetUp(model));
    EXPECT_TRUE(homeIsOn(model, ProductHome::agents));
}

TEST_F(Homes, TheSidebarShowsBadgesInFullAndTitlesAsTipsWhenCompact) {
    addLoop(model, test::loop(QStringLiteral("gmail:1")));
    ProductHomesView view(model, nullptr);
    ASSERT_EQ(view.rows().size(), 8u);
    EXPECT_EQ(view.rows()[0].badge, QStringLiteral("1"));
    EXPECT_TRUE(view.rows()[0].selected);
    EXPECT_EQ(view.rows()[3].badge, QStringLiteral("new"));
    EXPECT_EQ(view.rows()[5].badge, QStringLiteral("new"));
    EXPECT_TRUE(view.rows()[0].toolTip.isEmpty());
    EXPECT_EQ(view.page(), QString());

    view.setCompact(true);
    for (const SidebarRow& row : view.rows()) {
        EXPECT_TRUE(row.badge.isEmpty()) << row.title.toStdString();
        EXPECT_EQ(row.toolTip, row.title);
    }

    // The rows follow the model: the pill moves to People, below the divider.
    listState(model).setPeopleOpen(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.rows()[0].selected);
    EXPECT_TRUE(view.rows()[6].selected);
    EXPECT_EQ(view.pillY(), 6 * 38 + 3);
    view.chooseHome(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.rows()[2].selected);
    EXPECT_EQ(view.page(), QStringLiteral("meetings"));
    EXPECT_EQ(view.pageTitle(), QStringLiteral("Meeting notes"));
}

// The sidebar drawn in a window, with the pointer over it. Its rows stand
// at the view's numbers: the six homes from the top, People below the
// divider, Settings at the foot.
struct SidebarWindow : Homes {
    static constexpr int kHeight = 520;

    ProductHomesView view{model, nullptr};
    test::QmlWindow w{R"(import QtQuick
import Brenvix
Window {
    id: w
    required property ProductHomesView homes
    width: 212; height: 520; visible: true
    ProductSidebar { anchors.fill: parent; homes: w.homes }
})",
                      {{QStringLiteral("homes"), QVariant::fromValue(&view)}}};

    static double rowTop(int row) {
        const double step = ProductHomesView::rowHeight() + ProductHomesView::spacing();
        if (row == 7)
            return kHeight - ProductHomesView::padding() - ProductHomesView::rowHeight();
        return ProductHomesView::padding() + row * step + (row == 6 ? 1 + ProductHomesView::spacing() : 0);
    }
    static QPoint middleOf(int row) { return QPoint(100, int(rowTop(row) + ProductHomesView::rowHeight() / 2)); }

    // The row-high rectangles in the sidebar's items, drawn or not, each
    // with the row it stands on (-1 for none) and the opacity it is drawn
    // with (0 when hidden).
    std::vector<std::pair<int, double>> rowHighRectangles() const {
        std::vector<std::pair<int, double>> out;
        const std::function<void(QQuickItem*, double)> walk = [&](QQuickItem* item, double opacity) {
            opacity = item->isVisible() ? opacity * item->opacity() : 0;
            if (QByteArray(item->metaObject()->className()).startsWith("QQuickRectangle") &&
                item->height() == ProductHomesView::rowHeight()) {
                const double top = item->mapToScene({0, 0}).y();
                int on = -1;
                for (int row = 0; row < 8; ++row)
                    if (qAbs(top - rowTop(row)) < 0.5)
                        on = row;
                out.emplace_back(on, qRound(opacity * 1000) / 1000.0);
            }
            for (QQuickItem* child : item->childItems())
                walk(child, opacity);
        };
        walk(w.window->contentItem(), 1);
        std::sort(out.begin(), out.end());
        return out;
    }
    // The fills drawn, as (row, opacity): the selection pill and the fill
    // under the pointer.
    std::vector<std::pair<int, double>> fills() const {
        std::vector<std::pair<int, double>> out = rowHighRectangles();
        std::erase_if(out, [](const auto& fill) { return fill.first < 0 || fill.second <= 0; });
        return out;
    }
    int fillsMade() const { return int(rowHighRectangles().size()); }
};

// A fill follows the pointer over the rows: lighter under it, deeper while
// pressed, none on the selected row. A press keeps its row's fill wherever
// the pointer goes and chooses only when let go over that row. The one fill
// is in no row until the pointer first comes over one.
TEST_F(SidebarWindow, TheFillFollowsThePointerAndAPressChoosesWhereItIsLetGo) {
    ASSERT_TRUE(w.window) << w.error;
    const double pill = ProductHomesView::pillOpacity();
    const double hover = qRound(pill * ProductHomesView::hoverOpacity() * 1000) / 1000.0;
    const double press = qRound(pill * ProductHomesView::pressOpacity() * 1000) / 1000.0;
    const QPoint gap(100, int((rowTop(6) + rowTop(7)) / 2) + 18);
    // The pointer comes into the window over the gap; letting go is
    // followed by a move, which reads the hover again.
    QTest::mouseMove(w.window, gap);
    EXPECT_EQ(fillsMade(), 1) << "the selection pill alone";
    enum Act { move, down, up };
    const struct {
        const char* what;
        Act act;
        QPoint at;
        std::vector<std::pair<int, double>> fills;
    } steps[] = {
        {"a home", move, middleOf(2), {{0, pill}, {2, hover}}},
        {"the selected home", move, middleOf(0), {{0, pill}}},
        {"People", move, middleOf(6), {{0, pill}, {6, hover}}},
        {"Settings", move, middleOf(7), {{0, pill}, {7, hover}}},
        {"the gap", move, gap, {{0, pill}}},
        {"over a home", move, middleOf(3), {{0, pill}, {3, hover}}},
        {"pressed", down, middleOf(3), {{0, pill}, {3, press}}},
        {"dragged to the next", move, middleOf(4), {{0, pill}, {3, press}}},
        {"dragged to the gap", move, gap, {{0, pill}, {3, press}}},
        {"let go in the gap", up, gap, {{0, pill}}},
        {"back over a home", move, middleOf(5), {{0, pill}, {5, hover}}},
    };
    for (const auto& step : steps) {
        if (step.act == move)
            QTest::mouseMove(w.window, step.at);
        else if (step.act == down)
            QTest::mousePress(w.window, Qt::LeftButton, {}, step.at);
        else {
            QTest::mouseRelease(w.window, Qt::LeftButton, {}, step.at);
            QTest::mouseMove(w.window, step.at + QPoint(1, 0));
        }
        EXPECT_EQ(fills(), step.fills) << step.what;
    }
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
    EXPECT_EQ(fillsMade(), 2);
    QTest::mouseClick(w.window, Qt::LeftButton, {}, middleOf(1));
    EXPECT_EQ(listState(model).productHome(), ProductHome::inbox);
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

// The pointer shows the hand over a row, at either width, and not between
// the rows.
TEST_F(SidebarWindow, TheHandShowsOverTheRowsAlone) {
    ASSERT_TRUE(w.window) << w.error;
    const QPoint gap(100, int((rowTop(6) + rowTop(7)) / 2) + 18);
    QQuickItem* sidebar = w.window->contentItem()->childItems().value(0);
    ASSERT_TRUE(sidebar);
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        sidebar->setProperty("compact", compact);
        // The rows a width switch makes again stand where they show once
        // the window has laid them out for its next frame.
        QSignalSpy framed(w.window, &QQuickWindow::frameSwapped);
        w.window->update();
        ASSERT_TRUE(framed.wait(2000));
        const struct {
            const char* where;
            QPoint at;
            Qt::CursorShape shape;
        } places[] = {
            {"a home", middleOf(2), Qt::PointingHandCursor},
            {"the gap", gap, Qt::ArrowCursor},
            {"People", middleOf(6), Qt::PointingHandCursor},
            {"Settings", middleOf(7), Qt::PointingHandCursor},
            {"the divider", QPoint(100, int(rowTop(6)) - 2), Qt::ArrowCursor},
        };
        for (const auto& place : places) {
            QTest::mouseMove(w.window, place.at);
            EXPECT_EQ(w.window->cursor().shape(), place.shape) << place.where;
        }
    }
}

// Each width makes only what it shows: the full sidebar its titles and
// counts and no tool tips; the compact one its symbols, and a row's title as
// its tool tip once the pointer rests on it. Back at the full width the
// titles and counts are there again.
TEST_F(SidebarWindow, EachWidthMakesOnlyWhatItShows) {
    ASSERT_TRUE(w.window) << w.error;
    addLoop(model, test::loop(QStringLiteral("gmail:1")));
    QCoreApplication::processEvents();
    // The items made in the window, drawn or not.
    const auto items = [&] {
        std::vector<QQuickItem*> out;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            out.push_back(item);
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(w.window->contentItem());
        return out;
    };
    const auto texts = [&] {
        QStringList out;
        for (QQuickItem* item : items())
            if (QByteArray(item->metaObject()->className()).startsWith("QQuickText"))
                out << item->property("text").toString();
        return out;
    };
    // The rows' tool tips (the style's attached ones too), and the one shown.
    const auto tips = [&] {
        std::vector<QQuickItem*> out;
        for (QQuickItem* item : items())
            if (QByteArray(item->metaObject()->className()).startsWith("KitToolTip_QMLTYPE"))
                out.push_back(item);
        return out;
    };
    const auto tipsMade = [&] {
        int made = int(tips().size());
        for (QQuickItem* item : items())
            for (QObject* o : item->children())
                made += o->inherits("QQuickToolTipAttached");
        return made;
    };
    const auto tipShown = [&] {
        for (QQuickItem* tip : tips()) {
            QObject* shown = tip->property("item").value<QObject*>();
            if (shown && shown->property("visible").toBool())
                return shown->property("text").toString();
        }
        return QString();
    };
    QQuickItem* sidebar = nullptr;
    for (QQuickItem* item : items())
        if (QByteArray(item->metaObject()->className()).startsWith("ProductSidebar_QMLTYPE"))
            sidebar = item;
    ASSERT_TRUE(sidebar);
    const QString inbox = view.rows()[1].title;
    for (const bool compact : {false, true, false}) {
        SCOPED_TRACE(compact);
        sidebar->setProperty("compact", compact);
        // The rows of the other width go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList made = texts();
        for (const SidebarRow& row : view.rows())
            EXPECT_EQ(made.contains(row.title), !compact) << row.title.toStdString();
        // A symbol a row; in full each home's count or "new" too.
        EXPECT_EQ(made.size(), compact ? 8 : 8 + 8 + 6);
        EXPECT_EQ(made.contains(QStringLiteral("1")), !compact) << "the inbox's count";
        EXPECT_EQ(tipsMade(), compact ? 8 : 0);
    }
    // A compact row's tool tip is its title, once the rows the switch makes
    // again are laid out for the window's next frame.
    sidebar->setProperty("compact", true);
    QSignalSpy framed(w.window, &QQuickWindow::frameSwapped);
    w.window->update();
    ASSERT_TRUE(framed.wait(2000));
    QTest::mouseMove(w.window, middleOf(1) - QPoint(60, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tipShown() == inbox; }, 3000));
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

// Each row tells only of its own change: a count that moves redraws the
// rows it shows on, a choice the two rows the selection leaves and reaches,
// and neither the page's frame unless the page changes.
TEST_F(Homes, ARowTellsOnlyOfItsOwnChange) {
    ProductHomesView view(model, nullptr);
    std::vector<SidebarRowView*> rows;
    for (QObject* row : view.homeRows())
        rows.push_back(qobject_cast<SidebarRowView*>(row));
    rows.push_back(view.peopleRow());
    rows.push_back(view.settingsRow());
    std::vector<int> told(rows.size());
    int pill = 0;
    int page = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        QObject::connect(rows[i], &SidebarRowView::changed, [&told, i] { ++told[i]; });
    QObject::connect(&view, &ProductHomesView::pillChanged, [&] { ++pill; });
    QObject::connect(&view, &ProductHomesView::changed, [&] { ++page; });
    const auto settle = [&] {
        QCoreApplication::processEvents();
        std::vector<int> out = told;
        std::fill(told.begin(), told.end(), 0);
        return std::tuple(out, std::exchange(pill, 0), std::exchange(page, 0));
    };

    addLoop(model, test::loop(QStringLiteral("gmail:1")));
    EXPECT_EQ(settle(), std::tuple(std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0}, 0, 0)) << "a card";
    EXPECT_EQ(rows[1]->badge(), QStringLiteral("1"));
    view.chooseHome(4);
    EXPECT_EQ(settle(), std::tuple(std::vector<int>{1, 0, 0, 0, 1, 0, 0, 0}, 1, 1)) << "Agents chosen";
    EXPECT_TRUE(rows[4]->selected());
    view.choosePeople();
    EXPECT_EQ(settle(), std::tuple(std::vector<int>{0, 0, 0, 0, 1, 0, 1, 0}, 1, 1)) << "People";
    EXPECT_TRUE(rows[6]->selected());
}

// ---- Coming-up meetings, in a zone whose day can start after midnight:
// Asunción moved its clocks from 00:00 to 01:00 on 1 October 2023.

// Each home's page items are made once and kept; every visit binds them to
// a fresh state, and the Meeting notes page, while hidden, leaves the app's
// requests for its next visit.
TEST_F(Homes, AVisitKeepsThePageItemsAndGivesThemFreshState) {
    std::unique_ptr<meetings::MeetingStore> store = meetings::MeetingStore::withoutFiles();
    ProductHomesView homes(model, store.get());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& e : list)
            warnings.append(e.toString());
    });
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
Window {
    id: w
    required property ProductHomesView homes
    width: 800; height: 600; visible: true
    ProductPage { anchors.fill: parent; homes: w.homes }
})",
                      QUrl(QStringLiteral("file:///homes.qml")));
    std::unique_ptr<QObject> made(
        component.createWithInitialProperties({{QStringLiteral("homes"), QVariant::fromValue(&homes)}}));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    // The outermost visible item drawing `state`, if any.
    const std::function<QQuickItem*(QQuickItem*, QObject*)> itemOf = [&](QQuickItem* in,
                                                                         QObject* state) -> QQuickItem* {
        for (QQuickItem* item : in->childItems()) {
            if (!item->isVisible())
                continue;
            if (item->property("page").value<QObject*>() == state)
                return item;
            if (QQuickItem* found = itemOf(item, state))
                return found;
        }
        return nullptr;
    };
    const auto visit = [&](ProductHome home) {
        homes.chooseHome(int(std::find(allProductHomes().begin(), allProductHomes().end(), home) -
                             allProductHomes().begin()));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    std::map<ProductHome, QPointer<QQuickItem>> items;
    std::map<ProductHome, QPointer<QObject>> states;
    for (ProductHome home : {ProductHome::inbox, ProductHome::here, ProductHome::meetings, ProductHome::voice,
                             ProductHome::agents, ProductHome::inbox, ProductHome::meetings, ProductHome::here,
                             ProductHome::voice}) {
        visit(home);
        QObject* state = homes.pageState(home);
        ASSERT_TRUE(state) << int(home);
        QQuickItem* item = itemOf(window->contentItem(), state);
        ASSERT_TRUE(item) << int(home);
        if (states.count(home)) {
            EXPECT_EQ(item, items[home].data()) << "the same items again " << int(home);
            EXPECT_NE(state, states[home].data()) << "a fresh state " << int(home);
            EXPECT_TRUE(states[home].isNull()) << "the last visit's state is gone " << int(home);
        }
        items[home] = item;
        states[home] = state;
    }

    // A meeting to open while the page is hidden waits for its next visit.
    visit(ProductHome::inbox);
    listState(model).setMeetingToOpen(QStringLiteral("11111111-2222-3333-4444-555555555555"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(listState(model).meetingToOpen().has_value());
    visit(ProductHome::meetings);
    EXPECT_FALSE(listState(model).meetingToOpen().has_value());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

struct ComingUp : ::testing::Test {
    Calendar asuncion{QTimeZone("America/Asuncion")};
    // 30 September, 20:00 local (-04:00).
    Timestamp now = utc(2023, 10, 1, 0);
    // 1 October starts at 01:00 local, 04:00 UTC.
    Timestamp october1 = utc(2023, 10, 1, 4);

    Meeting meeting(const char* id, Timestamp start, double length = 1800, bool attendees = true) {
        Meeting m = halfHourMeeting(QString::fromUtf8(id), start, attendees ? TextList{"a@example.com"} : TextList{});
        m.end = start + length;
        return m;
    }
};

TEST_F(ComingUp, TheWindowKeepsMeetingsWithPeopleThatHaveNotEndedOnceEach) {
    ASSERT_TRUE(asuncion.timeZone.isValid());
    Meeting uidA = meeting("copy-1", now + 3600);
    uidA.uid = QStringLiteral("event");
    Meeting uidB = meeting("copy-2", now + 60);
    uidB.uid = QStringLiteral("event");
    const std::vector<Meeting> meetings{
        meeting("ends-now", now - 1800, 1800),
        meeting("under-way", now - 600),
        meeting("no-people", now + 600, 1800, false),
        meeting("last-minute", october1 - 60),
        meeting("at-window-end", october1),
        uidA,
        uidB,
        meeting("no-uid-1", now + 120),
        meeting("no-uid-2", now + 120),
    };
    std::vector<QString> ids;
    for (const Meeting& m : comingUpMeetings(meetings, now, 1, asuncion))
        ids.push_back(m.id);
    EXPECT_EQ(ids, (std::vector<QString>{"under-way", "no-uid-1", "no-uid-2", "copy-1", "last-minute"}));
}

TEST_F(ComingUp, DaysAndTheirTitlesFollowTheZonesDayStarts) {
    ASSERT_TRUE(asuncion.timeZone.isValid());
    const std::vector<Meeting> meetings{meeting("yesterday", now - 86400, 2 * 86400),
                                        meeting("gap-day", utc(2023, 10, 1, 5)),
                                        meeting("gap-day-2", utc(2023, 10, 1, 20)),
                                        meeting("in-a-week", utc(2023, 10, 9, 15))};
    const std::vector<Timestamp> days = comingUpDays(meetings, now, asuncion);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0], utc(2023, 9, 30, 4)); // midnight -04:00
    EXPECT_EQ(days[1], october1);
    EXPECT_EQ(days[2], utc(2023, 10, 9, 3)); // midnight -03:00
    EXPECT_TRUE(comingUpDays({}, now, asuncion).empty());

    const test::ScopedLocale english;
    const QString monday = QStringLiteral("Monday");
    const struct {
        Timestamp day;
        QString title;
    } rows[] = {
        {days[0], QStringLiteral("Today")},
        {now - 3 * 86400, QStringLiteral("Today")},
        {days[1], QStringLiteral("Tomorrow")},
        {utc(2023, 10, 1, 4, 30), QStringLiteral("Tomorrow")},
        {days[2], monday},
    };
    for (const auto& row : rows)
        EXPECT_EQ(comingUpDayTitle(row.day, now, asuncion), row.title) << row.day.seconds;
}

} // namespace
} // namespace brx::windows::product_homes_test
