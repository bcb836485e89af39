#pragma once

// Erasing everything the app keeps for the user on this machine, for the
// "Delete all Brenvix data" action (which stops all saving first and quits
// right after).

#include "agents/HookInstaller.h"
#include "foundation/Codec.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class AppModel;
class Notifier;

// Where the app's data lives.
struct EraseLocations {
    std::optional<QString> dataFolder; // the app's folder (state, chats, widget file, ...)
    std::optional<QString> widgetFile; // widget.json
    QString defaultsFile;              // the user defaults; empty when there is none
    QString autostartFile;             // the login item's autostart entry; empty when none
    QString cacheFolder;               // $XDG_CACHE_HOME/Brenvix; empty when none
    // The app's other own files: beside the user defaults (the usage queue,
    // the widget's size and place), and the widget program's menu and login
    // entries.
    TextList ownFiles;
    // The coding agents' hooks files, from which our entries are taken out,
    // and the file their commands read the token header from.
    std::vector<agents::HookInstaller::Target> agentHooks;
    QString hookHeaderFile;
};

// The locations of the running system; with the model, also the agents'
// hooks files at its port and token.
EraseLocations standardEraseLocations();
EraseLocations standardEraseLocations(const AppModel& model);

// True for a folder that may be removed whole as the app's own: an absolute
// path whose last part is "Brenvix" once "." and ".." are worked out, and that
// is neither "/" nor the home folder.
bool isAppOwnedFolder(const QString& path);

// Removes, in order: Brenvix's entries from the coding agents' hooks files
// (the rest of each file stays) and the token header file, the data folder
// with everything in it, the chat files,
// every Secret Service item of the app, the widget file, the caches, the user
// defaults (with the unreadable copies set aside next to them), the
// notifications `notifier` posted or is posting, and the autostart entry.
// Symbolic links are removed, never followed. A step that fails or cannot run
// does not stop the next ones. A folder is removed whole only when
// isAppOwnedFolder accepts it: an unknown data folder, or one that is not the
// app's own, stays with the chat files in it, and so does such a cache folder.
//
// Gives what could not be removed (paths, the data folder that was not
// removed, or the secret store with its error); empty when everything is
// gone. The files go on the caller's thread, the keyring's items on its
// worker, awaited.
QCoro::Task<TextList> eraseAllLocalData(Notifier& notifier);
QCoro::Task<TextList> eraseAllLocalData(const AppModel& model, Notifier& notifier);
QCoro::Task<TextList> eraseAllLocalData(EraseLocations where, Notifier& notifier);

// The app's own folders among `where`: the data, cache and settings folders
// that isAppOwnedFolder accepts.
std::vector<QString> appOwnFolders(const EraseLocations& where);
// Deleting all data: from now on nothing is written in the app's own
// folders by this process (refuseWritesUnder), then eraseAllLocalData at the
// model's locations.
QCoro::Task<TextList> eraseAllLocalDataForGood(const AppModel& model, Notifier& notifier);

} // namespace brx
