/*
 * Labels a shell command by searching it with a fixed table of patterns. The table is built and
 * compiled once, on first use, and the compiled list keeps the table's order, so an index means
 * the same entry in both. One check collects the label of each match, the other stops at the
 * first.
 */
#include "agents/RiskyCommands.h"

#include "foundation/IcuRegex.h"

namespace brx {

const std::vector<RiskyCommandPattern>& riskyCommandPatterns() {
    static const std::vector<RiskyCommandPattern> patterns{
        {QStringLiteral("Pushes or deploys"),
         QStringLiteral(
             R"(\bgit\s+push\b|\b(npm|pnpm|yarn)\s+publish\b|\bdeploy\b|\bvercel\b|\bterraform\s+apply\b)"
             R"(|\bkubectl\s+(apply|delete)\b|\bgh\s+(pr\s+merge|release)\b)")},
        {QStringLiteral("Deletes or overwrites"),
         QStringLiteral(
             R"(\brm\s+-\w*[rf]|\bgit\s+(reset\s+--hard|clean\s+-\w*f)|\bdrop\s+(table|database)\b)"
             R"(|\btruncate\s+table\b|--force\b)")},
        {QStringLiteral("Changes a database"), QStringLiteral(R"(\bmigrate\b)")},
        {QStringLiteral("Reaches the network"),
         QStringLiteral(
             R"(\b(curl|wget|ssh|scp)\b|\b(npm|pnpm|yarn|bun)\s+(i|install|add)\b|\bpip3?\s+install\b)"
             R"(|\bbrew\s+install\b|\bcargo\s+(add|install)\b|\bgo\s+get\b|\bgit\s+(clone|fetch|pull)\b)")},
    };
    return patterns;
}

namespace {

const std::vector<IcuRegex>& compiledPatterns() {
    // One regex per table entry: skipping or adding one here would shift the labels taken by
    // index.
    static const std::vector<IcuRegex> compiled = [] {
        std::vector<IcuRegex> out;
        for (const RiskyCommandPattern& p : riskyCommandPatterns())
            out.emplace_back(p.pattern, IcuRegex::CaseInsensitive);
        return out;
    }();
    return compiled;
}

} // namespace

// Labels come in table order whatever the command's order: `git clone x && rm -rf y` gives
// "Deletes or overwrites", then "Reaches the network".
TextList riskyCommandLabels(QStringView command) {
    TextList out;
    const std::vector<IcuRegex>& compiled = compiledPatterns();
    for (std::size_t i = 0; i < compiled.size(); ++i)
        if (compiled[i].search(command)) out.push_back(riskyCommandPatterns()[i].label);
    return out;
}

bool isRiskyCommand(QStringView command) {
    for (const IcuRegex& re : compiledPatterns())
        if (re.search(command)) return true;
    return false;
}

} // namespace brx
