// What a history row says and offers by the kind of its entry and what is
// known of its item.

#include "day/HistoryRow.h"
#include "day/HistoryModel.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/PeopleBook.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"

#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using Kind = Activity::Kind;
using day::HistoryAction;
using day::HistoryDetail;

// One id does for all entries, since a row is built from a single entry and nothing here looks it
// up. Without a text the entry has nothing to quote or copy.
Activity entry(Kind kind, std::optional<QString> text = std::nullopt) {
    Activity a;
    a.id = QStringLiteral("e1");
    a.at = Timestamp{780000000};
    a.kind = kind;
    a.counterpart = QStringLiteral("Ann");
    a.title = QStringLiteral("Lunch?");
    a.text = std::move(text);
    return a;
}

// Keeps the order of the actions, which the comparisons check too.
QStringList labels(const day::HistoryRowInfo& row) {
    QStringList out;
    for (const HistoryAction& a : row.actions)
        out << a.label;
    return out;
}

// The row is worked out from the entry, whether it is open, and the facts handed in, so the table
// needs no model.
TEST(HistoryRow, LinesBlocksAndActionsByKind) {
    // The moment in the status line is formatted for the current locale, so it is fixed for the
    // whole test.
    test::ScopedLocale locale;
    Activity allowed = entry(Kind::allowed, QStringLiteral("rm -rf build"));
    allowed.source = LoopSource::claudeCode;
    allowed.place = QStringLiteral("brenvix");
    allowed.title = QStringLiteral("Wants to run a command");
    allowed.allowedRule = Activity::AllowedRule{QStringLiteral("Bash(rm:*)"), QStringLiteral("/p/brenvix"), {}};
    // Copied once the rule is set, so that the flag below is the one difference between the two
    // entries.
    Activity removed = allowed;
    removed.allowedRule->removed = true;
    Activity judged = entry(Kind::closedOnItsOwn, QStringLiteral("Replied in Gmail"));
    judged.judged = true;
    Activity slackReply = entry(Kind::replied, QStringLiteral("On it"));
    // An empty reference is enough to make this a Slack reply. Whether "Open in Slack" is offered
    // depends on the facts, as the two Slack rows show.
    slackReply.slack = SlackRef{};
    slackReply.place = QStringLiteral("#eng");
    Activity mailReply = entry(Kind::replied);
    mailReply.place = QStringLiteral("me@firm.example");

    struct Row {
        const char* name;
        Activity entry;
        bool expanded;
        // In the order given: the first lets the row offer "Bring back", the second adds "In your
        // list now", and the third adds the action that opens Slack or Gmail.
        day::HistoryRowFacts facts;
        std::optional<QString> detailLine;
        std::vector<HistoryDetail> details;
        QStringList actions;
        // Where %1 stands, the formatted moment goes in. Left empty, the status line is the moment
        // alone.
        QString statusTail;
    };
    using D = HistoryDetail::Kind;
    // Closed, a command's row shows the command in its one line; open, the command has its own
    // block and the line gives the place instead. The closed row has its block all the same, so
    // the details don't depend on the row being open.
    const Row rows[] = {
        {"a command, closed", allowed, false, {}, QStringLiteral("rm -rf build"), {{D::command, "rm -rf build"}},
         {"Remove the rule"}, {}},
        {"a command, open, its rule gone", removed, true, {}, QStringLiteral("brenvix"),
         {{D::command, "rm -rf build"}}, {}, {}},
        {"judged on its own", judged, true, {true, false, false, {}},
         QStringLiteral("Replied in Gmail · Lunch?"),
         {{D::readingNote, "Brenvix's reading of what came in. Bring it back if that's wrong."}}, {"Bring back"}, {}},
        {"a Slack reply, no token", slackReply, true, {}, QStringLiteral("Lunch?"), {{D::sentText, "On it"}},
         {"Copy"}, QStringLiteral("Sent %1 · #eng")},
        {"a Slack reply that opens", slackReply, true, {false, true, true, {}}, QStringLiteral("Lunch?"),
         {{D::sentText, "On it"}}, {"Open in Slack", "Copy"}, QStringLiteral("Sent %1 · #eng · In your list now")},
        {"a mail reply without text", mailReply, true, {false, false, true, {}}, QStringLiteral("Lunch?"), {},
         {"Open in Gmail"}, QStringLiteral("Sent %1 from me@firm.example")},
        {"an answer", entry(Kind::answered, QStringLiteral("Tuesday")), true, {}, QStringLiteral("Lunch?"),
         {{D::answered, "You chose “Tuesday”"}}, {}, {}},
    };
    for (const Row& row : rows) {
        const day::HistoryRowInfo info = day::historyRow(row.entry, row.expanded, row.facts);
        EXPECT_EQ(info.detailLine, row.detailLine) << row.name;
        EXPECT_EQ(info.details, row.details) << row.name;
        EXPECT_EQ(labels(info), row.actions) << row.name;
        // Formatted with the same pattern, locale and zone as the row, so the check holds in
        // whatever time zone the tests run.
        const QString moment =
            zonedSkeletonText(row.entry.at, QStringLiteral("EEEMMMdjmm"), QLocale(), Calendar::current().timeZone);
        EXPECT_EQ(info.statusLine, row.statusTail.isEmpty() ? moment : row.statusTail.arg(moment)) << row.name;
    }
    // True while the detail line is the command itself, and false once the row is open and the
    // line gives the place.
    EXPECT_TRUE(day::historyRow(allowed, false, {}).detailIsCommand);
    EXPECT_FALSE(day::historyRow(allowed, true, {}).detailIsCommand);
}

