// The list's sections drawn offscreen: the head row's "Go through them"
// starts a deck, its "more" menu puts everything away, and the team-inbox
// heading shows its cards; with no QML warning.
#include "day/DayReview.h"
#include "day/DayReviewCard.h"
#include "day/Deck.h"
#include "day/GamePlanFeed.h"
#include "day/NextMeetingRow.h"
#include "day/PlanAskBar.h"
#include "day/RestOfTodayStrip.h"
#include "panel/MeetingCard.h"
#include "panel/MeetingStrip.h"
#include "panel/PanelListArea.h"
#include "panel/PanelListSections.h"
#include "panel/PanelPages.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "panel/PanelView.h"
#include "panel/PanelViewState.h"
#include "tests/support/EdgeTravel.h"
#include "tests/support/FilesAskedFor.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"
#include "ui/Notifier.h"

#include <qcoro/qcorotask.h>

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <functional>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brx::sections_view_test {
namespace {

using test::q;
using test::str;

Loop viewCard(int i) {
    Loop l;
    l.id = QStringLiteral("v%1").arg(i);
    l.kind = Loop::Kind::reply;
    l.status = Loop::Status::open;
    l.title = QStringLiteral("Item %1").arg(i);
    l.counterpart = QStringLiteral("Ana Lima");
    return l;
}

// The first item under `from` with the object name, depth first.
QQuickItem* named(QQuickItem* from, const QString& name) {
    if (!from)
        return nullptr;
    if (from->objectName() == name && from->isVisible())
        return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = named(child, name))
            return found;
    return nullptr;
}

void clickItem(QQuickWindow* window, QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

// A window with the list's sections, given as its `sections`.
constexpr const char* kSectionsWindow = R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 420; height: 700; visible: true
    property var sections: null
    PanelListSections { width: 400; sections: win.sections }
})";

class PanelListSectionsView : public ::testing::Test {
  protected:
    PanelListSectionsView() {
        QObject::connect(&window.engine, &QQmlEngine::warnings,
                         [this](const QList<QQmlError>& w) { warnings += w; });
        std::vector<Loop> loops;
        for (int i = 0; i < 3; ++i)
            loops.push_back(viewCard(i));
        Loop team = viewCard(9);
        team.gmail = GmailRef{};
        team.gmail->teamInbox = q("support@firm.example");
        loops.push_back(team);
        coreState(model).setLoops(loops);
        Preferences prefs = coreState(model).prefs();
        prefs.glassSea = false;
        coreState(model).setPrefs(prefs);
        markPlanStarted(model);
        state.inWindow = true;
        sections = std::make_unique<PanelListSectionsModel>(model, state);
        follow();
    }
    ~PanelListSectionsView() override {
        for (const QQmlError& w : warnings)
            ADD_FAILURE() << str(w.toString());
    }
    void follow() {
        sections->setInputs(list::computeListInputs(model, state));
        QCoreApplication::processEvents();
    }
    void show() {
        ASSERT_TRUE(window.window) << window.error;
        window.window->setProperty("sections", QVariant::fromValue(sections.get()));
        QCoreApplication::processEvents();
    }
    QQuickItem* find(const char* name) const { return named(window.window->contentItem(), q(name)); }
    bool hasPart(const char* part) const {
        for (int i = 0; i < sections->rowCount(); ++i)
            if (sections->data(sections->index(i), PanelListSectionsModel::DelegateRole).toString() == q(part))
                return true;
        return false;
    }
    // Late on a Wednesday morning, with a meeting left this afternoon: the
    // strip of the rest of today comes (it reads the rest of today a turn
    // later; the list follows it).
    void meetingLeftToday() {
        const Timestamp now = test::local(test::kWednesday, 11, 0);
        coreState(model).exactNow = now;
        coreState(model).setShownNow(now);
        markPlanStarted(model);
        coreState(model).setMeetings(
            {test::halfHourMeeting(q("Launch plan"), test::local(test::kWednesday, 14, 0))});
        follow();
    }

    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    PanelViewState state;
    std::unique_ptr<PanelListSectionsModel> sections;
    test::QmlWindow window{kSectionsWindow};
    QList<QQmlError> warnings;
};

TEST_F(PanelListSectionsView, TheHeadRowsButtonsAndTheTeamInboxHeadingAct) {
    show();
    QQuickItem* deck = find("partButton:goThrough");
    ASSERT_TRUE(deck)
        << sections->rowCount() << " parts, " << needsYou(model).size() << " need the user, first "
        << str(sections->data(sections->index(0), PanelListSectionsModel::KeyRole).toString()) << " buttons "
        << sections->data(sections->index(0), PanelListSectionsModel::ButtonsRole).toList().size();
    clickItem(window.window, deck);
    ASSERT_TRUE(listState(model).deck().has_value());

    QQuickItem* team = find("teamInboxToggle");
    ASSERT_TRUE(team);
    clickItem(window.window, team);
    EXPECT_TRUE(listState(model).teamInboxOpen());

    // The part's menu is made as it first opens.
    QQuickItem* more = find("partMenu");
    ASSERT_TRUE(more);
    EXPECT_FALSE(qvariant_cast<QObject*>(more->property("popup")));
    // A click can land while the list still lays out after the team inbox
    // opened; the button is clicked again until its menu is made.
    QObject* popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if ((popup = qvariant_cast<QObject*>(more->property("popup"))))
            return true;
        clickItem(window.window, more);
        return (popup = qvariant_cast<QObject*>(more->property("popup"))) != nullptr;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
    QTest::keyClick(window.window, Qt::Key_Down);
    QTest::keyClick(window.window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return needsYou(model).empty(); }));
}

