/*
 * Edits a project's local settings file in stages, ending early when there is nothing to remove:
 * look at the file without following a link, read it through a check that it is still the same
 * one, drop the rule from the parsed JSON, and replace the file if it has not changed since the
 * first look. The status from that first look, `seen`, ties the stages together: identity and time
 * are compared with it, and the new file's mode is taken from it.
 */
#include "agents/RuleTakeBack.h"

#include "agents/HookInstaller.h"
#include "foundation/OrderedJSON.h"
#include "platform/CheckedWrite.h"
#include "platform/SmallFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace brx {

namespace {

// Far more than any settings file holds.
constexpr qint64 kMostSettingsBytes = 4 * 1024 * 1024;

QString refusal(const QString& why) {
    return QStringLiteral("Brenvix left .claude/settings.local.json alone: ") + why + u'.';
}

// Why the file whose status is `st` must not be edited; empty when it may be.
QString refusedFile(const struct stat& st) {
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a link to another file");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is not a regular file");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    return {};
}

} // namespace

QString agents::localSettingsFile(const QString& projectFolder) {
    return QDir::cleanPath(projectFolder + QStringLiteral("/.claude/settings.local.json"));
}

std::expected<bool, agents::RuleTakeBackError> agents::removeAllowRule(const QString& rule,
                                                                      const QString& projectFolder) {
    const QString path = localSettingsFile(projectFolder);
    const QByteArray native = QFile::encodeName(path);
    // lstat reports on a link itself; stat would report on its target, and the link test in
    // refusedFile could not hold.
    struct stat seen {};
    if (::lstat(native.constData(), &seen) != 0)
        return false; // missing or out of reach: nothing to take back
    if (const QString why = refusedFile(seen); !why.isEmpty())
        return std::unexpected(RuleTakeBackError{refusal(why)});
    // The file opened must be the one looked at: a link put in its place
    // meanwhile leads elsewhere, and is refused.
    const auto sameFile = [&](const struct stat& opened) {
        // Type and owner are tested again even for the same inode, since its owner can change
        // between the two looks.
        return opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino ? refusedFile(opened)
                                                                             : QStringLiteral("it changed while read");
    };
    const std::expected<QByteArray, SmallFileFailure> bytes = readSmallFile(path, kMostSettingsBytes, sameFile);
    if (!bytes) {
        if (bytes.error().kind == SmallFileFailure::Kind::refused)
            return std::unexpected(RuleTakeBackError{refusal(bytes.error().reason)});
        // Read failures other than a refusal count as nothing to take back, like a missing file.
        return false;
    }
    const QString text = QString::fromUtf8(*bytes);
    std::expected<OrderedJSON, OrderedJSON::ParseError> document = OrderedJSON::parse(QStringView(text));
    if (!document)
        return std::unexpected(RuleTakeBackError{
            QStringLiteral("Brenvix couldn't read ") + path +
            QStringLiteral(": it isn't valid JSON (at character %1).").arg(document.error().offset + 1)});

    std::optional<OrderedJSON> permissions = document->member(QStringLiteral("permissions"));
    if (!permissions)
        return false;
    std::optional<OrderedJSON> allow = permissions->member(QStringLiteral("allow"));
    if (!allow || !allow->asArray())
        return false;
    std::vector<OrderedJSON> entries = *allow->asArray();
    const auto isRule = [&](const OrderedJSON& entry) { return entry.asString() == rule; };
    // With no entry removed the function ends before rendering, so the file is not rewritten for
    // nothing.
    if (std::erase_if(entries, isRule) == 0)
        return false;
    // `entries` is a copy, so the shortened list has to go back into the permissions first, and
    // the permissions then into the document.
    permissions->setMember(QStringLiteral("allow"), OrderedJSON::array(std::move(entries)));
    document->setMember(QStringLiteral("permissions"), std::move(*permissions));

    QString written = OrderedJSON::render(HookInstaller::indentation(text), QString(), *document);
    if (text.endsWith(u'\n'))
        written += u'\n';
    // The new file keeps the old one's mode, and replaces it only while it is
    // still the file that was read.
    QFile::Permissions mode;
    // The bits are carried over one by one: mode 0640 gives read and write to the owner, read to
    // the group and nothing to others.
    const mode_t bits = seen.st_mode;
    if (bits & S_IRUSR) mode |= QFile::ReadOwner | QFile::ReadUser;
    if (bits & S_IWUSR) mode |= QFile::WriteOwner | QFile::WriteUser;
    if (bits & S_IRGRP) mode |= QFile::ReadGroup;
    if (bits & S_IWGRP) mode |= QFile::WriteGroup;
    if (bits & S_IROTH) mode |= QFile::ReadOther;
    if (bits & S_IWOTH) mode |= QFile::WriteOther;
    // Gives a reason to stop, or an empty text to go on. Another program's save since the first
    // look shows as a different inode or modification time, and its content must not be
    // overwritten.
    const auto unchanged = [&]() -> QString {
        struct stat now {};
        if (::lstat(native.constData(), &now) != 0 || now.st_dev != seen.st_dev || now.st_ino != seen.st_ino ||
            now.st_mtim.tv_sec != seen.st_mtim.tv_sec || now.st_mtim.tv_nsec != seen.st_mtim.tv_nsec)
            return QStringLiteral("it changed while Brenvix was saving it");
        return {};
    };
    QString error;
    if (!writeFileAtomicallyChecked(path, written.toUtf8(), mode, &error, unchanged))
        return std::unexpected(RuleTakeBackError{QStringLiteral("Brenvix couldn't save ") + path + QStringLiteral(": ") +
                                                 error});
    return true;
}

} // namespace brx
