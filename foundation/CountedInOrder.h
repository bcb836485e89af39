#pragma once

// Distinct texts with how often each occurs, in order of first appearance:
// {"web", "api", "web"} gives {("web", 2), ("api", 1)}.

#include <QString>
#include <algorithm>
#include <utility>
#include <vector>

namespace brx {

inline std::vector<std::pair<QString, int>> countedInOrder(const std::vector<QString>& texts) {
    std::vector<std::pair<QString, int>> counted;
    for (const QString& text : texts) {
        const auto it = std::ranges::find(counted, text, &std::pair<QString, int>::first);
        if (it == counted.end())
            counted.emplace_back(text, 1);
        else
            ++it->second;
    }
    return counted;
}

} // namespace brx