// After hours, beside cards still open, the day's review is drawn by its
// card in the list; it goes again once there is no review to show.
TEST_F(PanelListSectionsView, TheDaysReviewComesInAfterHoursWithItsCard) {
    dayState(model).setShutdownOverride(true);
    dayState(model).setShutdownOverrideDay(Calendar::current().dayNumber(coreState(model).exactNow));
    day::DayReview review;
    review.cameIn = 4;
    review.wentOut = 2;
    review.replies = 2;
    sections->dayReviewCard()->setReview(review);
    follow();
    const auto hasPart = [&](const char* part) {
        for (int i = 0; i < sections->rowCount(); ++i)
            if (sections->data(sections->index(i), PanelListSectionsModel::DelegateRole).toString() == q(part))
                return true;
        return false;
    };
    ASSERT_TRUE(hasPart("dayReview"));
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("dayReviewTraffic") != nullptr; }));

    dayState(model).setShutdownOverride(false);
    follow();
    EXPECT_FALSE(hasPart("dayReview"));
}

// The parts made with the list stand at once, with nothing made to move
// them; a part that comes once the list stands fades in, and one that goes
// is drawn while it fades out.
TEST_F(PanelListSectionsView, APartComingOnceTheListStandsFadesInAndThoseMadeWithItStand) {
    show();
    QQuickItem* list = window.window->contentItem()->childItems().value(0);
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("settled").toBool(); }));
    // The parts stand in the list's content.
    QQuickItem* parts = list->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(parts);
    const QList<QQuickItem*> first = parts->childItems();
    ASSERT_FALSE(first.isEmpty());
    for (QQuickItem* part : first) {
        EXPECT_EQ(part->opacity(), 1);
        for (QObject* o : part->children())
            EXPECT_FALSE(o->inherits("QQuickAbstractAnimation") || o->inherits("QQuickBehavior"))
                << o->metaObject()->className();
    }

    // What each new part goes through is heard as it happens, so that a
    // look that comes late still sees it.
    QObject hearing;
    std::map<QQuickItem*, double> faintest;
    QObject::connect(parts, &QQuickItem::childrenChanged, &hearing, [&] {
        for (QQuickItem* part : parts->childItems())
            if (!first.contains(part) && !faintest.contains(part)) {
                faintest[part] = part->opacity();
                QObject::connect(part, &QQuickItem::opacityChanged, &hearing,
                                 [&, part] { faintest[part] = std::min(faintest[part], part->opacity()); });
            }
    });
    dayState(model).setShutdownOverride(true);
    dayState(model).setShutdownOverrideDay(Calendar::current().dayNumber(coreState(model).exactNow));
    day::DayReview review;
    review.cameIn = 4;
    sections->dayReviewCard()->setReview(review);
    follow();
    // The list lays its parts out on its next pass.
    QQuickItem* added = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QQuickItem* part : parts->childItems())
            if (!first.contains(part) && part->property("kind").toString() == q("dayReview"))
                added = part;
        return added != nullptr;
    }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return added->opacity() == 1; }, 2000));
    EXPECT_LT(faintest[added], 1) << "the review fades in";

    // The day opens again: the review goes, drawn until it has faded.
    const QPointer<QQuickItem> leaving = added;
    faintest[added] = 1;
    QSignalSpy flagged(leaving.data(), SIGNAL(leavingChanged()));
    dayState(model).setShutdownOverride(false);
    follow();
    ASSERT_FALSE(hasPart("dayReview"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !leaving || !leaving->isVisible() || !leaving->parentItem(); }, 3000));
    EXPECT_GE(flagged.count(), 1) << "the review is drawn as it goes";
    // A part let go before its motion ends would stop at the fade's first
    // steps; this one fades past halfway.
    EXPECT_LT(faintest[added], 0.5) << "the review fades out as it goes";
}

// A card that leaves the list is still drawn while it washes out, and its
// row goes once the wash is over.
TEST_F(PanelListSectionsView, ALeavingCardWashesOutBeforeItsRowGoes) {
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("cardRow:v1") != nullptr; }));
    changeLoop(model, q("v1"), [](Loop& l) { l.status = Loop::Status::done; });
    follow();
    // The view takes the removal on its next pass; the row stays drawn.
    QQuickItem* leaving = find("cardRow:v1");
    ASSERT_TRUE(leaving) << "the leaving card is still drawn";
    EXPECT_TRUE(QTest::qWaitFor([&] { return leaving->property("leaving").toBool(); }));
    EXPECT_EQ(find("cardRow:v1"), leaving);
    EXPECT_TRUE(QTest::qWaitFor([&] { return find("cardRow:v1") == nullptr; }, 3000));
    EXPECT_TRUE(find("cardRow:v2")) << "the cards that stay keep their rows";
}

