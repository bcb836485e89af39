/*
 * Finds one person's Drive files either at once, from the day's state, or later, through an
 * awaited search. Each load and each cancel raises run_, and a search carries the number it was
 * started with, so only the current load's answer is kept. Changes to files_ go through setFiles,
 * which stays silent when the list is the same.
 */
#include "people/PersonFiles.h"

#include "foundation/Text.h"
#include "google/DriveClient.h"
#include "google/DriveSearch.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/records/Person.h"

#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx::people {

namespace {

std::vector<DriveFile> firstShown(std::vector<DriveFile> files) {
    if (qsizetype(files.size()) > kPersonFilesShown) files.resize(size_t(kPersonFilesShown));
    return files;
}

} // namespace

PersonFiles::PersonFiles(AppModel& model, Reload reload, QObject* parent)
    : QObject(parent), model_(model), reload_(reload) {}

void PersonFiles::load(const Person& person) {
    const QString key = person.key();
    ++run_;
    searching_ = false;
    // Must come before key_ takes the new key, after which the two would be equal.
    if (key != key_ || reload_ == Reload::emptiesFiles) setFiles({});
    key_ = key;
    if (!person.email) return;
    const QString address = lowercased(*person.email);
    const auto& shared = dayState(model_).sharedForMeeting();
    if (const auto found = shared.find(address); found != shared.end()) {
        setFiles(firstShown(found->second));
        return;
    }
    if (sourcesState(model_).driveAccounts().empty()) return;
    searching_ = true;
    handOff(search(QPointer<PersonFiles>(this), run_, key, DriveClient::sharedWithQuery(address)),
            "person's Drive files");
}

void PersonFiles::cancel() {
    ++run_;
    searching_ = false;
}

QCoro::Task<> PersonFiles::search(QPointer<PersonFiles> self, quint64 run, QString key, QString query) {
    std::vector<DriveFile> found = co_await google::findDriveFiles(self->model_, std::move(query), kPersonFilesAsked);
    // `self` is tested first because the object may have been destroyed during the wait. A stale
    // answer leaves searching_ alone: it may already speak for a later load.
    if (!self || self->run_ != run || self->key_ != key) co_return;
    self->searching_ = false;
    self->setFiles(firstShown(std::move(found)));
}

void PersonFiles::setFiles(std::vector<DriveFile> files) {
    if (files == files_) return;
    files_ = std::move(files);
    emit filesChanged();
}

} // namespace brx::people
