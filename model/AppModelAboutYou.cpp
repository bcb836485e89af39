// The about-me profile: keeping `aboutYou` in step with about-you.md, and the
// gate through which the profile leaves the machine.

#include "model/AboutYouFile.h"
#include "model/AppModel.h"

#include "foundation/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace brx {

namespace {

// The lowest data-sharing version under which the profile may be sent.
constexpr qint64 aboutYouSharingVersion = 8;

} // namespace

std::optional<QString> AppModel::aboutYouPath() const {
    if (aboutYouURL) {
        const QString& text = aboutYouURL->text;
        const QUrl url(text);
        return url.isLocalFile() ? url.toLocalFile() : text;
    }
    if (!env().folder) return std::nullopt;
    return QDir(*env().folder).filePath(QString::fromLatin1(AboutYouFile::fileName));
}

void AppModel::saveAboutYou() {
    const auto path = aboutYouPath();
    if (!path) return; // kept in memory only
    const QString text = aboutYou();
    const bool ok = AboutYouFile::write(text, *path);
    setAboutYouSaveFailed(!ok);
    aboutYouUnsaved = !ok;
    if (ok) aboutYouOnDisk = text;
}

void AppModel::takeAboutYouFromDisk(const QString& disk, std::optional<QString> typed) {
    if (!typed && aboutYouUnsaved) typed = aboutYou();
    if (typed && !textEquals(*typed, disk) && !aboutYouSetAside()) setAboutYouSetAside(*typed);
    aboutYouOnDisk = disk;
    setAboutYou(disk);
    aboutYouUnsaved = false;
    setAboutYouSaveFailed(false);
}

void AppModel::loadAboutYou() {
    const auto path = aboutYouPath();
    const AboutYouRead read = path ? AboutYouFile::read(*path) : AboutYouRead::missing();
    switch (read.kind) {
    case AboutYouRead::Kind::missing:
        setAboutYouUnreadable(false);
        if (aboutYouUnsaved) {
            // What the user typed makes the new file.
            aboutYouOnDisk.reset();
            saveAboutYou();
        } else if (!(aboutYouLoaded && !aboutYouOnDisk)) {
            aboutYouOnDisk.reset();
            setAboutYou(aboutYouTemplate());
            setAboutYouSaveFailed(false);
        }
        aboutYouLoaded = true;
        return;
    case AboutYouRead::Kind::unreadable:
        setAboutYouUnreadable(true);
        return;
    case AboutYouRead::Kind::text:
        setAboutYouUnreadable(false);
        if (!aboutYouLoaded || !aboutYouOnDisk || !textEquals(read.text, *aboutYouOnDisk))
            takeAboutYouFromDisk(read.text);
        else if (!textEquals(aboutYou(), read.text) && !aboutYouSetAside())
            saveAboutYou();
        aboutYouLoaded = true;
        return;
    }
}

void AppModel::editAboutYou(const QString& text) {
    if (textEquals(text, aboutYou()) || aboutYouSetAside()) return;
    const auto path = aboutYouPath();
    const AboutYouRead read = path ? AboutYouFile::read(*path) : AboutYouRead::missing();
    if (read.kind == AboutYouRead::Kind::unreadable) {
        setAboutYou(text);
        aboutYouUnsaved = true;
        setAboutYouUnreadable(true);
        return;
    }
    if (read.kind == AboutYouRead::Kind::text &&
        (!aboutYouOnDisk || !textEquals(read.text, *aboutYouOnDisk))) {
        // Changed on disk under the editor: the file wins, the typed text
        // is set aside for the user to choose.
        setAboutYouUnreadable(false);
        takeAboutYouFromDisk(read.text, text);
        return;
    }
    setAboutYou(text);
    setAboutYouUnreadable(false);
    saveAboutYou();
}

void AppModel::keepAboutYouSetAside() {
    const auto typed = aboutYouSetAside();
    if (!typed) return;
    setAboutYou(*typed);
    setAboutYouSetAside(std::nullopt);
    const auto path = aboutYouPath();
    const AboutYouRead read = path ? AboutYouFile::read(*path) : AboutYouRead::missing();
    if (read.kind == AboutYouRead::Kind::unreadable) {
        aboutYouUnsaved = true;
        setAboutYouUnreadable(true);
        return;
    }
    if (read.kind == AboutYouRead::Kind::text)
        aboutYouOnDisk = read.text;
    else
        aboutYouOnDisk.reset();
    setAboutYouUnreadable(false);
    saveAboutYou();
}

void AppModel::openAboutYouFile(const std::function<bool(const QString& path)>& openFile) {
    const auto path = aboutYouPath();
    if (!path) return;
    const QFileInfo file(*path);
    if (!file.exists() && !file.isSymbolicLink()) {
        const QString text = aboutYou().isEmpty() ? aboutYouTemplate() : aboutYou();
        if (AboutYouFile::write(text, *path)) aboutYouOnDisk = text;
    }
    // Still missing: the desktop's opener for local files (the application
    // the desktop assigns to Markdown, else a plain text editor). Until it
    // exists the caller hands one in; nothing opens without it.
    if (openFile) openFile(*path);
}

std::optional<QString> AppModel::sharedAboutYou() const {
    const Preferences& p = prefs();
    if (!dataSharingAgreed() || !p.dataSharingVersion || *p.dataSharingVersion < aboutYouSharingVersion)
        return std::nullopt;
    return AboutYouFile::cleaned(aboutYou());
}

} // namespace brx
