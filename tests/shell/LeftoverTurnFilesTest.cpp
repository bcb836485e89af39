/*
 * Runs the clean-up of an app folder's Chat folder over a mix of entries and compares the names
 * left, then runs it with no Chat folder and checks that none gets created.
 */
#include "context/ChatFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brx {
namespace {

// The folder must exist already, as opening a file for writing creates no folders.
void write(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Entries named "turn-…" go, whatever they are; a link goes without what it
// points at; other entries stay.
TEST(LeftoverTurnFiles, GoAndNothingElse) {
    QTemporaryDir app, outside;
    const QDir chat(app.filePath(QStringLiteral("Chat")));
    ASSERT_TRUE(chat.mkpath(QStringLiteral("turn-folder")));
    write(chat.filePath(QStringLiteral("turn-1.json")));
    write(chat.filePath(QStringLiteral("turn-folder/part")));
    write(chat.filePath(QStringLiteral("keep.json")));
    write(chat.filePath(QStringLiteral("my-turn-2")));
    write(outside.filePath(QStringLiteral("target")));
    // The linked folder has a file in it, so a clean-up that followed the link would be caught by
    // the last check.
    ASSERT_TRUE(QFile::link(outside.path(), chat.filePath(QStringLiteral("turn-link"))));

    removeLeftoverTurnFilesIn(app.path());

    // QDir::System also lists links whose target is gone, so a dangling turn-link could not go
    // unnoticed.
    EXPECT_EQ(chat.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({QStringLiteral("keep.json"), QStringLiteral("my-turn-2")}));
    EXPECT_TRUE(QFile::exists(outside.filePath(QStringLiteral("target"))));
}

TEST(LeftoverTurnFiles, NoChatFolderIsNoError) {
    QTemporaryDir app;
    removeLeftoverTurnFilesIn(app.path());
    EXPECT_FALSE(QDir(app.filePath(QStringLiteral("Chat"))).exists());
}

} // namespace
} // namespace brx
