// The about-you section over a real about-you.md: another process saving
// between two keystrokes, both ways out of the conflict, a file in an
// encoding it cannot read left byte for byte, a symbolic link kept, the
// reload when a window takes the focus, and opening the file.
#include "windows/AboutYouSection.h"

#include "ai/AboutYou.h"
#include "model/AboutYouFile.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"

#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelEnv.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace brx::windows {
namespace {

class AboutYouSectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("about-you.md"));
    }
    // The model over the folder, loaded, with the section on it.
    void open() {
        model = makeModel(world.env());
        people::loadAboutYou(*model);
        section.setModel(*model);
    }
    // Another program writes the file, as an editor saving would.
    void saveElsewhere(const QByteArray& bytes) {
        QProcess writer;
        writer.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$0\""),
                                                 path, QString::fromUtf8(bytes)});
        ASSERT_TRUE(writer.waitForFinished(5000));
        ASSERT_EQ(writer.exitCode(), 0);
    }
    QByteArray sha256() const { return QCryptographicHash::hash(test::contents(path), QCryptographicHash::Sha256); }

    QTemporaryDir dir;
    QString path;
    test::ModelWorld world{dir.path()};
    ModelHolder model;
    AboutYouSectionModel section;
};

TEST_F(AboutYouSectionTest, ASaveElsewhereBetweenTwoKeystrokesSetsTheTypedTextAside) {
    test::put(path, "# Me\n");
    open();
    section.edit(QStringLiteral("# Me\nA"));
    EXPECT_EQ(test::contents(path), "# Me\nA");

    saveElsewhere("# Theirs\n");
    section.edit(QStringLiteral("# Me\nAB"));
    EXPECT_EQ(test::contents(path), "# Theirs\n"); // not written over
    EXPECT_TRUE(section.conflictShown());
    EXPECT_FALSE(section.editable());
    EXPECT_EQ(section.text(), QStringLiteral("# Theirs\n"));
    EXPECT_FALSE(section.saveFailedShown());
    EXPECT_FALSE(section.unreadableShown());
    // The editor cannot be typed into while the choice is open.
    section.edit(QStringLiteral("more"));
    EXPECT_EQ(section.text(), QStringLiteral("# Theirs\n"));

    // "Put back what I typed": the typed text goes over the other version.
    section.putBack();
    EXPECT_FALSE(section.conflictShown());
    EXPECT_TRUE(section.editable());
    EXPECT_EQ(section.text(), QStringLiteral("# Me\nAB"));
    EXPECT_EQ(test::contents(path), "# Me\nAB");

    // "Keep this version": the other editor's text stays, in the file and here.
    saveElsewhere("# Theirs again\n");
    section.edit(QStringLiteral("# Me\nABC"));
    ASSERT_TRUE(section.conflictShown());
    section.keepThisVersion();
    EXPECT_FALSE(section.conflictShown());
    EXPECT_EQ(section.text(), QStringLiteral("# Theirs again\n"));
    EXPECT_EQ(test::contents(path), "# Theirs again\n");
    section.edit(QStringLiteral("# Theirs again\nmine"));
    EXPECT_EQ(test::contents(path), "# Theirs again\nmine");
}

TEST_F(AboutYouSectionTest, AFileItCannotReadIsLeftByteForByte) {
    test::put(path, QByteArray("# Caf\xe9\nowner\n"));
    const QByteArray before = sha256();
    test::LogCapture log;
    open();
    EXPECT_TRUE(section.unreadableShown());
    section.edit(QStringLiteral("typed"));
    section.edit(QStringLiteral("typed more"));
    section.reload();
    EXPECT_EQ(sha256(), before);
    EXPECT_EQ(section.text(), QStringLiteral("typed more")); // kept here
    EXPECT_TRUE(section.unreadableShown());
    EXPECT_FALSE(section.conflictShown());
}

TEST_F(AboutYouSectionTest, ALinkedFileStaysALink) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("me.md"));
    test::put(target, "# Me\n");
    ASSERT_TRUE(QFile::link(target, path));
    open();
    section.edit(QStringLiteral("# Me\nedited"));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
    EXPECT_EQ(test::contents(target), "# Me\nedited");
    EXPECT_FALSE(section.saveFailedShown());
}

TEST_F(AboutYouSectionTest, AWindowTakingTheFocusReadsTheFileAgain) {
    test::put(path, "# Me\n");
    open();
    int changes = 0;
    QObject::connect(&section, &AboutYouSectionModel::changed, [&] { ++changes; });
    saveElsewhere("# Saved in an editor\n");
    EXPECT_EQ(section.text(), QStringLiteral("# Me\n"));
    QWindow window;
    window.show();
    window.requestActivate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return section.text() == QStringLiteral("# Saved in an editor\n"); }, 2000));
    EXPECT_GT(changes, 0);
}

TEST_F(AboutYouSectionTest, OpeningMakesAMissingFileFirstAndUsesOnlyTheDesktopsApplication) {
    open();
    ASSERT_TRUE(section.openShown());
    QStringList opened;
    section.setFileOpener([&](const QString& file) {
        opened << file;
        return false; // no application takes it: nothing else is tried
    });
    section.openInEditor();
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_EQ(test::contents(path), aboutYouTemplate().toUtf8());

    // Memory only: there is no file, so no button.
    OwnedModel inMemoryOwned(test::modelEnv());
    AppModel& inMemory = *inMemoryOwned;
    AboutYouSectionModel alone;
    alone.setModel(inMemory);
    EXPECT_FALSE(alone.openShown());
}

} // namespace
} // namespace brx::windows
