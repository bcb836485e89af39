#pragma once

// The last few results of a calculation that depends only on its arguments,
// by those arguments compared exactly: the views of one moment ask for the
// same day's sun, sky and hours many times over, and each asks again when
// the moment moves. Each thread keeps its own (declare it thread_local), so
// no lock is taken.

#include <cstddef>
#include <utility>
#include <vector>

namespace brx {

template <class Key, class Value, std::size_t Count = 4> class RecentResults {
  public:
    // The result for `key`: the one kept, else make() kept in place of the
    // oldest.
    template <class Make> Value get(const Key& key, Make&& make) {
        for (const auto& [k, v] : kept_)
            if (k == key)
                return v;
        Value made = std::forward<Make>(make)();
        if (kept_.size() == Count)
            kept_.erase(kept_.begin());
        kept_.emplace_back(key, made);
        return made;
    }

  private:
    std::vector<std::pair<Key, Value>> kept_;
};

} // namespace brx
