#include "foundation/CredentialMask.h"

#include "foundation/IcuRegex.h"
#include "foundation/TextSplice.h"

#include <algorithm>
#include <vector>

namespace brx {

namespace {

// Each pattern's first group is the value to hide. A quoted value runs to its
// closing quote, or to the end of the text when it has none.
const std::vector<IcuRegex>& credentialPatterns() {
    static const std::vector<IcuRegex> patterns = [] {
        const QString value = QStringLiteral(R"(("[^"]*"?|'[^']*'?|\S+))");
        std::vector<IcuRegex> out;
        out.emplace_back(QStringLiteral(R"((?:^|\s)(?:-h|--header|-u|--user|--password|--pass|-p|--token|--auth|-H)"
                                        R"(|-a|--api-key|--apikey|--key|--secret)(?:=|\s+))") +
                         value);
        out.emplace_back(QStringLiteral(R"(\bbearer\s+([^\s"']+))"), IcuRegex::CaseInsensitive);
        out.emplace_back(QStringLiteral(R"((?:^|\s)-p([^\s=]\S*))"));
        out.emplace_back(QStringLiteral(R"(\b\w*_(?:key|token|secret|password)=)") + value, IcuRegex::CaseInsensitive);
        out.emplace_back(QStringLiteral(R"(://([^\s/@:]*:[^\s/@]*)@)"));
        return out;
    }();
    return patterns;
}

} // namespace

std::optional<QString> maskedCredentials(QStringView text) {
    std::vector<TextRange> hidden;
    for (const IcuRegex& re : credentialPatterns()) {
        const std::optional<std::vector<IcuRegex::Match>> found = re.allMatchesIfFinished(text);
        if (!found)
            return std::nullopt;
        for (const IcuRegex::Match& m : *found)
            if (!m.groups.empty() && m.groups.front() && m.groups.front()->end > m.groups.front()->start)
                hidden.push_back(*m.groups.front());
    }
    // Overlapping values (a quoted header holding "Bearer …") are hidden as one.
    std::sort(hidden.begin(), hidden.end(), [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
    std::vector<TextRange> merged;
    for (const TextRange& r : hidden) {
        if (!merged.empty() && r.start < merged.back().end)
            merged.back().end = std::max(merged.back().end, r.end);
        else
            merged.push_back(r);
    }
    return replacingRanges(text, merged, kMaskedCredential);
}

} // namespace brx
