#pragma once

// The saved files and their key, for the areas above the model. At a start
// whose local data key comes late (the keyring asks for its password, or is
// slow to wake) the sealed files wait for it: nothing that writes acts
// before they are read (no save, no fetch that makes or closes cards, no
// send, no sync, no claim, no history entry), and the window says that
// Brenvix waits for the keyring. When the key comes the files are read and
// the work that waited goes on (model/AppModelLocalData.cpp).

#include "model/ModelParts.h"
#include "model/records/DataAccess.h"

#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

namespace brx {

class AppModel;

// Where the saved files stand now.
DataAccess dataAccess(const AppModel& model);
// Whether the files are read (or there are none to read): the model works
// on them.
bool dataOpen(const AppModel& model);
// Runs `then` once the files are read: at once when they are, else when
// the key comes, in the order asked; never when the model goes first.
void whenDataOpen(AppModel& model, std::function<void()> then);
// Goes on once the files are read: true, or false when the model went away
// first (the caller then ends without touching it).
QCoro::Task<bool> dataOpened(ModelPointer model);

// For a press that would write while the files wait for their key: the user
// is told that Brenvix waits for the keyring, and true comes back (the
// press then does nothing). False, and nothing told, once they are read.
bool refuseWhileDataClosed(AppModel& model);
// What such a press tells: "Waiting for your keyring to unlock your data…"
// while the keyring is asked, the keyring's own trouble once it gave no key.
QString dataClosedNotice(DataAccess access);
// What a coding agent's tool call or hand-off is answered meanwhile, as an
// error: the user's list is not open yet, and when to try again.
QString dataClosedForAgents(DataAccess access);
// The line the list shows while the keyring gives no key on a start that had
// nothing to read: "Brenvix can't reach your keyring, so nothing is saved
// until it's unlocked. Brenvix picks up as soon as it is."
QString keyringUnsavedNotice();

// Asks the keyring again for the local data key (and for the secrets it
// could not give): the window's "Try again" once the keyring gave none.
void askKeyringAgain(AppModel& model);

} // namespace brx
