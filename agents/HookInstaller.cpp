/*
 * Adds, removes and looks up this app's own hook entries in the JSON settings files of coding
 * agents, leaving the other entries and members in place. Entries are recognised by the predicate
 * the target carries, so no record is kept of what was added. Installing and removing both go
 * through one read, change, back up and write cycle, which starts again from a fresh read if the
 * file changed meanwhile. The read-only queries share the same path resolving, parsing and entry
 * lookup, so they judge a file the way the writers do.
 */
#include "agents/HookInstaller.h"

#include "platform/AtomicFile.h"
#include "platform/CheckedWrite.h"
#include "platform/SmallFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brx::agents::HookInstaller {

namespace {

using Members = std::vector<OrderedJSON::Member>;

// Settings files are a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
// The bound that ends a cycle of links: 40 links are followed, and a path that is still a link
// after that resolves to nothing.
constexpr int kMaxLinks = 40;

// Used at two levels: the top member of the document, and in grouped files the array inside each
// group.
const QString kHooks = QStringLiteral("hooks");
const QString kAllowList = QStringLiteral("allowedHttpHookUrls");
const QString kChangedWhileSaving = QStringLiteral("changed while saving; try again");

// The file as it was read: its bytes when it exists, and what it looked like
// on disk before, to tell whether someone wrote it while we saved.
struct FileRead {
    // Tells a missing file from an empty one, as `bytes` is empty for both.
    bool exists = false;
    QByteArray bytes;
    // Compared with a fresh stamp when the file is about to be replaced.
    std::optional<FileStamp> stamp;
};

// A missing file is a normal result with `exists` false. Other read failures are problems, so a
// file that could not be read is not taken for an empty one and replaced.
std::expected<FileRead, Problem> readFile(const QString& path) {
    FileRead read;
    // Taken before the bytes. A write landing between the two leaves an outdated stamp, which the
    // later comparison notices; in the other order the stamp would match and that write would be
    // lost.
    read.stamp = fileStamp(path);
    const auto bytes = readSmallFile(path, kMaxFileSize);
    if (!bytes) {
        if (bytes.error().kind == SmallFileFailure::Kind::missing)
            return read;
        return std::unexpected(Problem::couldNotWrite(bytes.error().reason));
    }
    read.exists = true;
    read.bytes = *bytes;
    return read;
}

// Strict UTF-8: another program's bytes are never repaired on our way.
std::optional<QString> decodedStrictly(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of being held
    // back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in this conversion to QString, so hasError() means something only after
    // it.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Looks for the four whitespace characters JSON knows; no bytes at all count as blank too.
bool isBlank(const QByteArray& bytes) {
    for (const char c : bytes)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

// The document of a settings file: an object, or notJSON. A blank file is an
// empty object when `blankIsEmpty`. Invalid UTF-8 is notJSON, or read as
// U+FFFD when `repairText`.
std::expected<OrderedJSON, Problem> documentOf(const QByteArray& bytes, bool blankIsEmpty, bool repairText = false) {
    if (!repairText && !decodedStrictly(bytes))
        return std::unexpected(Problem::notJSON());
    if (blankIsEmpty && isBlank(bytes))
        return OrderedJSON::object({});
    // Kept in a local because the parser is given only a view of the text.
    const QString repaired = repairText ? QString::fromUtf8(bytes) : QString();
    auto parsed = repairText ? OrderedJSON::parse(QStringView(repaired)) : OrderedJSON::parse(QByteArrayView(bytes));
    if (!parsed || !parsed->asObject())
        return std::unexpected(Problem::notJSON());
    return std::move(*parsed);
}

// None when the snippet is not a JSON object. merged() turns that into a problem, isSetUp() into
// "not set up".
std::optional<OrderedJSON> snippetOf(const Target& target) {
    auto parsed = OrderedJSON::parse(QStringView(target.snippet));
    if (!parsed || !parsed->asObject())
        return std::nullopt;
    return std::move(*parsed);
}

// An element that is not a string has no asString() value and so equals no text.
bool holdsString(const std::vector<OrderedJSON>& list, const QString& text) {
    for (const OrderedJSON& e : list)
        if (e.asString() == text)
            return true;
    return false;
}

// A missing member and one that is not a string give the same result, none.
std::optional<QString> stringMember(const OrderedJSON& value, const QString& key) {
    const std::optional<OrderedJSON> m = value.member(key);
    return m ? m->asString() : std::nullopt;
}

// The hooks object without our entries; events left empty go, unless `keep`
// names them.
std::expected<OrderedJSON, Problem> stripOwn(const OrderedJSON& hooks, const Target& target, const QStringList& keep) {
    const Members* events = hooks.asObject();
    if (!events)
        return std::unexpected(Problem::unexpectedShape(kHooks));
    Members out;
    for (const OrderedJSON::Member& event : *events) {
        // An event that is not an array stops the whole change, with its path in the problem: a
        // key `Stop` is reported as `hooks.Stop`. Nothing has been written by then.
        const std::vector<OrderedJSON>* entries = event.value.asArray();
        if (!entries)
            return std::unexpected(Problem::unexpectedShape(kHooks + QLatin1Char('.') + event.key));
        std::vector<OrderedJSON> kept;
        for (const OrderedJSON& e : *entries) {
            // In a flat file the entries are the hooks themselves; otherwise each entry is a group
            // with its own `hooks` array.
            if (target.flat) {
                if (!target.isBrenvix(e))
                    kept.push_back(e);
                continue;
            }
            const std::optional<OrderedJSON> inner = e.member(kHooks);
            // A group of another shape cannot hold our entries, so it passes through untouched.
            if (!e.asObject() || !inner || !inner->asArray()) {
                kept.push_back(e);
                continue;
            }
            std::vector<OrderedJSON> rest;
            for (const OrderedJSON& h : *inner->asArray())
                if (!target.isBrenvix(h))
                    rest.push_back(h);
            // Equal sizes mean nothing here was ours, so the group stays as it was, even one whose
            // list was already empty. With one of three hooks ours, `rest` has two and the group
            // keeps its other members; with one of one ours, `rest` is empty and the group goes.
            if (rest.size() == inner->asArray()->size()) {
                kept.push_back(e);
            } else if (!rest.empty()) {
                OrderedJSON group = e;
                group.setMember(kHooks, OrderedJSON::array(std::move(rest)));
                kept.push_back(std::move(group));
            }
        }
        if (!kept.empty() || keep.contains(event.key))
            out.push_back({event.key, OrderedJSON::array(std::move(kept))});
    }
    return OrderedJSON::object(std::move(out));
}

// Strips our old entries before adding the snippet's, so installing over an outdated setup
// replaces it rather than doubling it. The given document is not modified.
std::expected<OrderedJSON, Problem> merged(const OrderedJSON& document, const Target& target) {
    if (!document.asObject())
        return std::unexpected(Problem::notJSON());
    const std::optional<OrderedJSON> snippet = snippetOf(target);
    const std::optional<OrderedJSON> ours = snippet ? snippet->member(kHooks) : std::nullopt;
    if (!ours || !ours->asObject())
        return std::unexpected(Problem::unexpectedShape(kHooks));
    QStringList keep;
    for (const OrderedJSON::Member& event : *ours->asObject()) {
        if (!event.value.asArray())
            return std::unexpected(Problem::unexpectedShape(kHooks));
        // An event we are about to fill again survives stripping even when empty, which keeps its
        // place in the file's order.
        keep.append(event.key);
    }
    const auto stripped = stripOwn(document.member(kHooks).value_or(OrderedJSON::object({})), target, keep);
    if (!stripped)
        return std::unexpected(stripped.error());
    Members events = *stripped->asObject();
    for (const OrderedJSON::Member& event : *ours->asObject()) {
        // Takes the first event of that name, the one member() reads. Its value is certain to be
        // an array: stripOwn() builds arrays, and the snippet's were checked above.
        const auto same = std::ranges::find(events, event.key, &OrderedJSON::Member::key);
        if (same == events.end()) {
            events.push_back(event);
            continue;
        }
        std::vector<OrderedJSON> entries = *same->value.asArray();
        // Ours go after the entries already there, whose order stays the same.
        for (const OrderedJSON& e : *event.value.asArray())
            entries.push_back(e);
        same->value = OrderedJSON::array(std::move(entries));
    }
    OrderedJSON result = document;
    result.setMember(kHooks, OrderedJSON::object(std::move(events)));
    const QString version = QStringLiteral("version");
    // Only a flat file without a version gets the snippet's, placed as the first member. A version
    // already in the file is left alone.
    if (target.flat && !document.member(version)) {
        if (const std::optional<OrderedJSON> v = snippet->member(version)) {
            Members members{{version, *v}};
            for (const OrderedJSON::Member& m : *result.asObject())
                members.push_back(m);
            result = OrderedJSON::object(std::move(members));
        }
    }
    // The URL joins a list only where one exists. allowListPermits() takes a missing list as
    // permission, so none is created here.
    if (target.allowedURL) {
        const std::optional<OrderedJSON> list = result.member(kAllowList);
        if (list && list->asArray() && !holdsString(*list->asArray(), *target.allowedURL)) {
            std::vector<OrderedJSON> urls = *list->asArray();
            urls.push_back(OrderedJSON::string(*target.allowedURL));
            result.setMember(kAllowList, OrderedJSON::array(std::move(urls)));
        }
    }
    return result;
}

// The reverse of merged(), except that a version member it added stays.
std::expected<OrderedJSON, Problem> removingOwn(const OrderedJSON& document, const Target& target) {
    if (!document.asObject())
        return std::unexpected(Problem::notJSON());
    OrderedJSON result = document;
    if (const std::optional<OrderedJSON> hooks = document.member(kHooks)) {
        const auto stripped = stripOwn(*hooks, target, {});
        if (!stripped)
            return std::unexpected(stripped.error());
        // With no names to keep, emptied events are gone already; if none are left, the `hooks`
        // member goes as well instead of staying as an empty object.
        result.setMember(kHooks, stripped->asObject()->empty() ? std::nullopt : std::optional(*stripped));
    }
    if (target.allowedURL) {
        const std::optional<OrderedJSON> list = result.member(kAllowList);
        if (list && list->asArray() && holdsString(*list->asArray(), *target.allowedURL)) {
            std::vector<OrderedJSON> urls;
            // Drops each copy of the URL. A list that held nothing else remains, as an empty
            // array.
            for (const OrderedJSON& e : *list->asArray())
                if (e.asString() != *target.allowedURL)
                    urls.push_back(e);
            result.setMember(kAllowList, OrderedJSON::array(std::move(urls)));
        }
    }
    return result;
}

// Replaces each occurrence anywhere in the bytes, not just inside our entries. Works on its own
// copy, so the caller's bytes stay intact; with an empty token they come back as they were.
QByteArray withoutToken(QByteArray bytes, const QString& token) {
    if (!token.isEmpty())
        bytes.replace(token.toUtf8(), QByteArrayLiteral("removed-by-brenvix"));
    return bytes;
}

// False on failure, with errno still set for the caller to report.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype n = bytes.size();
    while (n > 0) {
        // write() may take fewer bytes than offered: if it takes 4 of 10, the pointer moves on by
        // 4 and the remaining 6 are offered again. An interrupted call is simply repeated.
        const ssize_t k = ::write(fd, p, size_t(n));
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            return false;
        p += k;
        n -= k;
    }
    return true;
}

// A new private file beside `path` named after it and `now`, holding
// `bytes`: the backup's path.
std::expected<QString, Problem> writeBackup(const QString& path, const QByteArray& bytes, Timestamp now) {
    // secureBackups() finds backups by this same infix, so the two must change together.
    const QString stem =
        path + QStringLiteral(".before-brenvix-") +
        QDateTime::fromSecsSinceEpoch(qint64(std::floor(now.unixSeconds()))).toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    // The stem is only as fine as a second, so later backups within one second get `-2`, `-3` and
    // so on.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n);
        const QByteArray native = QFile::encodeName(name);
        // O_EXCL tests for the name and claims it in one step: an existing file or link there
        // gives EEXIST and the next number is tried, so an earlier backup is not overwritten.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return std::unexpected(Problem::couldNotWrite(qt_error_string(errno)));
        // fchmod sets exactly 0600 whatever the umask took away. The fsync has the backup on disk
        // before the caller goes on to replace the original.
        if (::fchmod(fd, 0600) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
            // Saved first, because close() and unlink() may change errno.
            const int err = errno;
            ::close(fd);
            ::unlink(native.constData());
            return std::unexpected(Problem::couldNotWrite(qt_error_string(err)));
        }
        ::close(fd);
        return name;
    }
}

// Why a write stopped: a problem, or someone else's write to the file since
// it was read.
struct WriteFailure {
    Problem problem;
    // True only when the stamp check refused the write; it is the one failure rewrite() tries
    // again after.
    bool changed = false;
};

// Writes `document` to `path` (links already resolved), after a backup of the
// previous bytes; the backup's path.
std::expected<std::optional<QString>, WriteFailure> write(const OrderedJSON& document, const QString& path,
                                                          const FileRead& previous, const QString& token,
                                                          Timestamp now) {
    // Indentation and final newline follow the old text, so the agent's file keeps its look. A new
    // file gets two spaces and a closing newline.
    const std::optional<QString> previousText = previous.exists ? decodedStrictly(previous.bytes) : std::nullopt;
    const QString unit = previousText ? indentation(*previousText) : QStringLiteral("  ");
    QString text = OrderedJSON::render(unit, {}, document);
    if (!previousText || previousText->endsWith(u'\n'))
        text += u'\n';
    QString folderError;
    if (!makeFolders(QFileInfo(path).absolutePath(), &folderError))
        return std::unexpected(WriteFailure{Problem::couldNotWrite(folderError)});
    // Made before the write and left in place if the write then fails. A second attempt makes its
    // own backup, and as `now` is the same for both, that one's name gets the next number.
    std::optional<QString> backup;
    if (previous.exists) {
        auto made = writeBackup(path, withoutToken(previous.bytes, token), now);
        if (!made)
            return std::unexpected(WriteFailure{made.error()});
        backup = *made;
    }
    bool changed = false;
    QString error;
    // The check answers with an empty string to let the write go on, or with the reason to stop.
    // `changed` carries that outcome out of the lambda, so the caller need not compare error
    // texts.
    const bool written = writeFileAtomicallyChecked(path, text.toUtf8(), QFile::ReadOwner | QFile::WriteOwner, &error, [&] {
        if (fileStamp(path) == previous.stamp)
            return QString();
        changed = true;
        return kChangedWhileSaving;
    });
    if (!written)
        return std::unexpected(WriteFailure{Problem::couldNotWrite(error), changed});
    return backup;
}

// Reads the file, builds its new document with `change` and writes it, once
// more when the agent wrote the file meanwhile. `change` gives none to leave
// the file as it is.
template <typename Change>
std::expected<std::optional<std::optional<QString>>, Problem> rewrite(const Target& target, Timestamp now,
                                                                       bool missingIsEmpty, Change change) {
    // Works on the file behind any links, so that a linked settings file stays a link when its
    // target is replaced. The outer optional of the result is empty when nothing was written; the
    // inner one is empty when there was no earlier file to back up.
    const std::optional<QString> path = resolvedPath(target.file);
    if (!path)
        return std::unexpected(Problem::couldNotWrite(qt_error_string(ELOOP)));
    // Each attempt reads and runs `change` anew, so the second builds on what the other program
    // wrote instead of overwriting it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto read = readFile(*path);
        if (!read)
            return std::unexpected(read.error());
        if (!read->exists && !missingIsEmpty)
            return std::optional<std::optional<QString>>();
        // `missingIsEmpty` covers blank files too: install() starts from an empty object for both,
        // while remove() does nothing for a missing file and does not take a blank one as empty.
        const auto document =
            read->exists ? documentOf(read->bytes, missingIsEmpty) : std::expected<OrderedJSON, Problem>(OrderedJSON::object({}));
        if (!document)
            return std::unexpected(document.error());
        const std::expected<std::optional<OrderedJSON>, Problem> next = change(*document, read->exists);
        if (!next)
            return std::unexpected(next.error());
        if (!*next)
            return std::optional<std::optional<QString>>();
        const auto written = write(**next, *path, *read, target.token, now);
        if (written)
            return std::optional(*written);
        if (!written.error().changed)
            return std::unexpected(written.error().problem);
    }
    // Reached only when the file changed during both attempts.
    return std::unexpected(Problem::couldNotWrite(kChangedWhileSaving));
}

} // namespace