// A card that comes once the list stands moves in from the top edge, its
// whole height, as it fades in.
TEST_F(PanelListSectionsView, ACardComingOnceTheListStandsMovesInFromTheTopEdge) {
    show();
    QQuickItem* list = window.window->contentItem()->childItems().value(0);
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("settled").toBool() && find("cardRow:v1") != nullptr; }));
    const auto card = [&] { return named(find("cardRow:v5"), q("cardView")); };
    const test::Travel coming = test::travelOf(
        card,
        [&] {
            addLoop(model, viewCard(5));
            follow();
        },
        test::Rest::after);
    ASSERT_GT(coming.size.height(), 20);
    EXPECT_GE(coming.farthest.y(), test::kSeenShare * coming.size.height());
}

// The items under `from` whose class name starts with `kind`, shown or not.
void collect(QQuickItem* from, const char* kind, std::vector<QQuickItem*>& out) {
    if (QString::fromLatin1(from->metaObject()->className()).startsWith(QLatin1String(kind)))
        out.push_back(from);
    for (QQuickItem* child : from->childItems())
        collect(child, kind, out);
}

// A run of cards makes a heading only when it has a title, its rows standing
// under it; a row is as large as the run gives it, its content, however large,
// sizing it no further.
TEST_F(PanelListSectionsView, ARunMakesOnlyTheHeadingItShowsAndItsRowsTakeTheSizeItGives) {
    // The runs' headings made and without one, once the rows are drawn.
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        int titled = 0, untitled = 0;
        std::vector<QQuickItem*> runs;
        collect(window.window->contentItem(), "PanelSectionCards", runs);
        for (QQuickItem* run : runs) {
            std::vector<QQuickItem*> labels, rows;
            collect(run, "SectionLabel", labels);
            collect(run, "WashRow", rows);
            EXPECT_LE(labels.size(), 1u);
            if (labels.empty()) {
                ++untitled;
            } else {
                ++titled;
                QQuickItem* label = labels.front();
                EXPECT_TRUE(label->isVisible());
                EXPECT_FALSE(label->property("title").toString().isEmpty());
                EXPECT_GT(label->height(), 0);
                EXPECT_GE(run->property("rowsTop").toReal(), label->mapToItem(run, QPointF(0, label->height())).y());
            }
            for (QQuickItem* row : rows) {
                EXPECT_EQ(row->width(), run->width());
                EXPECT_GT(row->height(), 0);
                EXPECT_EQ(row->implicitWidth(), 0) << "the row's content does not size it";
                EXPECT_EQ(row->implicitHeight(), 0) << "the row's content does not size it";
            }
        }
        return std::pair{titled, untitled};
    };
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("cardRow:v1") != nullptr; }));
    EXPECT_EQ(check("plain list"), (std::pair{0, 1}));

    // In the glass look with two panes each group of cards has its title.
    Preferences prefs = coreState(model).prefs();
    prefs.glassSea = true;
    coreState(model).setPrefs(prefs);
    state.twoPanes = true;
    follow();
    QTest::qWait(50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("cardRow:v1") != nullptr; }));
    const auto [titled, untitled] = check("glass groups");
    EXPECT_GT(titled, 0);
    EXPECT_EQ(untitled, 0);
}

// A shown round button of a row whose help starts with `help`.
QQuickItem* restingButton(QQuickItem* from, const QString& help) {
    if (!from || !from->isVisible())
        return nullptr;
    if (QString::fromLatin1(from->metaObject()->className()).startsWith(QLatin1String("IconButton")) &&
        from->property("help").toString().startsWith(help))
        return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = restingButton(child, help))
            return found;
    return nullptr;
}

// A resting card's Later and Done come only under the pointer, and Done
// there marks the item done.
TEST_F(PanelListSectionsView, ARestingCardsButtonsComeUnderThePointerAndDoneThereActs) {
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("cardRow:v1") != nullptr; }));
    QQuickItem* row = find("cardRow:v1");
    EXPECT_FALSE(restingButton(row, q("Done"))) << "no buttons away from the pointer";
    QTest::mouseMove(window.window, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return restingButton(row, q("Done")) != nullptr; }));
    EXPECT_TRUE(restingButton(row, q("Later")));
    clickItem(window.window, restingButton(row, q("Done")));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const Loop* loop = findLoop(model, q("v1"));
        return loop && loop->status == Loop::Status::done;
    }));
}

