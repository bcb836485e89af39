// The about-me profile: keeping `aboutYou` in step with about-you.md, and the
// gate through which the profile leaves the machine.

#include "model/AboutYouFile.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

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
    if (list().aboutYouURL) {
        const QString& text = list().aboutYouURL->text;
        const QUrl url(text);
        return url.isLocalFile() ? url.toLocalFile() : text;
    }
    if (!env().folder) return std::nullopt;
    return QDir(*env().folder).filePath(QString::fromLatin1(AboutYouFile::fileName));
}

void AppModel::saveAboutYou() {
    const auto path = aboutYouPath();
    if (!path) return; // kept in memory only
    const QString text = list().aboutYou();
    const bool ok = AboutYouFile::write(text, *path);
    list().setAboutYouSaveFailed(!ok);
    list().aboutYouUnsaved = !ok;
    if (ok) list().aboutYouOnDisk = text;
}

void AppModel::takeAboutYouFromDisk(const QString& disk, std::optional<QString> typed) {
    if (!typed && list().aboutYouUnsaved) typed = list().aboutYou();
    if (typed && !textEquals(*typed, disk) && !list().aboutYouSetAside()) list().setAboutYouSetAside(*typed);
    list().aboutYouOnDisk = disk;
    list().setAboutYou(disk);
    list().aboutYouUnsaved = false;
    list().setAboutYouSaveFailed(false);
}

void AppModel::loadAboutYou() {
    const auto path = aboutYouPath();
    const AboutYouRead read = path ? AboutYouFile::read(*path) : AboutYouRead::missing();
    switch (read.kind) {
    case AboutYouRead::Kind::missing:
        list().setAboutYouUnreadable(false);
        if (list().aboutYouUnsaved) {
            // What the user typed makes the new file.
            list().aboutYouOnDisk.reset();
            saveAboutYou();
        } else if (!(list().aboutYouLoaded && !list().aboutYouOnDisk)) {
            list().aboutYouOnDisk.reset();
            list().setAboutYou(aboutYouTemplate());
            list().setAboutYouSaveFailed(false);
        }
        list().aboutYouLoaded = true;
        return;
    case AboutYouRead::Kind::unreadable:
        list().setAboutYouUnreadable(true);
        return;
    case AboutYouRead::Kind::text:
        list().setAboutYouUnreadable(false);
        if (!list().aboutYouLoaded || !list().aboutYouOnDisk ||
            !textEquals(read.text, *list().aboutYouOnDisk))
            takeAboutYouFromDisk(read.text);
        else if (!textEquals(list().aboutYou(), read.text) && !list().aboutYouSetAside())
            saveAboutYou();
        list().aboutYouLoaded = true;
        return;
    }
}

void AppModel::editAboutYou(const QString& text) {
    if (textEquals(text, list().aboutYou()) || list().aboutYouSetAside()) return;
    const auto path = aboutYouPath();
    const AboutYouRead read = path ? AboutYouFile::read(*path) : AboutYouRead::missing();
    if (read.kind == AboutYouRead::Kind::unreadable) {
        list().setAboutYou(text);
        list().aboutYouUnsaved = true;
        list().setAboutYouUnreadable(true);
        return;
    }
    if (read.kind == AboutYouRead::Kind::text &&
        (!list().aboutYouOnDisk || !textEquals(read.text, *list().aboutYouOnDisk))) {
        // Changed on disk under the editor: the file wins, the typed text
        // is set aside for the user to choose.
        list().setAboutYouUnreadable(false);
        takeAboutYouFromDisk(read.text, text);
        return;
    }
    list().setAboutYou(text);
    list().setAboutYouUnreadable(false);
    saveAboutYou();
}

void AppModel::keepAboutYouSetAside() {
    const auto typed = list().aboutYouSetAside();
    if (!typed) return;
    list().setAboutYou(*typed);
    list().setAboutYouSetAside(std::nullopt);
    const auto path = aboutYouPath();
    const AboutYouRead read = path ? AboutYouFile::read(*path) : AboutYouRead::missing();
    if (read.kind == AboutYouRead::Kind::unreadable) {
        list().aboutYouUnsaved = true;
        list().setAboutYouUnreadable(true);
        return;
    }
    if (read.kind == AboutYouRead::Kind::text)
        list().aboutYouOnDisk = read.text;
    else
        list().aboutYouOnDisk.reset();
    list().setAboutYouUnreadable(false);
    saveAboutYou();
}

void AppModel::openAboutYouFile(const std::function<bool(const QString& path)>& openFile) {
    const auto path = aboutYouPath();
    if (!path) return;
    const QFileInfo file(*path);
    if (!file.exists() && !file.isSymbolicLink()) {
        const QString text = list().aboutYou().isEmpty() ? aboutYouTemplate() : list().aboutYou();
        if (AboutYouFile::write(text, *path)) list().aboutYouOnDisk = text;
    }
    // Still missing: the desktop's opener for local files (the application
    // the desktop assigns to Markdown, else a plain text editor). Until it
    // exists the caller hands one in; nothing opens without it.
    if (openFile) openFile(*path);
}

std::optional<QString> AppModel::sharedAboutYou() const {
    const Preferences& p = core().prefs();
    if (!dataSharingAgreed() || !p.dataSharingVersion || *p.dataSharingVersion < aboutYouSharingVersion)
        return std::nullopt;
    return AboutYouFile::cleaned(list().aboutYou());
}

} // namespace brx
