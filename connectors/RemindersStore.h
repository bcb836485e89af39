#pragma once

// The local reminders store of this system, which stands where a desktop
// platform's own reminders database would be.

namespace brx {

// Still missing: the reminders connector opens the store once the user
// allows it, and reads, adds and completes reminders in it.
class RemindersStore {
public:
    RemindersStore() = default;
    RemindersStore(const RemindersStore&) = delete;
    RemindersStore& operator=(const RemindersStore&) = delete;
};

} // namespace brx