// Rows come and go as the list scrolls: each drawn row shows its own card,
// also after cards scrolled away left the list, with no QML warning.
TEST_F(PanelListSectionsView, ScrolledRowsShowTheirOwnCards) {
    std::vector<Loop> loops;
    for (int i = 0; i < 60; ++i) {
        Loop l = viewCard(i);
        l.counterpart = QStringLiteral("Person %1").arg(i);
        loops.push_back(l);
    }
    coreState(model).setLoops(loops);
    state.showAll = true;
    follow();
    test::QmlWindow scrolled{R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 420; height: 500; visible: true
    property var sections: null
    property alias position: flick.contentY
    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: list.height
        PanelListSections { id: list; width: 400; sections: win.sections; scroller: flick }
    }
})"};
    ASSERT_TRUE(scrolled.window) << scrolled.error;
    scrolled.window->setProperty("sections", QVariant::fromValue(sections.get()));
    const auto drawnRows = [&] {
        std::vector<QQuickItem*> rows;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName().startsWith(u"cardRow:") && item->isVisible() && item->objectName() != "cardRow:")
                rows.push_back(item);
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(scrolled.window->contentItem());
        return rows;
    };
    const auto cardOf = [](QQuickItem* row) -> QObject* {
        std::function<QObject*(QQuickItem*)> walk = [&](QQuickItem* item) -> QObject* {
            if (QObject* card = item->property("card").value<QObject*>())
                return card;
            for (QQuickItem* child : item->childItems())
                if (QObject* card = walk(child))
                    return card;
            return nullptr;
        };
        return walk(row);
    };
    const auto eachRowShowsItsCard = [&](const char* when) {
        const std::vector<QQuickItem*> rows = drawnRows();
        EXPECT_FALSE(rows.empty()) << when;
        for (QQuickItem* row : rows) {
            const QString id = row->objectName().mid(8);
            QObject* card = cardOf(row);
            ASSERT_TRUE(card) << when << " " << str(id);
            EXPECT_EQ(card->property("loopId").toString(), id) << when;
        }
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drawnRows().empty(); }));
    for (int y : {600, 1500, 3000, 1200, 0, 2400}) {
        scrolled.window->setProperty("position", y);
        QTest::qWait(20);
        eachRowShowsItsCard("scrolled");
    }
    // Cards above the view leave the list.
    for (int i = 0; i < 20; ++i)
        changeLoop(model, QStringLiteral("v%1").arg(i), [](Loop& l) { l.status = Loop::Status::done; });
    follow();
    QTest::qWait(1200);
    scrolled.window->setProperty("position", 0);
    QTest::qWait(20);
    eachRowShowsItsCard("after the cards left");
    EXPECT_TRUE(scrolled.warnings.isEmpty()) << str(scrolled.warnings.join(u'\n'));
}

// With a meeting still to come, the rest of today is drawn by its strip,
// which a click on its header opens into the day's rows and closes again,
// the rows kept while they go.
TEST_F(PanelListSectionsView, TheRestOfTodayOpensAndClosesInItsStrip) {
    meetingLeftToday();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasPart("restOfToday"); })) << sections->rowCount() << " parts, first "
                       << str(sections->data(sections->index(0), PanelListSectionsModel::KeyRole).toString());
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("restOfTodayHeader") != nullptr; }));
    EXPECT_EQ(find("restOfTodayRows"), nullptr);

    clickItem(window.window, find("restOfTodayHeader"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("restOfTodayRows") != nullptr; }));
    EXPECT_TRUE(sections->restOfToday()->expanded());
    EXPECT_FALSE(sections->restOfToday()->rows().isEmpty());
    // The meeting is drawn as the day plan card draws its meetings: the
    // next one, with the filled marker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("restOfTodayRow:meeting") != nullptr; }));
    const auto* meetingRow = qvariant_cast<QQuickItem*>(find("restOfTodayRow:meeting")->property("item"));
    ASSERT_TRUE(meetingRow);
    EXPECT_EQ(meetingRow->property("marker").toString(), q("next"));

    // Closing, the rows stay drawn while they fade and move away.
    clickItem(window.window, find("restOfTodayHeader"));
    EXPECT_FALSE(sections->restOfToday()->expanded());
    EXPECT_TRUE(sections->restOfToday()->rows().isEmpty());
    ASSERT_NE(find("restOfTodayRow:meeting"), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("restOfTodayRows") == nullptr; }));
}

// The strip starts closed each time its part comes into the list, also
// when it left while the rest of today stayed (here while the day stood
// beside the list).
TEST_F(PanelListSectionsView, TheRestOfTodayComesBackClosed) {
    meetingLeftToday();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasPart("restOfToday"); }));
    sections->restOfToday()->toggle();
    ASSERT_TRUE(sections->restOfToday()->expanded());

    state.dayBeside = true;
    follow();
    ASSERT_FALSE(hasPart("restOfToday"));
    state.dayBeside = false;
    follow();
    ASSERT_TRUE(hasPart("restOfToday"));
    EXPECT_FALSE(sections->restOfToday()->expanded());
}

