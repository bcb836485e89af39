// The about-me profile: keeping `aboutYou` in step with about-you.md, and the
// gate through which the profile leaves the machine.

#include "ai/AboutYou.h"

#include "data/DataSharing.h"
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

std::optional<QString> people::aboutYouPath(const AppModel& model) {
    if (model.list().aboutYouURL) {
        const QString& text = model.list().aboutYouURL->text;
        const QUrl url(text);
        return url.isLocalFile() ? url.toLocalFile() : text;
    }
    if (!model.env().folder) return std::nullopt;
    return QDir(*model.env().folder).filePath(QString::fromLatin1(AboutYouFile::fileName));
}

void people::saveAboutYou(AppModel& model) {
    const auto path = people::aboutYouPath(model);
    if (!path) return; // kept in memory only
    const QString text = model.list().aboutYou();
    const bool ok = AboutYouFile::write(text, *path);
    model.list().setAboutYouSaveFailed(!ok);
    model.list().aboutYouUnsaved = !ok;
    if (ok) model.list().aboutYouOnDisk = text;
}

void people::takeAboutYouFromDisk(AppModel& model, const QString& disk, std::optional<QString> typed) {
    if (!typed && model.list().aboutYouUnsaved) typed = model.list().aboutYou();
    if (typed && !textEquals(*typed, disk) && !model.list().aboutYouSetAside())
        model.list().setAboutYouSetAside(*typed);
    model.list().aboutYouOnDisk = disk;
    model.list().setAboutYou(disk);
    model.list().aboutYouUnsaved = false;
    model.list().setAboutYouSaveFailed(false);
}

void people::loadAboutYou(AppModel& model) {
    const auto path = people::aboutYouPath(model);
    const AboutYouRead read = path ? AboutYouFile::read(*path) : AboutYouRead::missing();
    switch (read.kind) {
    case AboutYouRead::Kind::missing:
        model.list().setAboutYouUnreadable(false);
        if (model.list().aboutYouUnsaved) {
            // What the user typed makes the new file.
            model.list().aboutYouOnDisk.reset();
            people::saveAboutYou(model);
        } else if (!(model.list().aboutYouLoaded && !model.list().aboutYouOnDisk)) {
            model.list().aboutYouOnDisk.reset();
            model.list().setAboutYou(aboutYouTemplate());
            model.list().setAboutYouSaveFailed(false);
        }
        model.list().aboutYouLoaded = true;
        return;
    case AboutYouRead::Kind::unreadable:
        model.list().setAboutYouUnreadable(true);
        return;
    case AboutYouRead::Kind::text:
        model.list().setAboutYouUnreadable(false);
        if (!model.list().aboutYouLoaded || !model.list().aboutYouOnDisk ||
            !textEquals(read.text, *model.list().aboutYouOnDisk))
            people::takeAboutYouFromDisk(model, read.text);
        else if (!textEquals(model.list().aboutYou(), read.text) && !model.list().aboutYouSetAside())
            people::saveAboutYou(model);
        model.list().aboutYouLoaded = true;
        return;
    }
}

void people::editAboutYou(AppModel& model, const QString& text) {
    if (textEquals(text, model.list().aboutYou()) || model.list().aboutYouSetAside()) return;
    const auto path = people::aboutYouPath(model);
    const AboutYouRead read = path ? AboutYouFile::read(*path) : AboutYouRead::missing();
    if (read.kind == AboutYouRead::Kind::unreadable) {
        model.list().setAboutYou(text);
        model.list().aboutYouUnsaved = true;
        model.list().setAboutYouUnreadable(true);
        return;
    }
    if (read.kind == AboutYouRead::Kind::text &&
        (!model.list().aboutYouOnDisk || !textEquals(read.text, *model.list().aboutYouOnDisk))) {
        // Changed on disk under the editor: the file wins, the typed text
        // is set aside for the user to choose.
        model.list().setAboutYouUnreadable(false);
        people::takeAboutYouFromDisk(model, read.text, text);
        return;
    }
    model.list().setAboutYou(text);
    model.list().setAboutYouUnreadable(false);
    people::saveAboutYou(model);
}

void people::keepAboutYouSetAside(AppModel& model) {
    const auto typed = model.list().aboutYouSetAside();
    if (!typed) return;
    model.list().setAboutYou(*typed);
    model.list().setAboutYouSetAside(std::nullopt);
    const auto path = people::aboutYouPath(model);
    const AboutYouRead read = path ? AboutYouFile::read(*path) : AboutYouRead::missing();
    if (read.kind == AboutYouRead::Kind::unreadable) {
        model.list().aboutYouUnsaved = true;
        model.list().setAboutYouUnreadable(true);
        return;
    }
    if (read.kind == AboutYouRead::Kind::text)
        model.list().aboutYouOnDisk = read.text;
    else
        model.list().aboutYouOnDisk.reset();
    model.list().setAboutYouUnreadable(false);
    people::saveAboutYou(model);
}

void people::openAboutYouFile(AppModel& model, const std::function<bool(const QString& path)>& openFile) {
    const auto path = people::aboutYouPath(model);
    if (!path) return;
    const QFileInfo file(*path);
    if (!file.exists() && !file.isSymbolicLink()) {
        const QString text = model.list().aboutYou().isEmpty() ? aboutYouTemplate() : model.list().aboutYou();
        if (AboutYouFile::write(text, *path)) model.list().aboutYouOnDisk = text;
    }
    // Linux has no fallback editor to look up by name: when no application
    // takes the file, nothing opens.
    if (openFile) openFile(*path);
}

std::optional<QString> people::sharedAboutYou(const AppModel& model) {
    const Preferences& p = model.core().prefs();
    if (!data::dataSharingAgreed(model) || !p.dataSharingVersion ||
        *p.dataSharingVersion < aboutYouSharingVersion)
        return std::nullopt;
    return AboutYouFile::cleaned(model.list().aboutYou());
}

} // namespace brx
