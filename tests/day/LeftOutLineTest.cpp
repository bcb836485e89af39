// The left-out line: its heading, summary and rows for 0, 8 and 9 entries,
// with and without a lead; opening, showing all and closing; rows that
// follow the record without a reset; the entries coming and going from the
// top edge; and the view, which loads nothing that a sender or subject names.

#include "day/LeftOutLine.h"
#include "day/WindDown.h"

#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/LeftOut.h"
#include "state/Preferences.h"
#include "tests/support/EdgeTravel.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Moments.h"
#include "tests/support/Text.h"
#include "triage/LeftOutStore.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::leftoutlinetest {
namespace {

using Reason = LeftOut::Reason;
using test::kWednesday;
using test::local;

// These tests check the left-out line at three depths: the functions that turn LeftOut records
// into texts, the LeftOutLineModel that keeps those texts in step with an AppModel, and the QML
// view drawn from that model. The text tests pass hand-made records straight in. The others record
// them through LineWorld, build a LeftOutLineModel over that world and drive it as a user would,
// by toggling, showing all and bringing in. After the record or the day changes, a test runs the
// event loop before it reads the line again, because the line is only expected to have caught up
// by then.
const QString kAccount = QStringLiteral("me@firm.example");

LeftOut entry(int n, Reason reason, Timestamp at, const QString& from = QStringLiteral("Ann Lee")) {
    LeftOut e;
    e.id = QStringLiteral("m%1").arg(n);
    e.threadId = QStringLiteral("t%1").arg(n);
    e.account = kAccount;
    e.from = from;
    e.email = QStringLiteral("ann%1@vendor.example").arg(n);
    e.subject = QStringLiteral("Subject %1").arg(n);
    // A higher n is older by a minute each: with at = 1000000, entry 0 stays at 1000000 and entry
    // 2 falls at 999880. Checks on row order rely on this, as m0 is the newest.
    e.at = at - 60.0 * n;
    e.reason = reason;
    return e;
}

// The records come newest first, m0 up to m(count-1), and share one reason, so a summary made from
// them has a single part.
std::vector<LeftOut> entries(int count, Reason reason = Reason::noReply) {
    std::vector<LeftOut> out;
    for (int i = 0; i < count; ++i)
        out.push_back(entry(i, reason, Timestamp{1000000}));
    return out;
}

// Keeps the rows' order and any repeats, so comparing with a list of ids checks places as well as
// contents.
QStringList ids(const std::vector<triage::LeftOutRowTexts>& rows) {
    QStringList out;
    for (const triage::LeftOutRowTexts& r : rows)
        out << r.id;
    return out;
}

// The last case hands the reasons over in the reverse of the order expected back, so a summary
// that merely followed its input would fail. It also has two of one reason, to tell counting from
// listing.
TEST(LeftOutLine, TheSummaryCountsByReasonInItsOrder) {
    struct Case {
        const char* what;
        std::vector<Reason> reasons;
        QString summary;
    };
    // No entries must give an empty summary rather than a zero count for some reason.
    const Case cases[] = {
        {"none", {}, QString()},
        {"one reason", {Reason::bulk, Reason::bulk}, QStringLiteral("2 bulk")},
        {"every reason, in the fixed order",
         {Reason::muted, Reason::automated, Reason::bulk, Reason::noReply, Reason::noReply},
         QStringLiteral("2 that didn't need a reply · 1 bulk · 1 automated · 1 muted")},
    };
    for (const Case& c : cases) {
        // The records are made afresh for each case, numbered by their place in its list of
        // reasons.
        std::vector<LeftOut> items;
        for (std::size_t i = 0; i < c.reasons.size(); ++i)
            items.push_back(entry(int(i), c.reasons[i], Timestamp{1000000}));
        EXPECT_EQ(triage::leftOutSummary(items), c.summary) << c.what;
    }
}

TEST(LeftOutLine, WhatTheLineShowsForNoneEightAndNineEntries) {
    const QString words = QStringLiteral("since last night");
    // The fields open and showingAll are inputs along with count and lead; everything from shown
    // on is expected output. The rows field counts the rows the texts carry, not the rows on
    // screen, which is why the closed case with eight entries still expects 8.
    struct Case {
        const char* what;
        int count;
        std::optional<QString> lead;
        bool open, showingAll;
        bool shown, nothingLeftOut;
        QString heading, emptyText, spoken;
        qsizetype rows;
        QString showAllTitle, showAllHelp;
    };
    const QString lead = QStringLiteral("Checked 9:41 AM · 2 needed you since last night");
    // Eight and nine lie on either side of the limit: eight entries all fit and get no button,
    // while nine give 8 rows and "Show all 9", or 9 rows and "Show fewer" once all are shown. A
    // lead replaces the "Left out since last night" opening of the heading, and the count by
    // reason then moves to the spoken text alone.
    const Case cases[] = {
        {"nothing and no lead: nothing at all", 0, std::nullopt, true, false, false, false, {}, {}, {}, 0, {}, {}},
        {"nothing with a lead", 0, lead, false, false, true, true, {}, lead + QStringLiteral(" · nothing left out"),
         {}, 0, {}, {}},
        {"eight, closed", 8, std::nullopt, false, false, true, false,
         QStringLiteral("Left out since last night: 8 that didn't need a reply"), {},
         QStringLiteral("Left out since last night: 8 that didn't need a reply"), 8, {}, {}},
        {"eight, open: all, no show-all", 8, std::nullopt, true, false, true, false,
         QStringLiteral("Left out since last night: 8 that didn't need a reply"), {},
         QStringLiteral("Left out since last night: 8 that didn't need a reply"), 8, {}, {}},
        {"nine, open: the first eight", 9, std::nullopt, true, false, true, false,
         QStringLiteral("Left out since last night: 9 that didn't need a reply"), {},
         QStringLiteral("Left out since last night: 9 that didn't need a reply"), 8, QStringLiteral("Show all 9"),
         QStringLiteral("Show everything Brenvix left out since last night")},
        {"nine, all", 9, std::nullopt, true, true, true, false,
         QStringLiteral("Left out since last night: 9 that didn't need a reply"), {},
         QStringLiteral("Left out since last night: 9 that didn't need a reply"), 9, QStringLiteral("Show fewer"),
         QStringLiteral("Show the first 8 again")},
        {"with a lead the summary is only spoken", 9, lead, true, false, true, false,
         lead + QStringLiteral(" · 9 left out"), {},
         lead + QStringLiteral(" · 9 left out: 9 that didn't need a reply"), 8, QStringLiteral("Show all 9"),
         QStringLiteral("Show everything Brenvix left out since last night")},
    };
    for (const Case& c : cases) {
        const triage::LeftOutLineTexts t =
            triage::leftOutLineTexts(entries(c.count), words, c.lead, c.open, c.showingAll);
        EXPECT_EQ(t.shown, c.shown) << c.what;
        EXPECT_EQ(t.nothingLeftOut, c.nothingLeftOut) << c.what;
        EXPECT_EQ(t.heading, c.heading) << c.what;
        EXPECT_EQ(t.emptyText, c.emptyText) << c.what;
        EXPECT_EQ(t.spoken, c.spoken) << c.what;
        EXPECT_EQ(qsizetype(t.rows.size()), c.rows) << c.what;
        // Worked out from the count instead of a column in the table: the offer must stay when all
        // nine are shown, since the same button then leads back to the first eight.
        EXPECT_EQ(t.offersShowAll, c.count >= 9) << c.what;
        EXPECT_EQ(t.showAllTitle, c.showAllTitle) << c.what;
        EXPECT_EQ(t.showAllHelp, c.showAllHelp) << c.what;
        // The symbol, tooltip and hint are checked only where there are entries to open. The cases
        // that show nothing, or only the "nothing left out" text, are passed over.
        if (c.shown && !c.nothingLeftOut) {
            EXPECT_EQ(t.symbol, c.lead ? QStringLiteral("checkmark.circle") : QStringLiteral("tray")) << c.what;
            EXPECT_EQ(t.tooltip, c.open ? QStringLiteral("Hide what Brenvix left out")
                                        : QStringLiteral("See what Brenvix read and kept off your list"))
                << c.what;
            EXPECT_EQ(t.spokenHint, c.open ? QStringLiteral("Hides them") : QStringLiteral("Shows them")) << c.what;
        }
    }
}

// Four records in two groups: three bulk, then one muted. Each odd case sits in a row of its own,
// so a failed check points at one rule.
TEST(LeftOutLine, RowsAndTheirGroups) {
    const Timestamp at{1000000};
    LeftOut noName = entry(2, Reason::bulk, at, QString());
    noName.subject.clear();
    noName.detail = QStringLiteral("ends with an unsubscribe link");
    LeftOut slack = entry(3, Reason::bulk, at, QStringLiteral("Priya"));
    // An empty SlackRef is enough: its presence alone makes the row a Slack one and changes the
    // help for opening it.
    slack.slack = SlackRef{};
    const std::vector<LeftOut> onlyBulk{entry(1, Reason::bulk, at), noName, slack, entry(4, Reason::muted, at)};

    const triage::LeftOutLineTexts t = triage::leftOutLineTexts(onlyBulk, QStringLiteral("today"), {}, true, false);
    // An assertion that stops the test, because the checks below index up to rows[3].
    ASSERT_EQ(t.rows.size(), 4u);
    // The first group has no space above its heading, even when it is not
    // the first reason; a row inside a group has no heading.
    EXPECT_EQ(t.rows[0].heading, QStringLiteral("Bulk mail"));
    EXPECT_FALSE(t.rows[0].headingGap);
    EXPECT_EQ(t.rows[1].heading, QString());
    EXPECT_EQ(t.rows[3].heading, QStringLiteral("Muted"));
    // Only a group that follows another gets the gap. Row 3 starts the second group, so it has
    // both a heading and the space above it.
    EXPECT_TRUE(t.rows[3].headingGap);

    EXPECT_EQ(t.rows[1].sender, QStringLiteral("ann2@vendor.example"));
    EXPECT_EQ(t.rows[1].subject, QStringLiteral("(no subject)"));
    EXPECT_EQ(t.rows[1].detail, QStringLiteral("Ends with an unsubscribe link"));
    EXPECT_EQ(t.rows[0].detail, QString());
    EXPECT_EQ(t.rows[0].openHelp, QStringLiteral("Open in Gmail"));
    EXPECT_TRUE(t.rows[2].slack);
    EXPECT_EQ(t.rows[2].openHelp, QStringLiteral("Open in Slack"));
    EXPECT_EQ(t.rows[0].bringInHelp, QStringLiteral("Put it on your list, with a draft if it's recent. Brenvix "
                                                    "looks closer at their messages from now on"));
    // The help for bringing in depends on the reason: a muted sender is promised to show again,
    // where a bulk one is promised a closer look.
    EXPECT_EQ(t.rows[3].bringInHelp, QStringLiteral("Put it on your list, and show mail from them again"));
}

// A model at 10:00 on a Wednesday with the day set to end at 18:00, so the day is still running
// and the line's words are "since last night". Its one Google account is the account that entry()
// puts on its records.
struct LineWorld {
    LineWorld() {
        test::setNow(model, local(kWednesday, 10, 0));
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.shutdownHour = 18;
            p.shutdownMinute = 0;
        });
        sourcesState(model).setGoogleAccounts({test::googleAccount(kAccount)});
        syncSteps(model).clear();
    }
    // Records count entries, the newest a minute before the model's present and each next one a
    // minute older. With nine, the last is 540 seconds back, so none lies in the future.
    void leaveOut(int count) {
        for (int i = 0; i < count; ++i)
            triage::recordLeftOut(model, entry(i, Reason::noReply, coreState(model).exactNow - 60));
    }
    // The owner must stay declared above the reference: members are initialised in the order they
    // are declared, and model is bound by dereferencing modelOwned. Both are ready before the
    // constructor's body uses model.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// The day ended by hand moves the window and its words: the line follows