// While the day's plan is due, its part is the day plan card, whose "Start
// my day" starts the day and puts the card away.
TEST_F(PanelListSectionsView, TheDayPlanCardStartsTheDay) {
    dayState(model).setPlanStartedDay(std::nullopt);
    list::PanelListInputs in = list::computeListInputs(model, state);
    in.planDueHere = true;
    sections->setInputs(in);
    QCoreApplication::processEvents();
    ASSERT_EQ(sections->data(sections->index(0), PanelListSectionsModel::DelegateRole).toString(), q("dayPlan"));
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("startMyDay") != nullptr; }));
    clickItem(window.window, find("startMyDay"));
    EXPECT_TRUE(dayState(model).planStartedDay().has_value());
    follow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return find("startMyDay") == nullptr; }));
}

// The first read's state card, once shown, asks whether notifications
// reach, and its line says they can be closed once they do.
TEST(PanelListSectionsStateView, TheFirstReadsCardAsksWhetherNotificationsReachAsItShows) {
    OwnedModel readerOwned;
    AppModel& reader = *readerOwned;
    listState(reader).notifier->authorization = [] { return Notifier::Authorization::authorized; };
    GoogleAccount account;
    account.email = q("sam@example.com");
    sourcesState(reader).setGoogleAccounts({account});
    sourcesState(reader).setReadingFirstInbox(true);
    PanelViewState state;
    PanelListSectionsModel sections(reader, state);
    sections.setInputs({});
    QCoreApplication::processEvents();
    ASSERT_FALSE(state.notificationsAllowed);
    test::QmlWindow window{kSectionsWindow};
    ASSERT_TRUE(window.window) << window.error;
    window.window->setProperty("sections", QVariant::fromValue(&sections));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.notificationsAllowed; }));
}

// A window that makes `component` for the panel once it is given one.
QByteArray panelWindow(const char* component) {
    return QString::fromLatin1(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 420; height: 700; visible: true
    property PanelViewModel panel: null
    Loader {
        anchors.fill: parent
        active: win.panel !== null
        sourceComponent: %1 { panel: win.panel }
    }
})").arg(QLatin1String(component)).toUtf8();
}

// Under the list, while there is something to show, the ask bar invites the
// user to ask.
TEST(PanelColumnView, TheAskBarShowsUnderTheListAndOpensThePalette) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    coreState(model).setLoops({viewCard(0)});
    markPlanStarted(model);
    // The game plan beside the day column, with a card on its list.
    Preferences prefs = coreState(model).prefs();
    prefs.gamePlan = true;
    prefs.classicLook = false;
    coreState(model).setPrefs(prefs);
    PanelViewModel panel(model, true);
    panel.setDayBeside(true);
    QList<QQmlError> warnings;
    test::QmlWindow window(panelWindow("PanelColumn").constData());
    QObject::connect(&window.engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    ASSERT_TRUE(window.window) << window.error;
    window.window->setProperty("panel", QVariant::fromValue(&panel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.planAskBar(); }));
    QQuickItem* bar = named(window.window->contentItem(), q("planAskBar"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        bar = named(window.window->contentItem(), q("planAskBar"));
        return bar && bar->height() > 0 && bar->opacity() == 1;
    }));
    EXPECT_LE(bar->width(), 420 - 2 * 12);
    panel.sections()->planAskBar()->askBarClicked();
    EXPECT_TRUE(listState(model).paletteOpen());
    // A screen reader finds the bar as one button and its press opens the
    // palette too.
    listState(model).setPaletteOpen(false);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Button);
    ASSERT_NE(spoken->actionInterface(), nullptr);
    spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(listState(model).paletteOpen());
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << str(w.toString());
}

// The glass tabs come above the list as soon as the panel's place asks for
// them: the list column takes its height under them at once, and once.
TEST(PanelViewView, TheTabsStandAboveTheListAsSoonAsThePlaceAsksForThem) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    coreState(model).setLoops({viewCard(0)});
    markPlanStarted(model);
    Preferences prefs = coreState(model).prefs();
    prefs.glassSea = true;
    coreState(model).setPrefs(prefs);
    PanelViewModel panel(model, true);
    QList<QQmlError> warnings;
    test::QmlWindow window(panelWindow("PanelView").constData());
    QObject::connect(&window.engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    ASSERT_TRUE(window.window) << window.error;
    window.window->setProperty("panel", QVariant::fromValue(&panel));
    QTest::qWait(50);
    const double alone = panel.state().columnHeight;
    EXPECT_GT(alone, 0);
    panel.setPlace({.twoPanes = true, .glassSea = true});
    ASSERT_EQ(panel.topRowName(), q("glassTabs"));
    const double told = panel.state().columnHeight;
    QTest::qWait(50);
    EXPECT_NE(told, alone);
    EXPECT_EQ(panel.state().columnHeight, told);
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << str(w.toString());
}