// Follows links one at a time. A path where lstat fails, such as a missing file, is returned as it
// is, so a link to a file that does not exist yet resolves to the place where it would be created.
std::optional<QString> resolvedPath(const QString& file) {
    QString path = QFileInfo(file).absoluteFilePath();
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        if (hop == kMaxLinks)
            break;
        // readlink() cuts a long target without saying so and adds no terminator. A result that
        // fills the buffer may be cut and is refused; otherwise `n` gives the length.
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(native.constData(), target.data(), size_t(target.size()));
        // A link that cannot be read is not written over.
        if (n < 0 || n >= target.size())
            return std::nullopt;
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        // A relative target counts from the link's own folder: `/a/b/s.json` pointing to
        // `../c/s.json` gives `/a/c/s.json`.
        path = QDir::cleanPath(QDir::isAbsolutePath(next) ? next : QFileInfo(path).absolutePath() + u'/' + next);
    }
    return std::nullopt;
}

// Can be repeated freely: a file that is already set up is neither written nor backed up. A
// missing or blank file is filled from an empty object.
std::expected<Outcome, Problem> install(const Target& target, Timestamp now) {
    const auto done = rewrite(target, now, true, [&](const OrderedJSON& document, bool exists)
                                                     -> std::expected<std::optional<OrderedJSON>, Problem> {
        if (exists && isSetUp(document, target))
            return std::nullopt;
        auto next = merged(document, target);
        if (!next)
            return std::unexpected(next.error());
        return std::optional(std::move(*next));
    });
    if (!done)
        return std::unexpected(done.error());
    // An empty outer optional means the change was declined. Past this point `**done` is the
    // backup's path, or none when the file is new.
    if (!*done)
        return Outcome::alreadySetUp();
    return Outcome::added(**done);
}

