// The about-me profile: keeping `aboutYou` in step with about-you.md, and the
// gate through which the profile leaves the machine.

#include "ai/AboutYou.h"

#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "model/AboutYouFile.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"

#include "foundation/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <functional>
#include <optional>

namespace brx {

namespace {

// The lowest data-sharing version under which the profile may be sent.
constexpr qint64 aboutYouSharingVersion = 8;

} // namespace

// A model with neither a set URL nor a state folder has no path, and the callers here treat that
// as a missing file.
std::optional<QString> people::aboutYouPath(const AppModel& model) {
    if (listState(model).aboutYouURL) {
        const QString& text = listState(model).aboutYouURL->text;
        const QUrl url(text);
        return url.isLocalFile() ? url.toLocalFile() : text;
    }
    if (!envOf(model).folder) return std::nullopt;
    return QDir(*envOf(model).folder).filePath(QString::fromLatin1(AboutYouFile::fileName));
}

void people::saveAboutYou(AppModel& model) {
    const auto path = people::aboutYouPath(model);
    if (!path) return; // kept in memory only
    const QString text = listState(model).aboutYou();
    const bool ok = AboutYouFile::write(text, *path);
    listState(model).setAboutYouSaveFailed(!ok);
    // A failed write leaves `aboutYouOnDisk` at the older text. The next loadAboutYou then finds
    // the file unchanged but the profile different, and writes again.
    listState(model).aboutYouUnsaved = !ok;
    if (ok) listState(model).aboutYouOnDisk = text;
}

void people::takeAboutYouFromDisk(AppModel& model, const QString& disk, std::optional<QString> typed) {
    // Unsaved text has to be picked up here, because the setAboutYou below replaces it with the
    // file's text.
    if (!typed && listState(model).aboutYouUnsaved) typed = listState(model).aboutYou();
    if (typed && !textEquals(*typed, disk) && !listState(model).aboutYouSetAside())
        listState(model).setAboutYouSetAside(*typed);
    listState(model).aboutYouOnDisk = disk;
    listState(model).setAboutYou(disk);
    listState(model).aboutYouUnsaved = false;
    listState(model).setAboutYouSaveFailed(false);
}

// Compares three texts: the file now, the file as last known (`aboutYouOnDisk`) and the editor's
// text. If the file is "B" where "A" was last known, the file changed elsewhere and "B" is taken.
// If the file is still "A" but the editor holds "C", an earlier save did not get through and "C"
// is written, unless a version is set aside.
void people::loadAboutYou(AppModel& model) {
    const auto path = people::aboutYouPath(model);
    const AboutYouRead read = path ? AboutYouFile::read(*path) : AboutYouRead::missing();
    switch (read.kind) {
    case AboutYouRead::Kind::missing:
        listState(model).setAboutYouUnreadable(false);
        if (listState(model).aboutYouUnsaved) {
            // What the user typed makes the new file.
            listState(model).aboutYouOnDisk.reset();
            people::saveAboutYou(model);
        } else if (!(listState(model).aboutYouLoaded && !listState(model).aboutYouOnDisk)) {
            // Reached on the first load, or when a file that was known has gone. Later loads that
            // still find no file have `aboutYouLoaded` set and no `aboutYouOnDisk`, so they skip
            // this and don't reset the profile to the template again.
            listState(model).aboutYouOnDisk.reset();
            listState(model).setAboutYou(aboutYouTemplate());
            listState(model).setAboutYouSaveFailed(false);
        }
        listState(model).aboutYouLoaded = true;
        return;
    case AboutYouRead::Kind::unreadable:
        // The text, the unsaved flag and `aboutYouLoaded` stay as they were, so the first readable
        // load still counts as the first.
        listState(model).setAboutYouUnreadable(true);
        return;
    case AboutYouRead::Kind::text:
        listState(model).setAboutYouUnreadable(false);
        if (!listState(model).aboutYouLoaded || !listState(model).aboutYouOnDisk ||
            !textEquals(read.text, *listState(model).aboutYouOnDisk))
            people::takeAboutYouFromDisk(model, read.text);
        else if (!textEquals(listState(model).aboutYou(), read.text) && !listState(model).aboutYouSetAside())
            people::saveAboutYou(model);
        listState(model).aboutYouLoaded = true;
        return;
    }
}

// The file is read again before each write, so that a change made in another program since the
// last load is noticed instead of being written over.
void people::editAboutYou(AppModel& model, const QString& text) {
    if (textEquals(text, listState(model).aboutYou()) || listState(model).aboutYouSetAside()) return;
    const auto path = people::aboutYouPath(model);
    const AboutYouRead read = path ? AboutYouFile::read(*path) : AboutYouRead::missing();
    if (read.kind == AboutYouRead::Kind::unreadable) {
        listState(model).setAboutYou(text);
        // This flag lets a later load rescue the text: loadAboutYou writes it if the file is
        // missing or unchanged, and sets it aside if the file has changed.
        listState(model).aboutYouUnsaved = true;
        listState(model).setAboutYouUnreadable(true);
        return;
    }
    // A file that exists although none was known also counts as changed, for example one created
    // after a load that found nothing.
    if (read.kind == AboutYouRead::Kind::text &&
        (!listState(model).aboutYouOnDisk || !textEquals(read.text, *listState(model).aboutYouOnDisk))) {
        // Changed on disk under the editor: the file wins, the typed text
        // is set aside for the user to choose.
        listState(model).setAboutYouUnreadable(false);
        // The new text is handed over explicitly because `aboutYou` still holds the text from
        // before this edit.
        people::takeAboutYouFromDisk(model, read.text, text);
        return;
    }
    // The field has to be set before saving, since saveAboutYou writes what the model holds.
    listState(model).setAboutYou(text);
    listState(model).setAboutYouUnreadable(false);
    people::saveAboutYou(model);
}

void people::keepAboutYouSetAside(AppModel& model) {
    const auto typed = listState(model).aboutYouSetAside();
    if (!typed) return;
    listState(model).setAboutYou(*typed);
    // Until this is cleared, editAboutYou ignores every edit.
    listState(model).setAboutYouSetAside(std::nullopt);
    const auto path = people::aboutYouPath(model);
    const AboutYouRead read = path ? AboutYouFile::read(*path) : AboutYouRead::missing();
    if (read.kind == AboutYouRead::Kind::unreadable) {
        listState(model).aboutYouUnsaved = true;
        listState(model).setAboutYouUnreadable(true);
        return;
    }
    // The file's present text is recorded as known before it is replaced. Should the write fail,
    // the next load sees an unchanged file and tries again, rather than taking the file's version
    // and setting the user's choice aside once more.
    if (read.kind == AboutYouRead::Kind::text)
        listState(model).aboutYouOnDisk = read.text;
    else
        listState(model).aboutYouOnDisk.reset();
    listState(model).setAboutYouUnreadable(false);
    people::saveAboutYou(model);
}

void people::openAboutYouFile(AppModel& model, const std::function<bool(const QString& path)>& openFile) {
    const auto path = people::aboutYouPath(model);
    if (!path) return;
    const QFileInfo file(*path);
    // exists() follows links, so it is false for a link whose target is gone. The second test
    // keeps such a link from being treated as a missing file and written to.
    if (!file.exists() && !file.isSymbolicLink()) {
        const QString text =
            listState(model).aboutYou().isEmpty() ? aboutYouTemplate() : listState(model).aboutYou();
        if (AboutYouFile::write(text, *path)) listState(model).aboutYouOnDisk = text;
    }
    // Linux has no fallback editor to look up by name: when no application
    // takes the file, nothing opens.
    if (openFile) openFile(*path);
}

std::optional<QString> people::sharedAboutYou(const AppModel& model) {
    const Preferences& p = coreState(model).prefs();
    // Both the agreement and its version count: version 7 gives none, version 8 passes, and so
    // does no recorded version at all give none. The text comes from memory, so edits not yet
    // saved are included.
    if (!data::dataSharingAgreed(model) || !p.dataSharingVersion ||
        *p.dataSharingVersion < aboutYouSharingVersion)
        return std::nullopt;
    return AboutYouFile::cleaned(listState(model).aboutYou());
}

} // namespace brx
