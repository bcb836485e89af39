#include "foundation/CredentialMask.h"

#include "foundation/IcuRegex.h"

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
        out.emplace_back(QStringLiteral(R"(\b\w*_(?:key|token|secret)=)") + value, IcuRegex::CaseInsensitive);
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
    if (hidden.empty())
        return text.toString();
    std::sort(hidden.begin(), hidden.end(), [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const TextRange& r : hidden) {
        if (r.end <= from)
            continue; // inside a value already hidden
        if (r.start >= from) {
            out.append(text.sliced(from, r.start - from));
            out.append(kMaskedCredential);
        }
        from = r.end;
    }
    out.append(text.sliced(from));
    return out;
}

} // namespace brx
