/*
 * Works out where a card's item comes from, for one item and for the whole open list. sourceDetail
 * tries its rules from the most specific to the account tag and stops at the first that answers,
 * with lastComponent and repository cutting the path texts for it. sourceCounts goes over pointers
 * borrowed from the model, tallies them in first-met order and sorts only at the end.
 */
#include "ui/CardSources.h"

#include "foundation/Text.h"
#include "model/AccountTag.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/ListPointers.h"
#include "model/records/Moment.h"

#include <QUrl>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace brx::ui {

QString lastComponent(const QString& path) {
    QStringView p(path);
    // Stops at one character so that a path made only of slashes stays "/". "/home/work//" shrinks
    // to "/home/work" and gives "work"; without a slash lastIndexOf returns -1 and the whole text
    // is the answer.
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    if (p == u"/")
        return QStringLiteral("/");
    const qsizetype slash = p.lastIndexOf(u'/');
    return p.mid(slash + 1).toString();
}

std::optional<QString> repository(const QString& link) {
    const QString path = QUrl(link).path(QUrl::FullyDecoded);
    if (!path.startsWith(u'/'))
        return std::nullopt;
    // Empty parts are dropped, so doubled slashes do not shift the count: "/owner/tools/pull/7"
    // gives "tools", and a path with the owner alone gives nothing.
    const QStringList rest = path.mid(1).split(u'/', Qt::SkipEmptyParts);
    if (rest.size() < 2)
        return std::nullopt;
    return rest[1];
}

std::optional<QString> sourceDetail(AppModel& model, const Loop& loop) {
    if (loop.agent) {
        const QString folder = lastComponent(loop.agent->cwd);
        if (!folder.isEmpty())
            return folder;
    }
    if (loop.slack)
        return loop.slack->place == QLatin1String("Direct message") ? QStringLiteral("DM") : loop.slack->place;
    if (loop.source == LoopSource::github && loop.link) {
        if (auto repo = repository(loop.link->text))
            return repo;
    }
    if (loop.kind == LoopKind::followUp && loop.promise && loop.promise->meeting && !loop.gmail)
        return QStringLiteral("from a meeting");
    return accountTag(model, loop);
}

std::vector<SourceCount> sourceCounts(AppModel& model) {
    // The needs-you loops go first, which decides whose symbol a shared name keeps. The two lists
    // are joined without looking for duplicates.
    std::vector<const Loop*> open = needsYouPointers(model);
    const std::vector<const Loop*> followUps = list::followUpPointers(model);
    open.insert(open.end(), followUps.begin(), followUps.end());

    std::vector<SourceCount> tally;
    std::unordered_map<QString, std::size_t> byName;
    for (const Loop* counted : open) {
        const Loop& loop = *counted;
        const QString name = loop.sourceLabel();
        // The map holds an index into tally, not a pointer, because push_back may move the
        // entries. For a new name, tally.size() is the very index that the push_back below fills.
        const auto [it, added] = byName.try_emplace(canonicalText(name), tally.size());
        if (added)
            tally.push_back({name, loop.sourceSymbol(), 0});
        ++tally[it->second].count;
    }
    std::vector<std::pair<std::u32string, std::size_t>> keys;
    keys.reserve(tally.size());
    for (std::size_t i = 0; i < tally.size(); ++i) {
        // Compared as UTF-32 because QString orders by UTF-16 units, where a character above
        // U+FFFF starts with a surrogate and would sort before U+FF01.
        const QList<uint> scalars = canonicalText(tally[i].name).toUcs4();
        keys.emplace_back(std::u32string(scalars.begin(), scalars.end()), i);
    }
    // Only the keys move; tally must stay as it is, since each key's index points into it. Mail 2,
    // Slack 5, Agenda 2 comes out as Slack, Agenda, Mail.
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        if (tally[a.second].count != tally[b.second].count)
            return tally[a.second].count > tally[b.second].count;
        return a.first < b.first;
    });
    std::vector<SourceCount> out;
    out.reserve(tally.size());
    for (const auto& [key, i] : keys)
        out.push_back(tally[i]);
    return out;
}

} // namespace brx::ui
