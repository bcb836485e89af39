#pragma once

// Where the saved files stand in this run. They are sealed with the local
// data key, which the keyring gives: at a start whose key comes late (the
// keyring asks for its password, or is slow to wake) the files wait for it,
// and so does everything that would write them or act on what they hold.

namespace brx {

enum class DataAccess {
    open,    // read, or nothing to read: the model works on them
    unsaved, // nothing waits to be read, but the keyring gives no key: nothing is saved until it does
    waiting, // sealed files wait for the key while the keyring is asked
    locked,  // sealed files wait for the key, and the keyring's last answer gave none
};

// Whether the model works on its files: open or unsaved.
inline bool isOpen(DataAccess access) { return access == DataAccess::open || access == DataAccess::unsaved; }

} // namespace brx