// With the day column beside and the game plan chosen, the plan's feed
// stands for the list with the cards as its rows; it comes back afresh.
TEST_F(PanelListSectionsView, TheGamePlanFeedStandsForTheListWhileItsPartShows) {
    Preferences prefs = coreState(model).prefs();
    prefs.gamePlan = true;
    coreState(model).setPrefs(prefs);
    state.dayBeside = true;
    follow();
    ASSERT_TRUE(hasPart("gamePlan"));
    day::GamePlanFeedModel* first = sections->gamePlanFeed();
    ASSERT_TRUE(first);
    show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return find("feedRow") != nullptr; }));

    prefs.gamePlan = false;
    coreState(model).setPrefs(prefs);
    follow();
    EXPECT_FALSE(hasPart("gamePlan"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return find("feedRow") == nullptr; }));

    prefs.gamePlan = true;
    coreState(model).setPrefs(prefs);
    follow();
    ASSERT_TRUE(hasPart("gamePlan"));
    EXPECT_NE(sections->gamePlanFeed(), first) << "the feed comes back afresh";
    EXPECT_TRUE(QTest::qWaitFor([&] { return find("feedRow") != nullptr; }));
}

// The tray's compact list draws a one-line row per card, from the row's
// file and bound to its card; a tap focuses the card.
TEST_F(PanelListSectionsView, TheCompactListsRowsFollowTheirCardsAndATapFocusesOne) {
    const auto compact = [&] {
        list::PanelListInputs in = list::computeListInputs(model, state);
        in.menuGlass = true;
        sections->setInputs(in);
        QCoreApplication::processEvents();
    };
    compact();
    show();
    const auto rowOf = [&](const QString& title) -> QQuickItem* {
        std::vector<QQuickItem*> rows;
        collect(window.window->contentItem(), "PanelSimpleRow_QMLTYPE_", rows);
        for (QQuickItem* row : rows)
            if (row->property("title").toString() == title)
                return row;
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(q("Item 1")) != nullptr; }));
    QQuickItem* row = rowOf(q("Item 1"));
    EXPECT_FALSE(row->property("selected").toBool());
    window.layOut();
    clickItem(window.window, row);
    EXPECT_EQ(coreState(model).focusedLoopID(), std::optional<QString>(q("v1")));
    compact();
    row = rowOf(q("Item 1"));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->property("selected").toBool()) << "the row follows its card";
}

// The list area in a padded frame, its list content made with it and
// keeping each width it is given.
constexpr const char* kFramedListArea = R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 420; height: 700; visible: true
    required property PanelPagesModel pages
    required property PanelListAreaModel area
    Item {
        anchors.fill: parent
        anchors.margins: 10
        PanelMainArea {
            anchors.left: parent.left
            anchors.right: parent.right
            height: 600
            pages: win.pages
            area: win.area
            Item {
                objectName: "listContent"
                property var widths: []
                width: parent ? parent.width : 0
                onWidthChanged: widths.push(width)
            }
        }
    }
})";

// The list's parts are laid out as the list is made at the width they have
// before the area's own is given, then once more at the width the area
// leaves them: never at a guess of the area's width, nor at each step of
// its own coming, which would lay out every part again.
TEST_F(PanelListSectionsView, TheListIsLaidOutAgainOnlyAtItsFinalWidth) {
    PanelPagesModel pages(model, state);
    PanelListAreaModel area(model, state);
    test::QmlWindow framed(kFramedListArea,
                           {{q("pages"), QVariant::fromValue(&pages)}, {q("area"), QVariant::fromValue(&area)}});
    ASSERT_TRUE(framed.window) << framed.error;
    QQuickItem* content = named(framed.window->contentItem(), q("listContent"));
    ASSERT_TRUE(content);
    std::vector<double> widths;
    for (const QVariant& w : content->property("widths").toList())
        widths.push_back(w.toDouble());
    ASSERT_FALSE(widths.empty());
    EXPECT_LE(widths.size(), 2u);
    EXPECT_EQ(widths.back(), 400 - 2 * area.padding());
    for (double w : widths)
        EXPECT_TRUE(w <= 0 || w == widths.back()) << w << " is a width the area never has";
    for (const QString& w : framed.warnings)
        ADD_FAILURE() << str(w);
}

// The main area's page card in the window, once made.
QQuickItem* pageCardIn(QQuickWindow* window) {
    const std::vector<QObject*> made = test::madeOf(window, "PanelPageCard");
    return made.empty() ? nullptr : qobject_cast<QQuickItem*>(made.back());
}

// The page the card shows now, none while the list shows.
QQuickItem* pageShownBy(QQuickItem* card) {
    auto* page = card ? card->property("page").value<QQuickItem*>() : nullptr;
    return page ? page->property("item").value<QQuickItem*>() : nullptr;
}

