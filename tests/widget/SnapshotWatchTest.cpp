// The widget hears of every replacement of widget.json (the app renames a
// new file over it each time), of the folder going and coming back, and of
// a reload time passed on the wall clock; other files of the folder don't
// count.

#include "model/records/WidgetSnapshot.h"
#include "tests/support/Async.h"
#include "widget/SnapshotWatch.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace brx::snapshot_watch_test {
namespace {

void replace(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(file.commit());
}

TEST(SnapshotWatch, EveryReplacementAndTheFolderComingBack) {
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Brenvix/widget"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = WidgetSnapshot::filePath(folder);
    Timestamp now{800000000};
    widget::SnapshotWatch watch(folder, [&] { return now; });
    int reloads = 0;
    QObject::connect(&watch, &widget::SnapshotWatch::reload, [&] { ++reloads; });

    for (int i = 1; i <= 3; ++i) {
        replace(path, QByteArray("{\"write\":") + QByteArray::number(i) + "}");
        ASSERT_TRUE(test::spinUntil([&] { return reloads == i; })) << "write " << i;
    }
    QTest::qWait(3 * widget::SnapshotWatch::kCoalesceMs);
    EXPECT_EQ(reloads, 3) << "one reload per write";

    replace(QDir(folder).filePath(QStringLiteral("notes.txt")), "x");
    QTest::qWait(3 * widget::SnapshotWatch::kCoalesceMs);
    EXPECT_EQ(reloads, 3) << "another file";

    ASSERT_TRUE(QDir(home.filePath(QStringLiteral("Brenvix"))).removeRecursively());
    ASSERT_TRUE(test::spinUntil([&] { return reloads == 4; })) << "the folder went";
    ASSERT_TRUE(QDir().mkpath(folder));
    replace(path, "{}");
    ASSERT_TRUE(test::spinUntil([&] { return reloads >= 5; })) << "the folder is back";
    const int back = reloads;
    replace(path, "{\"again\":1}");
    ASSERT_TRUE(test::spinUntil([&] { return reloads == back + 1; })) << "watched again after coming back";
}

TEST(SnapshotWatch, ReloadTimeOnTheWallClock) {
    QTemporaryDir folder;
    Timestamp now{800000000};
    widget::SnapshotWatch watch(folder.path(), [&] { return now; });
    int reloads = 0;
    QObject::connect(&watch, &widget::SnapshotWatch::reload, [&] { ++reloads; });
    watch.setReloadAt(now + 600);
    now = now + 599;
    watch.checkTime();
    EXPECT_EQ(reloads, 0);
    now = now + 8 * 3600; // a night asleep: the wall clock moved on
    watch.checkTime();
    EXPECT_EQ(reloads, 1);
    watch.checkTime();
    EXPECT_EQ(reloads, 1) << "the next reload is half an hour on";
}

} // namespace
} // namespace brx::snapshot_watch_test