// True when the file was rewritten, false when it was missing or held no entry of ours.
std::expected<bool, Problem> remove(const Target& target, Timestamp now) {
    const auto done = rewrite(target, now, false, [&](const OrderedJSON& document, bool)
                                                      -> std::expected<std::optional<OrderedJSON>, Problem> {
        // Only hook entries count here: our URL in the allow list, with no entry beside it, does
        // not cause a write.
        if (ownEntries(document, target).empty())
            return std::nullopt;
        auto next = removingOwn(document, target);
        if (!next)
            return std::unexpected(next.error());
        return std::optional(std::move(*next));
    });
    if (!done)
        return std::unexpected(done.error());
    return done->has_value();
}

// Gives none for each kind of failure alike, a missing, unreadable or blank file included. Text is
// repaired only on this reading path; rewrite() parses strictly, so replacement characters are not
// written back.
std::optional<OrderedJSON> readDocument(const Target& target, bool repairText) {
    const std::optional<QString> path = resolvedPath(target.file);
    if (!path)
        return std::nullopt;
    const auto read = readFile(*path);
    if (!read || !read->exists)
        return std::nullopt;
    auto document = documentOf(read->bytes, false, repairText);
    if (!document)
        return std::nullopt;
    return std::move(*document);
}

// One entry of ours is enough here, even an outdated one; isSetUp() asks for an exact match.
bool isInstalled(const Target& target) {
    const std::optional<OrderedJSON> document = readDocument(target);
    return document && !ownEntries(*document, target).empty();
}

