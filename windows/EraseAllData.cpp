#include "windows/EraseAllData.h"

#include "agents/AgentHookSetup.h"
#include "context/ChatFiles.h"
#include "data/UsageReporter.h"
#include "foundation/AppFolder.h"
#include "foundation/Keychain.h"
#include "foundation/LoginItem.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "platform/WriteRefusal.h"
#include "state/ManagedSettings.h"
#include "ui/Notifier.h"
#include "widget/WidgetProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <qcoro/qcorotask.h>
#include <filesystem>
#include <system_error>

namespace brx {

Q_LOGGING_CATEGORY(lcErase, "brenvix.erase")

namespace {

namespace fs = std::filesystem;

fs::path nativePath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString qtPath(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// Removes `path`, and a real folder with everything in it; a symbolic link is
// removed itself, never followed. Adds to `left` the deepest things that
// stayed (a folder that stays because something in it stayed is not added
// again). True when nothing is left at `path`.
bool removeTree(const fs::path& path, TextList& left) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (ec) {
        left.push_back(qtPath(path));
        return false;
    }
    if (status.type() == fs::file_type::directory) {
        std::vector<fs::path> children;
        fs::directory_iterator it(path, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec))
            children.push_back(it->path());
        if (ec) {
            left.push_back(qtPath(path));
            return false;
        }
        bool allGone = true;
        for (const fs::path& child : children)
            allGone = removeTree(child, left) && allGone;
        if (!allGone) return false;
    }
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        left.push_back(qtPath(path));
        return false;
    }
    return true;
}

bool removeTree(const QString& path, TextList& left) {
    return removeTree(nativePath(path), left);
}

// Removes the file or symbolic link at `path`; a folder there stays and is
// added to `left`, like a file that could not be removed.
void removeFile(const QString& path, TextList& left) {
    std::error_code ec;
    const fs::path native = nativePath(path);
    const fs::file_status status = fs::symlink_status(native, ec);
    if (status.type() == fs::file_type::not_found) return;
    if (!ec && status.type() != fs::file_type::directory) fs::remove(native, ec);
    if (ec || status.type() == fs::file_type::directory) left.push_back(path);
}

QString standardCacheFolder() {
    // Without HOME and XDG_CACHE_HOME Qt falls back to a folder under "/",
    // which is not the user's.
    if (qEnvironmentVariableIsEmpty("HOME") && qEnvironmentVariableIsEmpty("XDG_CACHE_HOME")) return {};
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) return {};
    return QDir::cleanPath(base + QStringLiteral("/Brenvix"));
}

} // namespace

EraseLocations standardEraseLocations() {
    EraseLocations where;
    where.dataFolder = appSupportFolder();
    if (const auto url = widgetFileURL(); url && url->isLocalFile()) where.widgetFile = url->toLocalFile();
    where.defaultsFile = UserDefaults::standardFilePath();
    where.autostartFile = LoginItem::autostartFilePath();
    where.cacheFolder = standardCacheFolder();
    if (const QString queue = UsageReporter::storePathBeside(where.defaultsFile); !queue.isEmpty())
        where.ownFiles.push_back(queue);
    for (const QString& path :
         {widget::windowSettingsPath(), widget::autostartEntryPath(), widget::menuEntryPath()})
        if (!path.isEmpty()) where.ownFiles.push_back(path);
    return where;
}

EraseLocations standardEraseLocations(const AppModel& model) {
    EraseLocations where = standardEraseLocations();
    for (const LoopSource agent : agents::kHookAgents)
        where.agentHooks.push_back(agents::hookTarget(model, agent));
    where.hookHeaderFile = agents::hookHeaderFilePath();
    return where;
}

namespace {

// Removes every item of the app's service from `store`, then asks again for
// each name the app knows, together; none when they are all gone, else why
// one is still there.
QCoro::Task<std::optional<QString>> eraseSecrets(SecretStore& store) {
    QCoro::Task<SecretChange> removing = store.removeAllLater();
    const SecretChange removed = co_await std::move(removing);
    if (!removed)
        co_return removed.error();
    std::vector<QString> names(std::begin(Keychain::startupSecretNames), std::end(Keychain::startupSecretNames));
    for (const QLatin1StringView name : {Keychain::hookToken, Keychain::localDataKey, Keychain::cursorApiKey,
                                         Keychain::googleTokens, Keychain::granolaTokens})
        names.emplace_back(name);
    QCoro::Task<std::map<QString, SecretRead>> reading = store.readTogetherLater(names);
    const std::map<QString, SecretRead> reads = co_await std::move(reading);
    for (const QString& name : names) {
        const auto read = reads.find(name);
        if (read == reads.end() || read->second.outcome == SecretRead::Outcome::missing) continue;
        co_return read->second.outcome == SecretRead::Outcome::found ? QStringLiteral("\"%1\" is still there").arg(name)
                                                                     : read->second.error;
    }
    co_return std::nullopt;
}

} // namespace

bool isAppOwnedFolder(const QString& path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
    const QString clean = QDir::cleanPath(path);
    if (!clean.endsWith(QStringLiteral("/Brenvix")) || clean == QStringLiteral("/")) return false;
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && QDir::cleanPath(home) == clean) return false;
    return QDir::cleanPath(QDir::homePath()) != clean;
}

QCoro::Task<TextList> eraseAllLocalData(Notifier& notifier) {
    return eraseAllLocalData(standardEraseLocations(), notifier);
}