TEST(HistoryRow, TheGlassLookShowsWhereTheEntryCameFromBadgedByItsKind) {
    Activity mail = entry(Kind::dismissed);
    mail.source = LoopSource::gmail;
    // Facts that differ from the default in the look alone, so any change in the icon comes from
    // that.
    day::HistoryRowFacts glass;
    glass.glassSea = true;
    // The logo joins the name and the badge, which are the same in both looks. The badge still
    // tells the kind, because the logo tells just the source.
    EXPECT_EQ(day::historyRow(mail, false, glass).icon,
              (day::HistoryIcon{QStringLiteral("Ann"), {}, mail.symbol(), QStringLiteral("LogoGmail"), false}));
    EXPECT_EQ(day::historyRow(mail, false, {}).icon,
              (day::HistoryIcon{QStringLiteral("Ann"), {}, mail.symbol(), {}, false}))
        << "the other looks show the person's initials";
    Activity added = entry(Kind::dismissed);
    added.source = LoopSource::added;
    // A count above one makes this a group, so the fallback shows the symbol of the kind itself
    // and no badge.
    added.count = 2;
    EXPECT_EQ(day::historyRow(added, false, glass).icon,
              (day::HistoryIcon{QStringLiteral("Ann"), added.symbol(), {}, {}, false}))
        << "a source without a logo falls back to the avatar";
}

TEST(HistoryRow, ThePersonActionGoesOnItsOwnLineAndNeverForAGroup) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    Loop card = test::loop(QStringLiteral("a"));
    card.counterpart = QStringLiteral("Ann Lee");
    card.counterpartEmail = QStringLiteral("ann@x.example");
    card.status = Loop::Status::done;
    card.why = QStringLiteral("  Direct question ");
    card.message = QStringLiteral("Are we on for lunch?");
    Activity done = entry(Kind::markedDone);
    done.card = card;
    // The facts are read from the model, so the card has to be in its list, as done, before the
    // row is built.
    coreState(model).setLoops({card});
    const day::HistoryRowInfo row = day::historyRow(done, true, day::historyRowFacts(model, done));
    EXPECT_EQ(labels(row), (QStringList{"Bring back", "Everything with Ann"}));
    // Marks the action that starts apart from the others; "Bring back" stays in the first group.
    EXPECT_TRUE(row.actions.back().secondGroup);
    EXPECT_EQ(row.actions.front().tint, QStringLiteral("paperAliasColorA"));
    // The next line reads the second block, where the card's message is quoted.
    ASSERT_EQ(row.details.size(), 2u);
    EXPECT_EQ(row.details[1], (HistoryDetail{HistoryDetail::Kind::snippet, "Are we on for lunch?"}));

    Activity group = entry(Kind::dismissed);
    // With a count of 3 the entry stands for several things, so the facts from the model must not
    // lead to an action for one of them.
    group.count = 3;
    EXPECT_TRUE(day::historyRow(group, true, day::historyRowFacts(model, group)).actions.empty())
        << "a group holds no item to bring back or person to open";
    // The tip follows the kind: a nudge promises the words that went out, a dismissal just the
    // details.
    EXPECT_EQ(day::historyRow(group, false, {}).toolTip, QStringLiteral("Show the details"));
    EXPECT_EQ(day::historyRow(entry(Kind::nudged), false, {}).toolTip, QStringLiteral("Show exactly what was sent"));
}

