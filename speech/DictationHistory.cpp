/*
 * Keeps the recent dictations in memory and stores the whole list in one JSON file after a change.
 * load comes first, since a later write replaces what the file held; add, takeBack, clear and
 * prune then edit the list, call changed and write. When the file is held for its key, the list
 * grows in memory until readWhenKeyCame joins the two.
 */
#include "speech/DictationHistory.h"

#include "foundation/Clock.h"
#include "foundation/CodecImpl.h"
#include "foundation/LocalCipher.h"
#include "model/SaveJSONFile.h"
#include "state/JSONFileStore.h"

#include <algorithm>
#include <utility>

namespace brx::speech {

BRX_RECORD_IMPL(DictationHistoryEntry, BRX_DICTATIONHISTORYENTRY_FIELDS)
BRX_RECORD_IMPL(DictationHistory, BRX_DICTATIONHISTORY_FIELDS)

namespace {
const QString& label() {
    static const QString text = QStringLiteral("dictations");
    return text;
}
} // namespace

void DictationHistory::prune(Timestamp now) {
    std::erase_if(entries, [now](const Entry& e) { return now - e.at >= kKeptSeconds; });
    // Entries are oldest first, so the surplus is cut from the front: of 203 left after the age
    // pass, the first 3 go.
    if (entries.size() > kMaxEntries)
        entries.erase(entries.begin(), entries.end() - std::ptrdiff_t(kMaxEntries));
}

QString DictationHistoryFile::location(const QString& folder) {
    return folder + QLatin1Char('/') + QLatin1String(kFileName);
}

DictationHistoryFile::DictationHistoryFile(QString path, Clock& clock, QObject* context)
    : path_(std::move(path)), clock_(clock), context_(context) {}

void DictationHistoryFile::load() {
    if (loaded_)
        return;
    // Set before reading, so a changed callback that calls load again does nothing.
    loaded_ = true;
    if (std::optional<DictationHistory> read = JSONFileStore::load<DictationHistory>(path_, label())) {
        history_ = std::move(*read);
        if (changed)
            changed();
    } else if (JSONFileStore::isHeldForKey(path_)) {
        waitsForKey_ = true;
        // keyFollower_ is a member, so the connection ends with this object and the captured
        // pointer can't outlive it.
        QObject::connect(&LocalCipher::keyEvents(), &LocalCipher::KeyEvents::loadEnded, &keyFollower_,
                         [this] { readWhenKeyCame(); });
    }
    prune();
    pruneLater();
}

void DictationHistoryFile::readWhenKeyCame() {
    if (!waitsForKey_ || LocalCipher::keyState() != LocalCipher::KeyState::had)
        return;
    std::optional<DictationHistory> read = JSONFileStore::load<DictationHistory>(path_, label());
    // Still held: the flag and the connection stay, and the next key load tries again.
    if (JSONFileStore::isHeldForKey(path_))
        return;
    waitsForKey_ = false;
    QObject::disconnect(&LocalCipher::keyEvents(), nullptr, &keyFollower_, nullptr);
    // What was dictated meanwhile was never written: it goes after what the
    // file held, and the list is written when it is not what the file holds.
    using Entries = std::vector<DictationHistoryEntry>;
    const Entries onDisk = read ? std::move(read->entries) : Entries{};
    // The list takes the file's entries, or none after a clear, while meanwhile receives what was
    // in memory. With A, B on disk and C in memory the result is A, B, C; after a clear it is C
    // alone.
    const Entries meanwhile = std::exchange(history_.entries, clearedWhileWaiting_ ? Entries{} : onDisk);
    history_.entries.insert(history_.entries.end(), meanwhile.begin(), meanwhile.end());
    history_.prune(clock_.now());
    // Listeners last saw meanwhile and the file holds onDisk, so each is compared with its own
    // earlier state.
    if (history_.entries != meanwhile && changed)
        changed();
    if (history_.entries != onDisk)
        write();
    clearedWhileWaiting_ = false;
}

void DictationHistoryFile::pruneLater() {
    if (!context_)
        return;
    // Each wait runs once and starts the next. It is tied to context_, not to this object, so this
    // object must live at least as long.
    clock_.callAfter(kPruneEverySeconds, context_, [this] {
        prune();
        pruneLater();
    });
}

void DictationHistoryFile::prune() {
    const std::size_t before = history_.entries.size();
    history_.prune(clock_.now());
    // Pruning only ever removes, so an unchanged count is an unchanged list.
    if (history_.entries.size() == before)
        return;
    if (changed)
        changed();
    write();
}

void DictationHistoryFile::clear() {
    if (waitsForKey_)
        clearedWhileWaiting_ = true;
    const bool wasEmpty = history_.entries.empty();
    history_.entries.clear();
    if (!wasEmpty && changed)
        changed();
    write();
}

void DictationHistoryFile::add(const QString& text, const std::optional<QString>& app) {
    const Timestamp now = clock_.now();
    // Stamped with the same time that prune uses, the new entry has age zero and sits last, so
    // neither limit removes it.
    history_.entries.push_back(DictationHistoryEntry{now, text, app});
    history_.prune(now);
    if (changed)
        changed();
    write();
}

void DictationHistoryFile::takeBack(const DictationHistoryEntry& entry) {
    auto& list = history_.entries;
    const auto found = std::find(list.rbegin(), list.rend(), entry);
    if (found == list.rend())
        return;
    // A reverse iterator's base lies one past its element: for a match at index 2, base gives 3
    // and stepping on once gives 2, the element to erase.
    list.erase(std::next(found).base());
    if (changed)
        changed();
    write();
}

void DictationHistoryFile::write() { saveJSONFile(history_, path_, label()); }

} // namespace brx::speech