QCoro::Task<TextList> eraseAllLocalData(const AppModel& model, Notifier& notifier) {
    return eraseAllLocalData(standardEraseLocations(model), notifier);
}

std::vector<QString> appOwnFolders(const EraseLocations& where) {
    std::vector<QString> own;
    if (where.dataFolder && isAppOwnedFolder(*where.dataFolder)) own.push_back(*where.dataFolder);
    if (!where.cacheFolder.isEmpty() && isAppOwnedFolder(where.cacheFolder)) own.push_back(where.cacheFolder);
    if (!where.defaultsFile.isEmpty()) {
        const QString config = QFileInfo(where.defaultsFile).absolutePath();
        if (isAppOwnedFolder(config)) own.push_back(config);
    }
    return own;
}

QCoro::Task<TextList> eraseAllLocalDataForGood(const AppModel& model, Notifier& notifier) {
    const EraseLocations where = standardEraseLocations(model);
    // Whatever still runs in this process (a save on its way, the widget's
    // file, the usage queue, a store of the model) writes nothing in the
    // app's own folders from now on, so none of them comes back.
    refuseWritesUnder(appOwnFolders(where));
    return eraseAllLocalData(where, notifier);
}

QCoro::Task<TextList> eraseAllLocalData(EraseLocations where, Notifier& notifier) {
    TextList left;
    // 0. Our entries in the coding agents' hooks files: left there, they
    //    would post every event to a port nobody answers (or someone else
    //    takes). The rest of each file stays as the user has it.
    for (const QString& problem : agents::removeAgentHooks(where.agentHooks))
        left.push_back(QStringLiteral("Brenvix's hooks: ") + problem);
    if (!where.hookHeaderFile.isEmpty()) removeFile(where.hookHeaderFile, left);
    if (where.dataFolder && isAppOwnedFolder(*where.dataFolder)) {
        const QString dataFolder = QDir::cleanPath(*where.dataFolder);

        // 1. The app's folder with everything in it.
        removeTree(dataFolder, left);

        // 2. The chat library's files, which live in that folder: normally
        //    gone already.
        removeChatFiles(dataFolder);
        for (const QString& name : {QStringLiteral("chats.json"), QStringLiteral("Chat")}) {
            const QString path = dataFolder + QLatin1Char('/') + name;
            const bool alreadyListed = std::any_of(left.begin(), left.end(), [&](const QString& p) {
                return p == path || p.startsWith(path + QLatin1Char('/'));
            });
            if (!alreadyListed && (QFileInfo(path).exists() || QFileInfo(path).isSymLink())) left.push_back(path);
        }
    } else {
        // A folder that may not be ours is never removed whole; every other
        // step still runs.
        left.push_back(where.dataFolder
                           ? QStringLiteral("the data folder \"%1\", which is not the app's own").arg(*where.dataFolder)
                           : QStringLiteral("the data folder, which is unknown"));
    }

    // 3. Every secret of the app's service; other services' items stay.
    //    A store that says it removed them all is asked again for each name
    //    the app knows: a locked or absent store cannot say "missing".
    //    Both on the keyring's worker, awaited: a keyring that asks for its
    //    password keeps the main thread from nothing.
    QCoro::Task<std::optional<QString>> erasingSecrets = eraseSecrets(secretStore());
    if (const std::optional<QString> stayed = co_await std::move(erasingSecrets))
        left.push_back(QStringLiteral("Secret Service items: %1").arg(*stayed));

    // 4. The widget's file (a file, or a link to one; never a folder). 5. The
    //    widget program watches that file and shows nothing once it is gone:
    //    there is nothing else to tell it.
    if (where.widgetFile && !where.widgetFile->isEmpty()) removeFile(*where.widgetFile, left);

    // 6, 7. Cached web responses live in the cache folder; cookies are only
    //       ever kept in memory.
    if (!where.cacheFolder.isEmpty()) {
        if (isAppOwnedFolder(where.cacheFolder))
            removeTree(QDir::cleanPath(where.cacheFolder), left);
        else
            left.push_back(where.cacheFolder);
    }

    // 8. The user defaults: the file, the unreadable copies set aside next to
    //    it, and their folder once empty.
    if (!where.defaultsFile.isEmpty()) {
        UserDefaults defaults(where.defaultsFile);
        if (!defaults.clear()) left.push_back(where.defaultsFile);
        const QString folder = defaults.folder();
        const QDir dir(folder);
        if (!folder.isEmpty() && dir.exists()) {
            const QStringList copies =
                dir.entryList({QStringLiteral("*-unreadable-*.json")}, QDir::Files | QDir::Hidden | QDir::System);
            for (const QString& name : copies)
                removeFile(dir.filePath(name), left);
            QDir().rmdir(folder); // only when nothing else is in it
        }
    }

    // 9. The notifications on screen and those still on their way.
    notifier.removeAll();

    // 10. The login item: the autostart entry, shown or hidden.
    if (!where.autostartFile.isEmpty()) removeFile(where.autostartFile, left);

    // 11. The app's other own files, then the settings folder once nothing
    //     else is in it (a file of the user's there stays).
    for (const QString& path : where.ownFiles)
        removeFile(path, left);
    if (!where.defaultsFile.isEmpty()) QDir().rmdir(QFileInfo(where.defaultsFile).absolutePath());

    if (!left.empty()) {
        for (const QString& item : left)
            qCWarning(lcErase).noquote() << QStringLiteral("Brenvix: couldn't erase %1").arg(item);
    }
    co_return left;
}

} // namespace brx