// at once, not at the next minute.
TEST(LeftOutLine, TheLineFollowsTheDayEndedByHand) {
    LineWorld w;
    w.leaveOut(2);
    triage::LeftOutLineModel line(w.model);
    ASSERT_EQ(line.heading(), QStringLiteral("Left out since last night: 2 that didn't need a reply"));
    sending::toggleWindDown(w.model);
    // One pass of the event loop is all the line gets. The model's clock is not moved, so a
    // heading that waited for the next minute would still say "since last night" here.
    QCoreApplication::processEvents();
    EXPECT_EQ(line.heading(), QStringLiteral("Left out today: 2 that didn't need a reply"));
}

// Follows the row count through 8, 9 and back to 8. Closing is what drops the show-all state, so
// it is checked while the line is still closed as well as after it opens again.
TEST(LeftOutLine, ShowAllThenCloseThenOpenShowsTheFirstEightAgain) {
    LineWorld w;
    w.leaveOut(9);
    triage::LeftOutLineModel line(w.model);
    EXPECT_FALSE(line.isOpen());
    line.toggle();
    EXPECT_EQ(line.rows()->rowCount(), 8);
    line.toggleShowAll();
    EXPECT_EQ(line.rows()->rowCount(), 9);
    EXPECT_EQ(line.showAllTitle(), QStringLiteral("Show fewer"));
    line.toggle();
    EXPECT_FALSE(line.showingAll());
    // Its Show all, fading out with the entries, leaves the next opening
    // at the first eight.
    line.toggleShowAll();
    EXPECT_FALSE(line.showingAll());
    line.toggle();
    EXPECT_EQ(line.rows()->rowCount(), 8);
    EXPECT_EQ(line.showAllTitle(), QStringLiteral("Show all 9"));
}

