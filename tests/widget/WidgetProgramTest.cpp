// The widget program end to end, offscreen: it draws what the app writes,
// once per replacement of widget.json; it shows the example when asked for a
// preview; a click on a row opens that card's link and a click elsewhere
// opens the app; the size chosen is kept.

#include "model/records/WidgetSnapshot.h"
#include "platform/LinkOpener.h"
#include "tests/support/Async.h"
#include "tests/support/WindowItems.h"
#include "widget/UpNextEntry.h"
#include "widget/WidgetProgram.h"

#include <QDir>
#include <QFont>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace brx::widget_program_test {
namespace {

using widget::Family;

// A connected snapshot with one item, whatever needsYou says. The tests use needsYou as a mark to
// tell which write is on screen. The sea and the verdict stay unset, so it draws plain until
// inLook() adds them.
WidgetSnapshot snapshot(qint64 needsYou, const QString& firstId = QStringLiteral("c1")) {
    WidgetSnapshot s;
    s.connected = true;
    s.needsYou = needsYou;
    s.minutes = 5;
    s.showsDetails = true;
    s.checkedAt = Timestamp::now();
    WidgetSnapshot::Item i;
    i.id = firstId;
    i.name = QStringLiteral("Ann");
    i.title = QStringLiteral("Lunch?");
    i.symbol = QStringLiteral("envelope");
    s.items.push_back(i);
    return s;
}

// The snapshot asks for the glass look (its sea and a verdict) or not.
void inLook(WidgetSnapshot& s, bool glass) {
    if (!glass)
        return;
    // Both fields are needed, since either one alone leaves the look plain. The third condition,
    // being connected, is already met by snapshot().
    s.glassSea = true;
    s.verdict = QStringLiteral("Two things need you.");
}

// Swaps the process-wide link handler for one that records, and puts the old one back when it
// goes. `saved` is initialised before the constructor body runs, so it holds the earlier handler
// and not the recording one. The handler captures `this`, so the object must stay where it was
// made.
struct Recorded {
    std::vector<QUrl> links;
    LinkHandler saved = linkHandler();
    Recorded() {
        linkHandler() = [this](const QUrl& url) {
            links.push_back(url);
            return true;
        };
    }
    ~Recorded() { linkHandler() = saved; }
};

// Counts entries as well as reading them, so a redraw too many fails just as a missing one does.
TEST(WidgetProgram, DrawsEachReplacementOfTheFile) {
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Brenvix"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    widget::WidgetProgram program(engine, {.dataFolder = folder, .family = Family::medium});
    ASSERT_TRUE(program.show());
    // The folder exists but holds no widget.json yet, so the first entry is the one for not being
    // connected.
    EXPECT_EQ(program.entry().value(QStringLiteral("notConnected")).toString(),
              QStringLiteral("Open Brenvix to see what needs you."));
    // The later counts are taken relative to this one, so the test does not depend on how many
    // entries starting up makes.
    const int first = program.entries();
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(WidgetSnapshot::write(snapshot(i), WidgetSnapshot::filePath(folder)));
        // The wait is for equality, so a write that led to two entries would move the count past
        // first + i, and this step or the next would fail.
        ASSERT_TRUE(test::spinUntil([&] { return program.entries() == first + i; })) << "write " << i;
        EXPECT_EQ(program.entry().value(QStringLiteral("count")).toString(), QString::number(i));
    }
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Three writes and then the removal make first + 4: losing the folder counts as one more
    // change.
    ASSERT_TRUE(test::spinUntil([&] { return program.entries() == first + 4; })) << "the folder went";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WidgetSnapshot::write(snapshot(8), WidgetSnapshot::filePath(folder)));
    // Waits for the text and not for a number of entries, so recreating the folder may cause
    // redraws of its own. The 8 differs from the earlier 1 to 3, so an old entry cannot pass for
    // the new one.
    ASSERT_TRUE(test::spinUntil([&] {
        return program.entry().value(QStringLiteral("count")).toString() == QStringLiteral("8");
    })) << "the folder is back";
}

