/*
 * Checks how an application id leads to a name and an icon through desktop files in a temporary
 * data directory. The tests write desktop files, then ask appName or appIcon. Answers about names
 * last for the process, so files must be written before the first question about an id, and a new
 * test needs ids that no other test has asked for.
 */
#include "platform/AppNames.h"

#include "tests/support/Files.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/TempHome.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace brx {
namespace {

class AppNames : public test::TempHome {
  protected:
    void desktopFile(const QString& name, const QByteArray& text) {
        test::put(dataHome() + QStringLiteral("/applications/") + name, text);
    }
};

TEST_F(AppNames, NamesAnApplicationFromItsDesktopFileAndRemembersEveryAnswer) {
    desktopFile(QStringLiteral("org.example.Notes.desktop"),
                "[Desktop Entry]\nType=Application\nName=Notes\nName[de]=Notizen\nIcon=/nonexistent/notes.png\n"
                "[Desktop Action new]\nName=New note\n");
    // The id asked for below is Quill, which matches the StartupWMClass and not the file name or
    // its folder.
    desktopFile(QStringLiteral("tools/quillwriter.desktop"),
                "[Desktop Entry]\nName=Quill Writer.app\nStartupWMClass=Quill\n");
    desktopFile(QStringLiteral("inkpad.desktop"), "[Desktop Entry]\nName = Ink Pad\n");
    struct Case {
        const char* id;
        std::optional<QString> name;
    };
    // InkPad finds inkpad.desktop by its lower-case form, and the spaces around the equals sign
    // are dropped from the name. An id with a path in it gives no name, though a file called
    // inkpad.desktop exists.
    const Case cases[] = {
        {"org.example.Notes", QStringLiteral("Notes")}, // not the action's name
        {"Quill", QStringLiteral("Quill Writer.app")},  // by its window class, the name unchanged
        {"InkPad", QStringLiteral("Ink Pad")},          // the window class in lower case
        {"org.example.Missing", std::nullopt},
        {"../inkpad", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(appName(QString::fromUtf8(c.id)), c.name) << c.id;
    EXPECT_EQ(appName(std::nullopt), std::nullopt);

    // Installed after the first look: still unknown for this process; and a
    // name once found stays.
    desktopFile(QStringLiteral("org.example.Missing.desktop"), "[Desktop Entry]\nName=Late\n");
    desktopFile(QStringLiteral("org.example.Notes.desktop"), "[Desktop Entry]\nName=Renamed\n");
    EXPECT_EQ(appName(QStringLiteral("org.example.Missing")), std::nullopt);
    EXPECT_EQ(appName(QStringLiteral("org.example.Notes")), QStringLiteral("Notes"));
}

TEST_F(AppNames, TakesTheNameInTheUsersLanguage) {
    test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    // The closest language wins whatever the order of lines: de_DE before de, and de before the
    // plain name. In the second file the plain name comes last and still loses.
    desktopFile(QStringLiteral("org.example.Clock.desktop"),
                "[Desktop Entry]\nName[de_DE]=Weltuhr\nName=Clock\nName[de]=Uhr\n");
    desktopFile(QStringLiteral("org.example.Maps.desktop"), "[Desktop Entry]\nName[de]=Karten\nName=Maps\n");
    EXPECT_EQ(appName(QStringLiteral("org.example.Clock")), QStringLiteral("Weltuhr"));
    EXPECT_EQ(appName(QStringLiteral("org.example.Maps")), QStringLiteral("Karten"));
}

TEST_F(AppNames, GivesTheIconOfItsFileOrNone) {
    const QString png = dataHome() + QStringLiteral("/icons/pen.png");
    // Saving a pixmap does not create missing folders.
    QDir().mkpath(QFileInfo(png).absolutePath());
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    ASSERT_TRUE(pixmap.save(png));
    desktopFile(QStringLiteral("org.example.Pen.desktop"), "[Desktop Entry]\nName=Pen\nIcon=" + png.toUtf8() + "\n");
    desktopFile(QStringLiteral("org.example.Bare.desktop"), "[Desktop Entry]\nName=Bare\n");
    const std::optional<QIcon> icon = appIcon(QStringLiteral("org.example.Pen"));
    ASSERT_TRUE(icon);
    // A QIcon can exist for a file that does not load, so the test asks for a real pixmap.
    EXPECT_FALSE(icon->pixmap(16, 16).isNull());
    // No icon comes back either when the desktop file lacks an Icon line or when there is no
    // desktop file.
    EXPECT_EQ(appIcon(QStringLiteral("org.example.Bare")), std::nullopt);
    EXPECT_EQ(appIcon(QStringLiteral("org.example.Nowhere")), std::nullopt);
}

} // namespace
} // namespace brx