TEST(LeftOutLine, TheEntriesAndABroughtInRowFadeOut) {
    LineWorld w;
    w.leaveOut(3);
    triage::LeftOutLineModel line(w.model);
    // The window holds a bare pointer to line, so line is declared first and outlives it. The
    // property is required in the QML, which is why it is handed over as the window is created.
    test::QmlWindow window("import QtQuick\nimport Brenvix\n"
                           "Window { id: w; required property LeftOutLineModel line; width: 420; height: 400; visible: true\n"
                           "  LeftOutLine { width: 400; line: w.line } }",
                           {{QStringLiteral("line"), QVariant::fromValue(&line)}});
    ASSERT_TRUE(window.window) << window.error;
    QQuickItem* entries = window.named("leftOutEntries");
    QQuickItem* rows = window.named("leftOutRows");
    ASSERT_TRUE(entries && rows);
    EXPECT_FALSE(entries->isVisible());
    // Counts the delegates the view still holds, not the model's rows: a row fading out has left
    // the model but is still a child here. Children without an entryId property are not rows and
    // count as nothing.
    const auto drawnRows = [&] {
        int n = 0;
        for (QQuickItem* item : rows->property("contentItem").value<QQuickItem*>()->childItems())
            n += item->property("entryId").isValid() ? 1 : 0;
        return n;
    };

    // The entries come in from the top edge, their whole height.
    const test::Travel opening = test::travelOf(entries, [&] { line.toggle(); }, test::Rest::after);
    // The distance is measured against the entries' own height, so the check holds however tall
    // three rows turn out to be.
    EXPECT_GE(opening.farthest.y(), test::kSeenShare * opening.size.height());
    // Waits for the opening to end, fully opaque with three rows drawn, so that the fade of the
    // row brought in next starts from a settled list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return entries->opacity() == 1.0 && drawnRows() == 3; }));
    // A row brought in stays drawn while it fades out, then goes.
    line.bringIn(QStringLiteral("m1"));
    // The event loop takes m1 out of the model and the layout brings the view up to date, yet
    // three rows must still be drawn. A view that dropped the row without a fade would show two at
    // this point.
    QCoreApplication::processEvents();
    window.layOut();
    EXPECT_EQ(drawnRows(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawnRows() == 2; }));

    // Still drawn, with its rows, while it fades and goes back up its whole
    // height; gone once it has.
    const test::Travel closing = test::travelOf(
        entries,
        [&] {
            // The checks follow directly on the toggle, before any frame of the closing, to catch
            // a view that hides its entries the moment the line closes. Two rows are expected
            // because m1 has gone by now.
            line.toggle();
            EXPECT_TRUE(entries->isVisible());
            EXPECT_EQ(drawnRows(), 2);
        },
        test::Rest::before);
    EXPECT_GE(closing.farthest.y(), test::kSeenShare * closing.size.height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !entries->isVisible(); }));
    EXPECT_TRUE(window.warnings.isEmpty()) << window.warnings.join(u'\n').toStdString();
}

