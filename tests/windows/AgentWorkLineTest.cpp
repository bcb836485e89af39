// The agent work line: its text from the notes and the changed files, the
// fold of a long file list and its one-way unfolding, the failing tests'
// tooltip, and the agent's text drawn as it stands.
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "card/AgentWorkLine.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace brx::agent_work_line_test {
using namespace brx::windows;
namespace {

using Note = AgentGlance::Note;

// Fills only the three fields these tests use and leaves the others at their defaults.
AgentGlance glanceOf(std::vector<Note> notes, TextList files, TextList failing = {}) {
    AgentGlance g;
    g.notes = std::move(notes);
    g.files = std::move(files);
    g.failingTests = std::move(failing);
    return g;
}

// Joins the text of the runs and drops their pressing flags. Separators are runs of their own, so
// they appear in the result.
QString plain(const std::vector<WorkLineRun>& runs) {
    QString out;
    for (const WorkLineRun& r : runs)
        out += r.text;
    return out;
}

TEST(AgentWorkLine, NotesThenTheChangedFilesFoldedPastThree) {
    // The commas and the "and" between file names depend on the language, so it is fixed for the
    // test.
    test::ScopedLocale english;
    const struct {
        const char* name;
        AgentGlance glance;
        QString text;
        std::size_t hidden;
        bool shown;
    } cases[] = {
        {"three files, no fold", glanceOf({}, {"a.cpp", "b.cpp", "c.cpp"}), "Changed a.cpp, b.cpp, and c.cpp", 0, true},
        {"two files", glanceOf({}, {"a.cpp", "b.cpp"}), "Changed a.cpp and b.cpp", 0, true},
        {"four files fold one", glanceOf({}, {"a.cpp", "b.cpp", "c.cpp", "d.cpp"}), "Changed a.cpp, b.cpp, c.cpp", 1,
         true},
        {"notes and a file", glanceOf({{"Tests pass", false}, {"Needs a look", true}}, {"a.cpp"}),
         QStringLiteral("Tests pass \u00B7 Needs a look \u00B7 Changed a.cpp"), 0, true},
        {"notes alone", glanceOf({{"Done", false}, {"Pushed", false}}, {}), QStringLiteral("Done \u00B7 Pushed"), 0, true},
        {"failing tests alone show no line", glanceOf({}, {}, {"t1"}), "", 0, false},
    };
    // False means that the list has not been unfolded. With four files, three are named and 4 - 3
    // = 1 is hidden; the text then has no "and", because the link beside it supplies "and 1 more".
    for (const auto& c : cases) {
        EXPECT_EQ(plain(workLineRuns(c.glance, false)), c.text) << c.name;
        EXPECT_EQ(hiddenFiles(c.glance, false), c.hidden) << c.name;
        EXPECT_EQ(showsWorkLine(c.glance), c.shown) << c.name;
    }
    // Only a pressing note's own text presses; its separators do not.
    const std::vector<WorkLineRun> runs =
        workLineRuns(glanceOf({{"a", false}, {"b", true}, {"c", false}}, {}), false);
    // Three notes and two separators make five runs, with the separators at 1 and 3. The size is
    // checked first because the next lines index into them.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[2], (WorkLineRun{"b", true}));
    EXPECT_FALSE(runs[1].pressing);
    EXPECT_FALSE(runs[3].pressing);
}

TEST(AgentWorkLine, TheTooltipNamesTwelveFailingTestsAndCountsTheRest) {
    // Twelve is the most the tooltip names. One more must add a counting line and leave the first
    // twelve as they were.
    TextList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back(QStringLiteral("t%1").arg(i));
    EXPECT_EQ(failingTestsTip({}), QString());
    EXPECT_EQ(failingTestsTip(twelve), "Failing:\n" + QStringList(twelve.begin(), twelve.end()).join('\n'));
    TextList thirteen = twelve;
    thirteen.push_back(QStringLiteral("t13"));
    EXPECT_EQ(failingTestsTip(thirteen), failingTestsTip(twelve) + "\nand 1 more");
}

TEST(AgentWorkLine, TheLinkUnfoldsEveryFileOnceAndTheAgentsTextStaysPlain) {
    test::ScopedLocale english;
    // A note made of tags, a line break and an image, to show that none of it takes effect as
    // markup.
    const QString hostile = QStringLiteral("<b>a</b><br>b<img src=http://127.0.0.1:9/x>");
    // Declared before the window, so it is destroyed after the QML that holds a pointer to it.
    AgentWorkLineModel line(glanceOf({{hostile, true}}, {"a.cpp", "b.cpp", "c.cpp", "d.cpp"}));
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    width: 900; height: 100; visible: true
    required property AgentWorkLineModel line
    AgentWorkLine { objectName: "row"; width: 880; line: win.line }
})",
                      {{QStringLiteral("line"), QVariant::fromValue(&line)}});
    ASSERT_TRUE(w.window) << w.error;
    auto* text = w.window->findChild<QQuickItem*>(QStringLiteral("workLineText"));
    auto* more = w.window->findChild<QQuickItem*>(QStringLiteral("moreFiles"));
    ASSERT_TRUE(text && more);
    // Had the break in the note taken effect, there would be two lines.
    EXPECT_EQ(text->property("lineCount").toInt(), 1);
    EXPECT_TRUE(line.styledText().contains(QStringLiteral("&lt;img")));
    EXPECT_TRUE(more->isVisible());
    EXPECT_EQ(more->property("text").toString(), QStringLiteral("and 1 more"));
    // Sends the link's signal directly, so no mouse position is needed.
    QMetaObject::invokeMethod(more, "clicked");
    EXPECT_TRUE(line.allFiles());
    EXPECT_FALSE(more->isVisible());
    // With nothing hidden, the "and" returns before the last name.
    EXPECT_TRUE(line.styledText().endsWith(QStringLiteral("Changed a.cpp, b.cpp, c.cpp, and d.cpp")));
    // A QML warning fails the test too, even when the texts are right.
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
} // namespace brx::agent_work_line_test