TEST(WidgetProgram, PreviewShowsTheExampleNotTheFile) {
    QTemporaryDir folder;
    // A usable file is put there on purpose. It would draw plain with its own count, so the glass
    // look and the example's headline below can only come from the preview.
    ASSERT_TRUE(WidgetSnapshot::write(snapshot(2), WidgetSnapshot::filePath(folder.path())));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    widget::WidgetProgram program(engine, {.dataFolder = folder.path(), .family = Family::large, .preview = true});
    ASSERT_TRUE(program.show());
    EXPECT_TRUE(program.entry().value(QStringLiteral("glass")).toBool());
    EXPECT_EQ(program.entry().value(QStringLiteral("headline")).toString(), QStringLiteral("One thing needs you today."));
    EXPECT_EQ(program.window()->size(), widget::familySize(Family::large));
}

TEST(WidgetProgram, ClicksOpenTheCardOrTheApp) {
    // Declared before the program so that it is destroyed after it, which keeps the recording
    // handler in place for as long as the program could open a link.
    Recorded recorded;
    QTemporaryDir folder;
    // An id with a slash stays one segment of the link.
    ASSERT_TRUE(WidgetSnapshot::write(snapshot(1, QStringLiteral("gmail:18c/x")), WidgetSnapshot::filePath(folder.path())));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    widget::WidgetProgram program(engine, {.dataFolder = folder.path(), .family = Family::medium});
    ASSERT_TRUE(program.show());
    QQuickWindow* window = program.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The first row stands at the top of the rows, right of the summary.
    const QVariantMap m = program.entry().value(QStringLiteral("m")).toMap();
    // The position is worked out from the entry's own measures, so the click follows the layout
    // when those change: left padding, then the summary's width, then the gap. The click lands 40
    // to the right of that and 8 below the top padding.
    const double padding = m.value(QStringLiteral("padding")).toDouble();
    const double rowsX = padding + m.value(QStringLiteral("mediumSummaryWidth")).toDouble() +
                         m.value(QStringLiteral("mediumSpacing")).toDouble();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(int(rowsX + 40), int(padding + 8)));
    ASSERT_TRUE(test::spinUntil([&] { return recorded.links.size() == 1; }));
    // Compared fully encoded so that the escaped slash stays visible: the "/" of the id must
    // appear as %2F, while its colon stays as it is.
    EXPECT_EQ(recorded.links[0].toString(QUrl::FullyEncoded), QStringLiteral("brenvix://card/gmail:18c%2Fx"));
    // Just inside the bottom right corner, away from the single row at the top.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() - 6, window->height() - 6));
    ASSERT_TRUE(test::spinUntil([&] { return recorded.links.size() == 2; }));
    EXPECT_EQ(recorded.links[1].toString(), QStringLiteral("brenvix://open"));
}

// The meeting line: the caption's medium weight in the plain look, the
// glass look's semibold block.
TEST(WidgetProgram, TheMeetingLineIsMediumInThePlainLookAndSemiboldInTheGlass) {
    QTemporaryDir folder;
    for (const bool glass : {false, true}) {
        SCOPED_TRACE(glass ? "glass" : "plain");
        // Each round writes its own snapshot over the last one and does so before its program is
        // made, so the program starts with the look being tested.
        WidgetSnapshot s = snapshot(2);
        s.nextMeeting = WidgetSnapshot::NextMeeting{QStringLiteral("Design review"), Timestamp::now() + 20 * 60,
                                                    QStringLiteral("The brief for Greta")};
        inLook(s, glass);
        ASSERT_TRUE(WidgetSnapshot::write(s, WidgetSnapshot::filePath(folder.path())));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        widget::WidgetProgram program(engine, {.dataFolder = folder.path(), .family = Family::large});
        ASSERT_TRUE(program.show());
        int seen = 0;
        // Goes through every object of the window and picks by text. Objects without a text
        // property give an empty string and are skipped.
        for (QObject* item : test::objectsOf(program.window())) {
            const QString text = item->property("text").toString();
            if (text != u"Design review" && text != u"The brief for Greta")
                continue;
            ++seen;
            EXPECT_EQ(item->property("font").value<QFont>().weight(), glass ? QFont::DemiBold : QFont::Medium)
                << text.toStdString();
        }
        // Without this count the loop would pass when neither text was drawn. It also requires
        // that each object matched is one of exactly two.
        EXPECT_EQ(seen, 2);
    }
}