// Tolerant where stripOwn() is strict: an event or group of unexpected shape is skipped instead of
// being a problem.
OwnEntries ownEntries(const OrderedJSON& document, const Target& target) {
    OwnEntries own;
    const std::optional<OrderedJSON> hooks = document.member(kHooks);
    if (!hooks || !hooks->asObject())
        return own;
    for (const OrderedJSON::Member& event : *hooks->asObject()) {
        const std::vector<OrderedJSON>* entries = event.value.asArray();
        if (!entries)
            continue;
        std::vector<OrderedJSON> kept;
        for (const OrderedJSON& e : *entries) {
            if (target.flat) {
                if (target.isBrenvix(e))
                    kept.push_back(e);
                continue;
            }
            const std::optional<OrderedJSON> inner = e.member(kHooks);
            // One hook of ours brings in the whole group, with its other members and any foreign
            // hooks. isSetUp() therefore notices changes to those as well.
            if (inner && inner->asArray() && std::ranges::any_of(*inner->asArray(), target.isBrenvix))
                kept.push_back(e);
        }
        // A repeated event key counts by its first, as member() reads it.
        if (!kept.empty())
            own.emplace(event.key, std::move(kept));
    }
    return own;
}

bool isSetUp(const OrderedJSON& document, const Target& target) {
    const std::optional<OrderedJSON> snippet = snippetOf(target);
    if (!snippet)
        return false;
    if (target.allowedURL && !allowListPermits(*target.allowedURL, document))
        return false;
    // Both sides pass through the same filter, so foreign entries in groups of their own do not
    // matter. If the snippet has two events and the file has just one of them, the results differ
    // and install() merges again.
    return ownEntries(document, target) == ownEntries(*snippet, target);
}