// The page card is read and made the first time a page shows, not with the
// list; the page then comes in with its motion and goes with it, and the card
// stays once the page has gone. A deck walk's page comes and goes by the
// trailing edge the same way.
TEST_F(PanelListSectionsView, ThePageCardIsMadeWhenAPageFirstShowsAndItsPageComesIn) {
    PanelPagesModel pages(model, state);
    PanelListAreaModel area(model, state);
    test::FilesAskedFor files;
    test::QmlWindow framed(kFramedListArea,
                           {{q("pages"), QVariant::fromValue(&pages)}, {q("area"), QVariant::fromValue(&area)}},
                           [&](QQmlEngine& engine) { engine.addUrlInterceptor(&files); });
    ASSERT_TRUE(framed.window) << framed.error;
    const auto cards = [&] { return test::madeOf(framed.window, "PanelPageCard").size(); };
    QTest::qWait(20);
    EXPECT_EQ(cards(), 0u);
    ASSERT_TRUE(files.asked(q("PanelMainArea.qml")));
    EXPECT_FALSE(files.asked(q("PanelPageCard.qml")));
    EXPECT_FALSE(files.asked(q("PageCard.qml")));

    QQuickItem* card = nullptr;
    // The page the card shows now.
    const auto shown = [&] {
        card = pageCardIn(framed.window);
        return pageShownBy(card);
    };
    // The page comes down from the top edge, its whole height, as it fades
    // in; it goes back up as the list shows again, drawn until it has gone.
    const test::Travel coming =
        test::travelOf(shown, [&] { listState(model).setShortcutsOpen(true); }, test::Rest::after);
    ASSERT_EQ(cards(), 1u);
    ASSERT_TRUE(card);
    EXPECT_GT(coming.size.height(), 100);
    EXPECT_GE(coming.farthest.y(), test::kSeenShare * coming.size.height()) << "the page comes in with its motion";
    EXPECT_EQ(card->width(), 400);

    const test::Travel going = test::travelOf(shown(), [&] { pages.closeShortcuts(); }, test::Rest::before);
    EXPECT_GE(going.farthest.y(), test::kSeenShare * going.size.height()) << "the page goes with its motion";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !card->isVisible(); }, 2000));
    EXPECT_EQ(cards(), 1u);

    // A deck walk comes in from the trailing edge, its whole width, and goes
    // back to it.
    const test::Travel deckComing = test::travelOf(shown, [&] { day::startDeck(model, false); }, test::Rest::after);
    EXPECT_GE(deckComing.farthest.x(), test::kSeenShare * deckComing.size.width());
    const test::Travel deckGoing = test::travelOf(shown(), [&] { day::endDeck(model); }, test::Rest::before);
    EXPECT_GE(deckGoing.farthest.x(), test::kSeenShare * deckGoing.size.width());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !card->isVisible(); }, 2000));
    for (const QString& w : framed.warnings)
        ADD_FAILURE() << str(w);
}

// A page opened again while it still leaves (the list showed for a moment)
// comes in afresh, with the model its page has now, while the one that went
// goes on leaving; the model that went, let go of, is read no more.
TEST_F(PanelListSectionsView, APageOpenedAgainAsItLeavesComesAfreshWithItsNewModel) {
    PanelPagesModel pages(model, state);
    PanelListAreaModel area(model, state);
    test::QmlWindow framed(kFramedListArea,
                           {{q("pages"), QVariant::fromValue(&pages)}, {q("area"), QVariant::fromValue(&area)}});
    ASSERT_TRUE(framed.window) << framed.error;
    QTest::qWait(20);
    listState(model).setHistoryOpen(true);
    QQuickItem* card = nullptr;
    // The history view shown now, and the model it reads.
    const auto history = [&]() -> QQuickItem* {
        QQuickItem* page = pageShownBy(card);
        return page ? page->property("item").value<QQuickItem*>() : nullptr;
    };
    const auto modelShown = [&] { return history()->property("history").value<QObject*>(); };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        card = pageCardIn(framed.window);
        return history() && !card->property("moving").toBool();
    }));
    QObject* went = pages.history();
    ASSERT_TRUE(went);
    EXPECT_EQ(modelShown(), went);

    listState(model).setHistoryOpen(false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(card->property("leaving").toBool());
    listState(model).setHistoryOpen(true);
    QCoreApplication::processEvents();
    QObject* now = pages.history();
    ASSERT_TRUE(now);
    ASSERT_NE(now, went);
    EXPECT_TRUE(card->property("leaving").toBool()) << "the page that went goes on leaving";
    ASSERT_TRUE(history());
    EXPECT_EQ(modelShown(), now);

    // Past the time the model that went is kept for its leaving page.
    QTest::qWait(1000);
    ASSERT_TRUE(history());
    EXPECT_TRUE(history()->isVisible());
    EXPECT_EQ(modelShown(), pages.history());
    EXPECT_FALSE(card->property("leaving").toBool());
    for (const QString& w : framed.warnings)
        ADD_FAILURE() << str(w);
}