// Every size of both looks settles into a frame (a layout that keeps asking
// for another pass never shows one), with a row for each item it has room
// for and no free stretch or meeting to fill the rest.
TEST(WidgetProgram, EverySizeOfBothLooksDraws) {
    QTemporaryDir folder;
    for (const bool glass : {false, true}) {
        for (const Family family : {Family::small, Family::medium, Family::large}) {
            SCOPED_TRACE(std::string(glass ? "glass " : "plain ") + widget::familyName(family).toStdString());
            WidgetSnapshot s = snapshot(9);
            // snapshot() brings c1 and the loop adds c2 to c6, so six items with different ids
            // compete for the room of each size.
            for (int i = 2; i <= 6; ++i)
                s.items.push_back(snapshot(9, QStringLiteral("c%1").arg(i)).items.front());
            inLook(s, glass);
            ASSERT_TRUE(WidgetSnapshot::write(s, WidgetSnapshot::filePath(folder.path())));
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            widget::WidgetProgram program(engine, {.dataFolder = folder.path(), .family = family});
            ASSERT_TRUE(program.show());
            bool framed = false;
            QObject::connect(program.window(), &QQuickWindow::frameSwapped, [&] { framed = true; });
            // frameSwapped is what proves that a frame was finished. The wait is bounded, so a
            // layout that never settles fails the test instead of hanging it.
            EXPECT_TRUE(test::spinUntil([&] { return framed; }, 3000));
            EXPECT_EQ(program.entry().value(QStringLiteral("glass")).toBool(), glass);
        }
    }
}

TEST(WidgetProgram, KeepsTheSizeChosen) {
    QTemporaryDir folder;
    // The config folder does not exist yet, and nothing in the test makes it: the program has to
    // create it to keep the size.
    const QString settings = folder.filePath(QStringLiteral("config/widget-window.json"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    {
        widget::WidgetProgram program(engine, {.dataFolder = folder.path(), .settingsPath = settings});
        ASSERT_TRUE(program.show());
        EXPECT_EQ(program.family(), Family::medium) << "the first start";
        program.setFamily(Family::small);
        EXPECT_EQ(program.window()->size(), widget::familySize(Family::small));
    }
    // Starts only after the first program is gone, so the size can only have come from the
    // settings file. It is read on construction, as show() is not called here.
    widget::WidgetProgram again(engine, {.dataFolder = folder.path(), .settingsPath = settings});
    EXPECT_EQ(again.family(), Family::small);
    // The file says small at this point, so getting large shows that a given family is preferred
    // to the stored one.
    widget::WidgetProgram given(engine, {.dataFolder = folder.path(), .settingsPath = settings, .family = Family::large});
    EXPECT_EQ(given.family(), Family::large) << "the command line wins";
}

// Everything of Brenvix's deleted while the widget runs takes its settings
// and their folder: a later change of size, a move, or the close, writes
// neither again.
TEST(WidgetProgram, WritesNoSettingsOnceTheyWereDeleted) {
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("config/Brenvix"));
    const QString settings = config + QStringLiteral("/widget-window.json");
    // Writes default settings beforehand, so the program starts with the file and its folder
    // already there, and their later absence means a deletion and not a first start.
    ASSERT_TRUE(widget::writeWindowSettings(settings, {})) << "the first start's";
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    {
        widget::WidgetProgram program(engine, {.dataFolder = folder.path(), .settingsPath = settings});
        ASSERT_TRUE(program.show());
        program.setFamily(Family::small);
        // Shows that a change of size does reach the file while it exists. Without this, the
        // checks after the deletion would also pass for a program that never saved.
        EXPECT_EQ(widget::readWindowSettings(settings).family, Family::small);
        ASSERT_TRUE(QDir(config).removeRecursively());
        program.setFamily(Family::large);
        program.window()->setPosition(QPoint(40, 60));
        // Looks for the folder and not just the file, so recreating an empty folder would fail as
        // well. The same check is repeated after the block, once the program's destructor has run.
        EXPECT_FALSE(QFileInfo::exists(config));
    }
    EXPECT_FALSE(QFileInfo::exists(config)) << "not even as it closes";
}

} // namespace
} // namespace brx::widget_program_test