// No list, or a value that is not an array, counts as permission. Otherwise the URL must be in it
// as the exact same text; patterns are not expanded.
bool allowListPermits(const QString& url, const OrderedJSON& document) {
    const std::optional<OrderedJSON> list = document.member(kAllowList);
    return !list || !list->asArray() || holdsString(*list->asArray(), url);
}

bool hooksDisabled(const QString& file) {
    // readDocument() uses only the target's file, so the other fields can stay empty.
    const std::optional<OrderedJSON> document = readDocument(Target{file, {}, {}, {}, false, {}});
    const std::optional<OrderedJSON> flag = document ? document->member(QStringLiteral("disableAllHooks")) : std::nullopt;
    // Only a real `true` disables: an unreadable file, a missing member or a value of another type
    // gives false.
    return flag && flag->asBool() == true;
}

// Goes over backups that already exist, removing the token from them, and returns how many were
// rewritten. Those that cannot be read or written are passed over and not counted.
int secureBackups(const QString& file, const QString& token) {
    const std::optional<QString> path = resolvedPath(file);
    if (!path)
        return 0;
    const QFileInfo info(*path);
    const QDir folder = info.absoluteDir();
    if (!folder.isReadable())
        return 0;
    const QString prefix = info.fileName() + QStringLiteral(".before-brenvix-");
    int count = 0;
    // Hidden is needed because the backup of a dot file is itself a dot file. Links are left out,
    // so nothing outside the folder is rewritten through one.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!name.startsWith(prefix))
            continue;
        const QString backup = folder.filePath(name);
        mode_t mode = 0;
        // The callback is there to pick up the permission bits of the file being read; its empty
        // string raises no objection to the read.
        const auto bytes = readSmallFile(backup, kMaxFileSize, [&](const struct stat& st) {
            mode = st.st_mode & 07777;
            return QString();
        });
        if (!bytes)
            continue;
        const QByteArray redacted = withoutToken(*bytes, token);
        // Skipped only if there is no token to remove and group and others have no access. Mode
        // 0600 & 077 is 0 and passes; 0644 & 077 is 044, so that file is written again even with
        // the same bytes.
        if (redacted == *bytes && (mode & 077) == 0)
            continue;
        if (writeFileAtomically(backup, redacted))
            ++count;
    }
    return count;
}

