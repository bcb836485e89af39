// A recorded meeting on the Meeting notes page, on a real X server, as a new
// user meets it: the page opens the record's notes pane by itself; words
// typed on the keyboard (X key events) are in the record's file after the
// app quits 0.3 seconds after the last key (before the pause that saves them
// would end); "Copy notes" puts them on the clipboard; Delete, confirmed,
// removes the record from the page and its file from the disk.
// Runs only on the throwaway Xvfb display, as CTest's x11-windows.

#include "tests/x11/AppWindowsX11.h"

#include "meetings/MeetingFiles.h"
#include "meetings/MeetingStore.h"
#include "model/CoreState.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/windows/ModelWithDefaults.h"
#include "windows/pages/MeetingsPage.h"
#include "windows/pages/PageBlocks.h"
#include "windows/pages/VoiceDictation.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTimer>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace brx::meetings_walk_x11_test {
namespace {

const char* const kPageWindow = R"(import QtQuick
import Brenvix
Window {
    id: root
    property var page
    width: 900; height: 620; visible: true
    MeetingsPage { anchors.fill: parent; page: root.page }
})";

const QString kRecordID = QStringLiteral("3f0c9a52-0000-4000-8000-00000000a11c");

// The shown item named `name` under `item`, none when there is none.
QQuickItem* shownItem(QQuickItem* item, const QString& name) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = shownItem(child, name))
            return found;
    return nullptr;
}

struct MeetingNotesWalkX11 : test::AppWindowsX11 {
    // Clicks the middle of `item` in its window.
    void click(QQuickItem* item) {
        const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(item->window(), Qt::LeftButton, {}, middle.toPoint());
        settle(50);
    }
    // Lets the window draw and answer for `ms`.
    static void settle(int ms) {
        test::pumpUntil([] { return false; }, ms);
    }
    void type(unsigned long keysym) {
        press(keysym, true);
        press(keysym, false);
    }
};

TEST_F(MeetingNotesWalkX11, NotesAreTypedKeptAtQuitCopiedAndDeletedWithTheirFile) {
    test::ModelWithDefaults env;
    const Timestamp now =
        Timestamp::fromUnixSeconds(double(QDateTime(QDate(2026, 6, 10), QTime(15, 0)).toSecsSinceEpoch()));
    test::setNow(env.model, now);
    auto files = std::make_shared<meetings::MeetingFiles>(dataHome() + QStringLiteral("/Brenvix/meetings"));
    MeetingRecord record;
    record.id = kRecordID;
    record.title = QStringLiteral("Pricing review");
    record.start = now - 7200;
    record.end = record.start + 1800;
    record.attendees = {MeetingPerson{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example"), std::nullopt, true}};
    ASSERT_TRUE(files->save(record));
    const QString recordFile = files->folder() + u'/' + kRecordID + QStringLiteral(".json");
    ASSERT_TRUE(QFile::exists(recordFile));

    std::unique_ptr<meetings::MeetingStore> store = meetings::MeetingStore::overFiles(files);
    windows::MeetingRecorder recorder;
    windows::Dictation dictation;
    windows::PageLookView look(env.model);
    windows::MeetingsPageState page(env.model, *store, recorder, &look, nullptr, &dictation);
    page.shown();
    test::QmlWindow shown(kPageWindow, {{QStringLiteral("page"), QVariant::fromValue(&page)}});
    ASSERT_TRUE(shown.window) << shown.error;
    shown.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window));
    // The window's content: the page, and the overlay of its popups.
    QQuickItem* root = shown.window->contentItem();

    // The only record opens by itself, in its notes pane.
    QQuickItem* editor = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        editor = shownItem(root, QStringLiteral("notesEditor"));
        return editor && page.notesPane() && page.notesPane()->loaded();
    })) << "records " << page.records().size() << ", detail " << page.detailKind().toStdString() << ", pane "
        << (page.notesPane() ? (page.notesPane()->loaded() ? "loaded" : "loading") : "none") << ", editor "
        << (editor ? "shown" : "none") << "\n" << shown.warnings.join(u'\n').toStdString();
    EXPECT_EQ(page.detailKind(), QStringLiteral("notes"));
    settle(200);

    click(editor);
    ASSERT_TRUE(test::pumpUntil([&] { return editor->hasActiveFocus(); }));
    for (const unsigned long key : {XK_h, XK_i, XK_space, XK_a, XK_n, XK_a})
        type(key);
    ASSERT_TRUE(test::pumpUntil([&] { return page.notesPane()->editor()->text() == u"hi ana"; }));

    // Quitting 0.3 s after the last key (the save's pause is 0.6 s on the
    // model's clock, which does not move here) keeps the words.
    QTest::qWait(300);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const std::optional<MeetingRecord> kept = files->load(kRecordID);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->notes, QStringLiteral("hi ana"));

    // Quitting closed the window; the walk goes on in it, shown again.
    shown.window->show();
    shown.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window));
    settle(200);

    // Copy.
    QGuiApplication::clipboard()->clear();
    QQuickItem* copy = shownItem(root, QStringLiteral("copyNotes"));
    ASSERT_TRUE(copy);
    click(copy);
    ASSERT_TRUE(test::pumpUntil([] { return QGuiApplication::clipboard()->text().contains(u"hi ana"); }))
        << QGuiApplication::clipboard()->text().toStdString() << " / " << page.notesPane()->copyWord().toStdString();

    // Delete, through the menu and the confirmation.
    QQuickItem* more = shownItem(root, QStringLiteral("notesMore"));
    ASSERT_TRUE(more);
    click(more);
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        entry = shownItem(root, QStringLiteral("deleteEntry"));
        return entry != nullptr;
    }));
    settle(300); // the menu opens
    click(entry);
    ASSERT_TRUE(test::pumpUntil([&] { return page.notesPane()->askingDelete(); }));
    QQuickItem* confirm = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        confirm = shownItem(root, QStringLiteral("confirmDelete"));
        return confirm != nullptr;
    }));
    settle(300); // the confirmation opens
    click(confirm);
    ASSERT_TRUE(test::pumpUntil([&] { return !QFile::exists(recordFile) && page.records().empty(); }, 5000));
    EXPECT_EQ(files->load(kRecordID), std::nullopt);
}

} // namespace
} // namespace brx::meetings_walk_x11_test
