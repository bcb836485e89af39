/*
 * Lifts the soft limit to the hard one, and keeps the old soft limit with a warning when the
 * system refuses.
 */
#include "platform/OpenFilesLimit.h"

#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcOpenFiles, "brenvix.files")
}

std::uint64_t raiseOpenFilesLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur != limit.rlim_max) {
        // The copy carries the hard limit over unchanged; an unprivileged process could not raise
        // it again once lowered.
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            return raised.rlim_cur;
        qCWarning(lcOpenFiles) << "couldn't raise the limit of open files from" << limit.rlim_cur << "to"
                               << limit.rlim_max << ":" << std::strerror(errno);
    }
    return limit.rlim_cur;
}

} // namespace brx