TEST(LeftOutLine, RowsFollowTheRecordWithoutAReset) {
    LineWorld w;
    w.leaveOut(3);
    triage::LeftOutLineModel line(w.model);
    QAbstractItemModelTester tester(line.rows(), QAbstractItemModelTester::FailureReportingMode::Warning);
    line.toggle();
    ASSERT_EQ(ids(line.rows()->rows()), (QStringList{"m0", "m1", "m2"}));
    // The spies start after the line is opened and its first rows are checked, so they count only
    // what the later changes to the record cause.
    QSignalSpy resets(line.rows(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(line.rows(), &QAbstractItemModel::rowsRemoved);

    // Bringing one in takes its row away at once, and nothing else.
    line.bringIn(QStringLiteral("m1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(ids(line.rows()->rows()), (QStringList{"m0", "m2"}));
    EXPECT_EQ(removed.count(), 1);
    // An id the line does not show is ignored.
    line.bringIn(QStringLiteral("nope"));
    // The one record is m1 from before; the unknown id must not add a second.
    EXPECT_EQ(sourcesState(w.model).broughtIn().size(), 1u);

    // A new entry comes in at its place.
    triage::recordLeftOut(w.model, entry(9, Reason::noReply, coreState(w.model).exactNow));
    QCoreApplication::processEvents();
    EXPECT_EQ(ids(line.rows()->rows()), (QStringList{"m0", "m2", "m9"}));
    EXPECT_EQ(resets.count(), 0);
}

// The row list brought from one list of rows to the next: every change
// told by row signals a view can follow, never a reset; of rows that share
// an id the first is kept.
TEST(LeftOutLine, TheRowListFollowsAnyNextList) {
    // The subject is made from the id, so a row found in both lists has the same texts in each.
    // The cases then differ only in places, arrivals, removals and repeats.
    const auto rows = [](std::initializer_list<const char*> list) {
        std::vector<triage::LeftOutRowTexts> out;
        for (const char* id : list) {
            triage::LeftOutRowTexts row;
            row.id = QString::fromLatin1(id);
            row.subject = QStringLiteral("About ") + row.id;
            out.push_back(row);
        }
        return out;
    };
    struct Case {
        const char* what;
        std::vector<triage::LeftOutRowTexts> from, to;
        QStringList want;
    };
    // In the first case b and d go, c moves ahead of a, and e arrives at the end. In the last, the
    // second b is skipped, so a must land at place 1 and not at 2, its place in the list handed
    // in.
    const Case cases[] = {
        {"moved, gone and new", rows({"a", "b", "c", "d"}), rows({"c", "a", "e"}), {"c", "a", "e"}},
        {"a repeated id after the rows", rows({"a"}), rows({"a", "a"}), {"a"}},
        {"a repeated id before a moved row", rows({"a", "b"}), rows({"b", "b", "a"}), {"b", "a"}},
    };
    for (const Case& c : cases) {
        triage::LeftOutRowList list;
        // In Fatal mode the tester ends the run at the first signal that breaks the rules for item
        // models, such as a move announced with the wrong rows.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
        // The first call fills an empty list, and the spy is already listening, so even the first
        // fill may not be a reset.
        list.follow(c.from);
        list.follow(c.to);
        EXPECT_EQ(ids(list.rows()), c.want) << c.what;
        EXPECT_EQ(resets.count(), 0) << c.what;
    }
}

// The view with 0, 8 and 9 entries, open, and with a sender and subject that
// carry markup and a picture on a server: no QML warning, and no request.
TEST(LeftOutLine, TheViewDrawsOutsideTextAsTextAndLoadsNothing) {
    test::FakeHttpServer server;
    // The picture's address points at the fake server, so any attempt to load it is recorded there
    // as a request.
    const QString picture = QStringLiteral("<img src=\"%1\">").arg(server.url(QStringLiteral("/p.png")).toString());
    QQmlEngine engine; // no network restriction: the plain text alone must hold
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });

    for (const int count : {0, 8, 9}) {
        LineWorld w;
        w.leaveOut(count);
        // Only the round with nine entries carries the markup, in sender, subject and detail
        // alike, since each is text from outside.
        if (count == 9)
            sourcesState(w.model).mutateLeftOut([&](std::vector<LeftOut>& all) {
                all.front().from = picture + QStringLiteral("<b>Eve</b>");
                all.front().subject = picture;
                all.front().detail = picture;
            });
        triage::LeftOutLineModel line(w.model);
        line.toggle();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Brenvix\nLeftOutLine { width: 420 }",
                          QUrl(QStringLiteral("qrc:/test/LeftOut.qml")));
        // Passing line as an initial property sets it before the view's creation completes. The
        // view is declared after line and the world, so it is destroyed before the model it points
        // to.
        const std::unique_ptr<QObject> view(
            component.createWithInitialProperties({{QStringLiteral("line"), QVariant::fromValue(&line)}}));
        ASSERT_TRUE(view) << test::str(component.errorString());
        // With no entries the view must stay hidden even though toggle() has opened the line.
        EXPECT_EQ(view->property("visible").toBool(), count > 0) << count;
        // A picture is fetched asynchronously, so a request could only go out while events run.
        // Without these turns the check on the server would pass without proving anything.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(server.requests().empty());
    // The warnings of all three rounds are collected and each is reported as its own failure with
    // its text.
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << test::str(w.toString());
}

} // namespace
} // namespace brx::leftoutlinetest
