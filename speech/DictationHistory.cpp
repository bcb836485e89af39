#include "speech/DictationHistory.h"

#include "foundation/Clock.h"
#include "foundation/CodecImpl.h"
#include "model/SaveJSONFile.h"
#include "state/JSONFileStore.h"

#include <algorithm>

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
    loaded_ = true;
    if (std::optional<DictationHistory> read = JSONFileStore::load<DictationHistory>(path_, label())) {
        history_ = std::move(*read);
        if (changed)
            changed();
    }
    prune();
    pruneLater();
}

void DictationHistoryFile::pruneLater() {
    if (!context_)
        return;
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
    const bool wasEmpty = history_.entries.empty();
    history_.entries.clear();
    if (!wasEmpty && changed)
        changed();
    write();
}

void DictationHistoryFile::add(const QString& text, const std::optional<QString>& app) {
    const Timestamp now = clock_.now();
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
    list.erase(std::next(found).base());
    if (changed)
        changed();
    write();
}

void DictationHistoryFile::write() { saveJSONFile(history_, path_, label()); }

} // namespace brx::speech
