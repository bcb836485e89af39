// The saved files and their key: read at construction when they can be
// opened, else held until the keyring gives the key, with everything that
// would write them.

#include "model/AppModel.h"
#include "model/LocalData.h"

#include "foundation/LocalCipher.h"
#include "model/ActivityFile.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/SyncState.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/Interaction.h"
#include "model/records/InteractionsFile.h"
#include "model/records/PrepStepsFile.h"
#include "model/records/WritingMemoryFile.h"
#include "state/JSONFileStore.h"
#include "state/Snapshot.h"

#include <QLoggingCategory>
#include <QUrl>
#include <vector>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcLocalData, "brenvix.model")

// The files the model reads as it is made in `folder`, each sealed once
// written: the state and the send reports where the model keeps them, and
// the side files.
std::vector<QString> startFiles(const AppModel& model, const QString& folder) {
    std::vector<QString> files{ActivityFile::location(folder), InteractionsFile::location(folder),
                               WritingMemoryFile::location(folder), PrepStepsFile::location(folder)};
    if (const std::optional<QString>& state = model.core().stateFile.url)
        files.push_back(*state);
    if (const std::optional<Url>& reports = model.sync().sendReportsURL)
        files.push_back(QUrl(reports->text).toLocalFile());
    return files;
}

bool anySealed(const std::vector<QString>& files) {
    for (const QString& path : files)
        if (JSONFileStore::isSealedFile(path))
            return true;
    return false;
}

DataAccess closedAccess(LocalCipher::KeyState key) {
    return key == LocalCipher::KeyState::asking ? DataAccess::waiting : DataAccess::locked;
}

} // namespace

bool AppModel::localDataReadable() {
    if (!env_.folder || !anySealed(startFiles(*this, *env_.folder)))
        return true;
    return LocalCipher::keyState() == LocalCipher::KeyState::had;
}

void AppModel::readLocalData() {
    const AppWiring& wiring = appWiring();
    const Timestamp now = env_.clock->now();
    // 16. The saved state; the empty state when there is none or it cannot
    // be read.
    applySnapshot(core().stateFile.url ? StateFile::load(*core().stateFile.url) : Snapshot::empty());
    // Send reports and may-have-gone records are read when first needed: a
    // read made while the key was not had yet is made again.
    sync().sendReports.reset();

    // 17. The activity of the last 90 days, then the two history passes.
    runStep(wiring.loadActivityLog, *this);
    linkHistoryToCards();
    backfillClosedCardHistory();

    // 18-19. The side files: the writing memory (an unreadable file is set
    // aside, never written over), the interactions, about-you.md and the
    // prep steps.
    list().setWriting(env_.folder ? WritingMemoryFile::load(*env_.folder) : WritingMemory{});
    if (env_.folder) {
        list().setInteractions(
            Interaction::trimmed(InteractionsFile::load(InteractionsFile::location(*env_.folder)), now));
        runStep(wiring.loadAboutYou, *this);
        day().setPrepSteps(PrepStepsFile::load(*env_.folder));
    }
}

void AppModel::holdLocalData() {
    for (const QString& path : startFiles(*this, *env_.folder))
        if (JSONFileStore::isSealedFile(path))
            JSONFileStore::holdUntilRead(path);
    core().setDataAccess(closedAccess(LocalCipher::keyState()));
    qCWarning(lcLocalData) << "Brenvix: the saved files wait for the local data key; nothing is saved or fetched "
                              "until the keyring gives it";
}

void AppModel::openLocalData(DataAccess access) {
    core().setDataAccess(access);
    // The pill and the widget show the restored list now. The list is
    // computed without keeping it, so the kept list is filled by its first
    // reader.
    core().pillRefreshHeld = false;
    showPillFor(computeNeedsYou());
    core().dataOpened.markFinished();
    // What waited, in the order it was asked; what it asks for now runs at
    // once.
    std::vector<std::function<void()>> waited = std::move(core().whenDataOpens);
    core().whenDataOpens.clear();
    for (const std::function<void()>& then : waited)
        then();
}

void AppModel::followLocalDataKey() {
    const LocalCipher::KeyState key = LocalCipher::keyState();
    const DataAccess access = core().dataAccess();
    if (!isOpen(access)) {
        if (key != LocalCipher::KeyState::had) {
            core().setDataAccess(closedAccess(key));
            return;
        }
        qCInfo(lcLocalData) << "Brenvix: the keyring gave the local data key; reading the saved files";
        readLocalData();
        runStep(appWiring().noteRestoredCards, *this);
        openLocalData(DataAccess::open);
        // The keyring answers now: what it could not give at the start is
        // asked for again.
        if (env_.start && keyringOwesAnswers())
            handOff(adoptLateSecrets(), "keyring read again");
        return;
    }
    if (key == LocalCipher::KeyState::had) {
        core().setDataAccess(DataAccess::open);
        // A save the key was not there for is made now.
        if (core().stateFile.waitsForKey)
            scheduleSave();
    } else if (key == LocalCipher::KeyState::unavailable) {
        core().setDataAccess(DataAccess::unsaved);
    }
}

DataAccess dataAccess(const AppModel& model) { return coreState(model).dataAccess(); }

bool dataOpen(const AppModel& model) { return isOpen(coreState(model).dataAccess()); }

void whenDataOpen(AppModel& model, std::function<void()> then) {
    if (dataOpen(model)) {
        then();
        return;
    }
    coreState(model).whenDataOpens.push_back(std::move(then));
}

QCoro::Task<bool> dataOpened(ModelPointer model) {
    if (!model)
        co_return false;
    if (dataOpen(*model))
        co_return true;
    const TaskHandle opened = coreState(*model).dataOpened;
    co_await opened.finished();
    co_return model && dataOpen(*model);
}

QString dataClosedNotice(DataAccess access) {
    if (access == DataAccess::waiting)
        return QStringLiteral("Waiting for your keyring to unlock your data\u2026");
    return QStringLiteral("Your keyring is locked, so Brenvix can't open your data. Nothing is saved until it's "
                          "unlocked.");
}

QString dataClosedForAgents(DataAccess access) {
    if (access == DataAccess::waiting)
        return QStringLiteral("Brenvix is waiting for the user's keyring to unlock their list. Try again in a "
                              "moment.");
    return QStringLiteral("Brenvix can't open the user's list: their keyring is locked. Try again once they've "
                          "unlocked it.");
}

QString keyringUnsavedNotice() {
    return QStringLiteral("Brenvix can't reach your keyring, so nothing is saved until it's unlocked. Brenvix "
                          "picks up as soon as it is.");
}

bool refuseWhileDataClosed(AppModel& model) {
    const DataAccess access = dataAccess(model);
    if (isOpen(access))
        return false;
    Toast notice = Toast::plain(dataClosedNotice(access), coreState(model).exactNow);
    notice.needsAttention = true;
    showToast(model, std::move(notice));
    return true;
}

void askKeyringAgain(AppModel& model) {
    LocalCipher::askAgain();
    if (keyringOwesAnswers(model))
        handOff(adoptLateSecrets(model), "keyring read again");
}

} // namespace brx
