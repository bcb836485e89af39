/*
 * Checks that a file is replaced whole or left as it was, and that its stamp shows the change.
 * writeFileAtomically makes missing folders, writes a temporary file and renames it over the
 * target; fileStamp then reads inode, size and modification time, or gives nothing if there is no
 * file. The tests work on real files under a temporary home.
 */
#include "platform/AtomicFile.h"

#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include "tests/support/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brx {
namespace {

using test::contents;
using test::fileMode;


class AtomicFileTest : public test::TempHome {
  protected:
    QString dir() const { return home() + QStringLiteral("/a"); }
    // Hidden entries are included so that a leftover temporary file with a dot name would show;
    // sorting by name keeps the comparison stable.
    QStringList entries(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(AtomicFileTest, WritesPrivatelyAndReplacesWithANewFile) {
    const QString path = dir() + QStringLiteral("/b/c/file.json");
    QString error;
    ASSERT_TRUE(writeFileAtomically(path, "first", QFile::ReadOwner | QFile::WriteOwner, &error))
        << error.toStdString();
    EXPECT_EQ(contents(path), "first");
    EXPECT_EQ(fileMode(path), 0600u);
    for (const QString& folder : {dir(), dir() + QStringLiteral("/b"), dir() + QStringLiteral("/b/c")})
        EXPECT_EQ(fileMode(folder), 0700u) << folder.toStdString();

    const auto before = fileStamp(path);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->size, 5);
    ASSERT_TRUE(
        writeFileAtomically(path, "second!", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    EXPECT_EQ(contents(path), "second!");
    // The mode comes from this call, not from the file replaced: 0600 for the owner plus 0004 for
    // others.
    EXPECT_EQ(fileMode(path), 0604u);
    const auto after = fileStamp(path);
    ASSERT_TRUE(after);
    // A rename brings in a new inode; writing into the old file would have kept it.
    EXPECT_NE(after->file, before->file);
    EXPECT_EQ(entries(dir() + QStringLiteral("/b/c")),
              QStringList{QStringLiteral("file.json")}); // no temporary left
}

TEST_F(AtomicFileTest, StampReadsTheFileNumberSizeAndNanosecondTime) {
    const QString path = home() + QStringLiteral("/f");
    EXPECT_FALSE(fileStamp(path));
    ASSERT_TRUE(writeFileAtomically(path, "abc"));
    // The first entry is the access time, the second the modification time, which is the one the
    // stamp reads.
    const struct timespec times[2] = {{1700000000, 0}, {1700000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);

    const auto s = fileStamp(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->file, qint64(st.st_ino));
    EXPECT_EQ(s->size, 3);
    // The stamp counts from 978307200 seconds after the Unix epoch, so this is
    // 721692800.123456789.
    EXPECT_DOUBLE_EQ(s->modified.seconds, 1700000000.0 - 978307200.0 + 0.123456789);

    // A touch one microsecond later is another stamp.
    const struct timespec later[2] = {{1700000000, 0}, {1700000000, 123457789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), later, 0), 0);
    // Inode and size are unchanged, so the time alone must tell the stamps apart.
    EXPECT_NE(fileStamp(path), s);
}

TEST_F(AtomicFileTest, FailureLeavesWhatWasThereAndNoTemporaryFile) {
    // The target is a folder: the rename fails.
    const QString target = dir() + QStringLiteral("/taken");
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
    QString error;
    EXPECT_FALSE(writeFileAtomically(target, "x", QFile::ReadOwner | QFile::WriteOwner, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(entries(dir()), QStringList{QStringLiteral("taken")});
    EXPECT_EQ(entries(target), QStringList{QStringLiteral("inside")});

    // A file stands where a folder should be made.
    ASSERT_TRUE(writeFileAtomically(dir() + QStringLiteral("/plain"), "kept"));
    // Emptied so that the check below reads this failure's text and not the last one's.
    error.clear();
    // "plain" is a regular file, so no folder can be made beneath it, and the error has to name
    // that path.
    EXPECT_FALSE(writeFileAtomically(dir() + QStringLiteral("/plain/sub/x.json"), "x",
                                     QFile::ReadOwner | QFile::WriteOwner, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/plain"))) << error.toStdString();
    EXPECT_EQ(contents(dir() + QStringLiteral("/plain")), "kept");
}

} // namespace
} // namespace brx