// The unit is the leading whitespace of the first indented line after the opening one: four spaces
// before the first member give four spaces, a tab gives a tab. Text on a single line, or with no
// indented line, gives two spaces.
QString indentation(const QString& text) {
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.startsWith(u' ') && !line.startsWith(u'\t'))
            continue;
        qsizetype n = 0;
        while (n < line.size() && (line[n] == u' ' || line[n] == u'\t'))
            ++n;
        const QString run = line.left(n);
        // A run mixing spaces and tabs is no usable unit, so it falls back to two spaces.
        const bool oneKind = run.count(u' ') == n || run.count(u'\t') == n;
        return oneKind ? run : QStringLiteral("  ");
    }
    return QStringLiteral("  ");
}

// Has curl read the header from a file, which keeps its content off the command line. Within
// single quotes a quote must be closed, escaped and reopened: `/tmp/it's` becomes `-H
// @'/tmp/it'\''s'`.
QString curlHeaderArgument(const QString& headerFile) {
    QString quoted = headerFile;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return QStringLiteral("-H @'") + quoted + u'\'';
}

// The port is left open, so an entry written for another port is still recognised as ours and gets
// replaced or removed.
bool isClaudeHook(const OrderedJSON& entry) {
    const std::optional<QString> url = stringMember(entry, QStringLiteral("url"));
    return stringMember(entry, QStringLiteral("type")) == u"http" && url &&
           url->startsWith(u"http://127.0.0.1:") && url->endsWith(u"/hooks/claude");
}

// The URL sits somewhere inside a shell command, so both parts are searched for rather than
// matched at the ends.
bool isCodexHook(const OrderedJSON& entry) {
    const std::optional<QString> command = stringMember(entry, QStringLiteral("command"));
    return stringMember(entry, QStringLiteral("type")) == u"command" && command &&
           command->contains(u"http://127.0.0.1:") && command->contains(u"/hooks/codex");
}

// A missing type is accepted as a command; one that is present must say `command`.
bool isCursorHook(const OrderedJSON& entry) {
    const std::optional<OrderedJSON> type = entry.member(QStringLiteral("type"));
    const std::optional<QString> command = stringMember(entry, QStringLiteral("command"));
    return (!type || type->asString() == u"command") && command && command->contains(u"http://127.0.0.1:") &&
           command->contains(u"/hooks/cursor");
}

} // namespace brx::agents::HookInstaller
