#include "platform/SmallFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brx {
namespace {

QByteArray pattern(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 4096) % 26);
    return bytes;
}

// Regular files around the sizes where the reader's buffer and the limit
// meet: each comes back byte for byte, or is refused when over the limit.
TEST(SmallFile, ARegularFileComesBackWholeUpToTheLimit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qint64 limit = 5 << 20;
    struct Case {
        qsizetype size;
        bool read;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{65536, true}, Case{65537, true},
                         Case{(3 << 20) + 13, true}, Case{limit, true}, Case{limit + 1, false}}) {
        SCOPED_TRACE(c.size);
        const QString path = dir.filePath(QStringLiteral("f%1").arg(c.size));
        const QByteArray written = pattern(c.size);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(written), c.size);
        }
        const auto got = readSmallFile(path, limit);
        if (c.read) {
            ASSERT_TRUE(got.has_value()) << got.error().reason.toStdString();
            EXPECT_EQ(*got, written);
        } else {
            ASSERT_FALSE(got.has_value());
            EXPECT_EQ(got.error().kind, SmallFileFailure::Kind::refused);
        }
    }
}

// A file whose stat gives no size but that holds text (the kernel's files in
// /proc) is read past its stated size, to the end; past the limit it is
// refused.
TEST(SmallFile, AFileHoldingMoreThanItsStatedSizeIsReadToItsEnd) {
    const QString path = QStringLiteral("/proc/self/maps");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    ASSERT_EQ(st.st_size, 0);

    const auto got = readSmallFile(path, 1 << 20);
    ASSERT_TRUE(got.has_value()) << got.error().reason.toStdString();
    EXPECT_TRUE(got->endsWith('\n'));
    EXPECT_GT(got->count('\n'), 3);

    const auto limited = readSmallFile(path, 10);
    ASSERT_FALSE(limited.has_value());
    EXPECT_EQ(limited.error().kind, SmallFileFailure::Kind::refused);
}

// What is not there, or not a plain file, is never read.
TEST(SmallFile, MissingAndOtherThanPlainFilesAreNotRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        SmallFileFailure::Kind kind;
    };
    for (const Case& c : {Case{dir.filePath(QStringLiteral("none")), SmallFileFailure::Kind::missing},
                          Case{fifo, SmallFileFailure::Kind::refused},
                          Case{dir.path(), SmallFileFailure::Kind::refused},
                          Case{QStringLiteral("/dev/zero"), SmallFileFailure::Kind::refused}}) {
        SCOPED_TRACE(c.path.toStdString());
        const auto got = readSmallFile(c.path, 1 << 20);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error().kind, c.kind);
    }
}

} // namespace
} // namespace brx
