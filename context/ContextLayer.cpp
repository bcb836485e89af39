/*
 * Keeps one notice per source and a bounded store of results by key. `remembered_` holds the
 * results and `rememberedOrder_` their keys by first arrival; both must change together, or the
 * trimming would drop the wrong entries.
 */
#include "context/ContextLayer.h"

namespace brx {

void ContextLayer::setNotices(std::map<ContextItem::Source, QString> notices) {
    const bool same = notices == notices_;
    notices_ = std::move(notices);
    // Emitted after the assignment, so listeners read the new notices.
    if (!same) Q_EMIT noticesChanged();
}

bool ContextLayer::addNotice(const QString& text, ContextItem::Source source) {
    // The first notice of a source stands until `setNotices` replaces the whole map.
    if (notices_.count(source)) return false;
    notices_.emplace(source, text);
    Q_EMIT noticesChanged();
    return true;
}

void ContextLayer::remember(const std::vector<ContextResult>& results) {
    for (const ContextResult& result : results) {
        auto [at, added] = remembered_.insert_or_assign(result.key, result);
        // A repeated key gets the new result but keeps its old place, so it is dropped by first
        // arrival, not by last use.
        if (added) rememberedOrder_.push_back(result.key);
    }
    if (rememberedOrder_.size() <= kRememberedLimit) return;
    const std::size_t drop = rememberedOrder_.size() - kRememberedLimit;
    for (std::size_t i = 0; i < drop; ++i)
        remembered_.erase(rememberedOrder_[i]);
    rememberedOrder_.erase(rememberedOrder_.begin(), rememberedOrder_.begin() + std::ptrdiff_t(drop));
}

const ContextResult* ContextLayer::remembered(const QString& key) const {
    auto it = remembered_.find(key);
    return it == remembered_.end() ? nullptr : &it->second;
}

void ContextLayer::clear() {
    remembered_.clear();
    rememberedOrder_.clear();
    setNotices({});
}

} // namespace brx