// The list area's scroll bar is made the first time the area has
// indicators: never in the two-pane glass layout, at once in the others.
TEST_F(PanelListSectionsView, TheScrollBarIsMadeOnlyOnceTheAreaHasIndicators) {
    state.twoPanes = true;
    state.glassSea = true;
    PanelPagesModel pages(model, state);
    PanelListAreaModel area(model, state);
    ASSERT_FALSE(area.indicators());
    test::QmlWindow framed(kFramedListArea,
                           {{q("pages"), QVariant::fromValue(&pages)}, {q("area"), QVariant::fromValue(&area)}});
    ASSERT_TRUE(framed.window) << framed.error;
    const auto bars = [&] {
        std::vector<QQuickItem*> found;
        for (QQuickItem* o : framed.window->findChildren<QQuickItem*>())
            if (o->inherits("QQuickScrollBar"))
                found.push_back(o);
        return found;
    };
    EXPECT_TRUE(bars().empty());

    state.set(&PanelViewState::twoPanes, false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(area.indicators());
    ASSERT_EQ(bars().size(), 1u);
    QQuickItem* bar = bars().front();
    ASSERT_TRUE(bar->parentItem());
    EXPECT_TRUE(bar->parentItem()->inherits("QQuickFlickable"));
    EXPECT_EQ(bar->property("orientation").toInt(), int(Qt::Vertical));
    EXPECT_EQ(bar->height(), bar->parentItem()->height()) << "laid along the list as its own bar";
    for (const QString& w : framed.warnings)
        ADD_FAILURE() << str(w);
}

// The tray's list draws the sky's glow behind it, made from its file, and
// the glow follows the clock.
TEST_F(PanelListSectionsView, TheTraysSkyGlowFollowsTheClock) {
    state.inWindow = false;
    PanelPagesModel pages(model, state);
    PanelListAreaModel area(model, state);
    ASSERT_EQ(area.backgroundName(), q("skyGlow"));
    test::QmlWindow framed(kFramedListArea,
                           {{q("pages"), QVariant::fromValue(&pages)}, {q("area"), QVariant::fromValue(&area)}});
    ASSERT_TRUE(framed.window) << framed.error;
    QQuickItem* glow = nullptr;
    for (QQuickItem* o : framed.window->findChildren<QQuickItem*>())
        if (QByteArray(o->metaObject()->className()).startsWith("SkyGlow_QMLTYPE_"))
            glow = o;
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->property("now").toDateTime(), area.now());

    const QDateTime before = area.now();
    test::setNow(model, coreState(model).exactNow + 3 * 3600);
    QCoreApplication::processEvents();
    EXPECT_NE(area.now(), before);
    EXPECT_EQ(glow->property("now").toDateTime(), area.now());
    for (const QString& w : framed.warnings)
        ADD_FAILURE() << str(w);
}

// The meeting of the moment shows as its strip, or in the classic look as
// its card; only the one that shows is made, so the meeting's notes and last
// mail are read once, and again only when the look turns.
TEST(PanelListSectionsMeetingView, OnlyTheMeetingViewThatShowsIsMadeAndReads) {
    std::vector<QString> reads; // the meeting of each read started
    const MeetingRowWork::Reads kept = MeetingRowWork::reads();
    MeetingRowWork::reads() = [&](AppModel&, Meeting meeting, CancelToken) -> QCoro::Task<> {
        reads.push_back(meeting.id);
        co_return;
    };
    for (const bool classic : {true, false}) {
        SCOPED_TRACE(classic ? "classic look" : "new look");
        reads.clear();
        {
            OwnedModel modelOwned;
            AppModel& model = *modelOwned;
            Meeting sync;
            sync.id = q("m1");
            sync.title = q("Sync");
            sync.start = coreState(model).exactNow + 300;
            sync.end = sync.start + 1800;
            coreState(model).setMeetings({sync});
            coreState(model).mutatePrefs([&](Preferences& p) {
                p.glassSea = false;
                p.classicLook = classic;
            });
            markPlanStarted(model);
            PanelViewState state;
            state.inWindow = true;
            PanelListSectionsModel sections(model, state);
            sections.setInputs(list::computeListInputs(model, state));
            QCoreApplication::processEvents();

            test::QmlWindow window(kSectionsWindow);
            ASSERT_TRUE(window.window) << window.error;
            QList<QQmlError> warnings;
            QObject::connect(&window.engine, &QQmlEngine::warnings,
                             [&](const QList<QQmlError>& w) { warnings += w; });
            window.window->setProperty("sections", QVariant::fromValue(&sections));
            QCoreApplication::processEvents();

            int row = -1;
            for (int i = 0; i < sections.rowCount(); ++i)
                if (sections.data(sections.index(i), PanelListSectionsModel::DelegateRole).toString() == q("meeting"))
                    row = i;
            ASSERT_GE(row, 0);
            const QModelIndex at = sections.index(row);
            EXPECT_EQ(sections.data(at, PanelListSectionsModel::MeetingRole).value<MeetingStripView*>() != nullptr,
                      !classic);
            EXPECT_EQ(sections.data(at, PanelListSectionsModel::MeetingCardRole).value<MeetingCardView*>() != nullptr,
                      classic);
            EXPECT_EQ(reads, std::vector<QString>{q("m1")});

            // The look turns: the other view is made in its place, and reads.
            coreState(model).mutatePrefs([&](Preferences& p) { p.classicLook = !classic; });
            sections.setInputs(list::computeListInputs(model, state));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(reads, (std::vector<QString>{q("m1"), q("m1")}));
            for (const QQmlError& w : warnings)
                ADD_FAILURE() << str(w.toString());
        }
    }
    MeetingRowWork::reads() = kept;
}

} // namespace
} // namespace brx::sections_view_test