// A row opens and closes its details on the change motion: part way there
// after a few frames, all the way once it has run, and drawn while it closes.
TEST(HistoryRow, TheDetailsOpenAndCloseOnTheMotion) {
    // Two lines of text, so that the open row is clearly taller than the closed one.
    const Activity sent = entry(Kind::replied, QStringLiteral("Yes, lunch works.\nSee you at noon."));
    // Gives the row to QML as a map of roles. The entry and the time text stay the same, so the
    // height changes through opening and closing alone.
    const auto roles = [&](bool open) {
        return day::historyRowRoles(sent, day::historyRow(sent, open, {}), open, false, QStringLiteral("2:15 PM"),
                                    false);
    };
    test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: win
    property var row
    property var layout
    property bool moves: true
    readonly property real rowHeight: drawn.implicitHeight
    width: 420; height: 400; visible: true
    HistoryRow {
        id: drawn
        width: 400
        row: win.row
        history: QtObject {
            readonly property var layout: win.layout
            readonly property bool expansionMoves: win.moves
            function toggle(id) {}
            function act(id, action) {}
            function menuFor(id) { return null }
        }
    }
})",
                          {{QStringLiteral("row"), roles(false)}, {QStringLiteral("layout"), day::HistoryModel::layout()}});
    ASSERT_TRUE(shown.window) << shown.error;
    // Reads the height anew at each call, as it changes from frame to frame.
    const auto height = [&] { return shown.window->property("rowHeight").toDouble(); };
    // Lets the first frames pass, so that the closed height is measured after the layout has
    // settled.
    QTest::qWait(20);
    const double closed = height();
    ASSERT_GT(closed, 0);

    shown.window->setProperty("row", roles(true));
    // Long enough for some frames and short enough to catch the row between its two heights; the
    // 600 ms after that let the motion finish.
    QTest::qWait(60);
    const double partWay = height();
    QTest::qWait(600);
    const double open = height();
    EXPECT_GT(open, closed + 40) << "the sent text, the status line and Copy";
    EXPECT_GT(partWay, closed);
    EXPECT_LT(partWay, open);

    shown.window->setProperty("row", roles(false));
    QTest::qWait(60);
    EXPECT_GT(height(), closed) << "still closing";
    QTest::qWait(600);
    // Exactly the height from the start: nothing of the details may be left once the row has
    // closed.
    EXPECT_EQ(height(), closed);

    // A new search closes the open row at once.
    shown.window->setProperty("row", roles(true));
    QTest::qWait(600);
    // Switched off before the row changes, because it is the change of the row that would set the
    // motion going.
    shown.window->setProperty("moves", false);
    shown.window->setProperty("row", roles(false));
    // Far less than the motion takes, which was still under way after 60 ms, so a row closed by
    // now can't have used it.
    QTest::qWait(20);
    EXPECT_EQ(height(), closed) << "closed without the motion";
    // Checked last, so that a warning from QML at any step above fails the test, such as one for a
    // property the row didn't find.
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join('\n').toStdString();
}

} // namespace
} // namespace brx
