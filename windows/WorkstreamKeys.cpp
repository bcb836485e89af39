/*
 * Derives text keys from an item, joins items that share a strong key into clusters, and writes
 * the clusters as the numbered lines of a request. itemKeys is the centre: streamKeys and clusters
 * take the strong keys from it, so its prefixes and isStrongKey's list have to change together.
 * Keys are compared as plain text, which is why titles, repositories, projects and addresses are
 * normalised before they become one. The positions that itemList and letter write out are what an
 * answer later refers to.
 */
#include "windows/WorkstreamKeys.h"

#include "ui/GistLine.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace brx::workstreams {

namespace {

// The lazy match ends at the nearest closing bracket, so "a (b) c (d)" keeps the c. The pattern is
// built once, on first use.
const IcuRegex& parenthesised() {
    static const IcuRegex re(QStringLiteral(R"(\(.*?\))"));
    return re;
}

const IcuRegex& shortDate() {
    static const IcuRegex re(QStringLiteral(R"(\b\d{1,2}[\/.-]\d{1,2}([\/.-]\d{2,4})?\b)"));
    return re;
}

void addOnce(std::vector<QString>& list, const QString& key) {
    if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
}

void addMeeting(std::vector<QString>& keys, const QString& title) {
    const QString normal = normalizedTitle(title);
    // A title with nothing left would join every such meeting together.
    if (!normal.isEmpty()) keys.push_back(QStringLiteral("meeting:") + normal);
}

QString sourceLabel(LoopSource source) {
    switch (source) {
    case LoopSource::gmail: return QStringLiteral("Gmail");
    case LoopSource::slack: return QStringLiteral("Slack");
    case LoopSource::github: return QStringLiteral("GitHub");
    case LoopSource::claudeCode: return QStringLiteral("Claude Code");
    case LoopSource::codex: return QStringLiteral("Codex");
    case LoopSource::granola: return QStringLiteral("Granola");
    case LoopSource::linear: return QStringLiteral("Linear");
    case LoopSource::calendar: return QStringLiteral("Calendar");
    case LoopSource::cursor: return QStringLiteral("Cursor");
    case LoopSource::added: return QStringLiteral("You added");
    }
    return {};
}

QString itemSource(const Loop& loop) {
    // The most specific origin wins: the meeting a promise was made in, then the Slack place, then
    // the connector's name, and the general label last.
    if (loop.promise && loop.promise->meeting)
        return QStringLiteral("meeting \u201C") + *loop.promise->meeting + QStringLiteral("\u201D");
    if (loop.slack) return loop.slack->place;
    if (loop.connector) return loop.connector->name;
    return sourceLabel(loop.source);
}

QStringList sortedUnique(QStringList list) {
    // std::unique removes equal neighbours only, so the list has to be sorted first.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

} // namespace

// Brackets and dates go before punctuation is blanked, because their patterns need the punctuation
// to match. "Weekly Sync (Team A) 12/03" becomes "weekly sync", so each week's meeting gives the
// same key. Letters outside a-z turn into spaces, and a title made up of them comes out empty.
QString normalizedTitle(const QString& title) {
    QString text = lowercased(firstCharacters(title, titleLimit));
    text = parenthesised().replacingMatches(text, {});
    text = shortDate().replacingMatches(text, {});
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == ' ')) c = QLatin1Char(' ');
    }
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

std::optional<QString> repoKey(const std::optional<Url>& link) {
    if (!link) return std::nullopt;
    const QUrl url(link->text);
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    // The leading dot in the suffix test keeps out hosts that merely end in the same letters, such
    // as notgithub.com.
    if (host != QLatin1String("github.com") && !host.endsWith(QLatin1String(".github.com"))) return std::nullopt;
    const QStringList parts = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The path needs an owner and a repository: /Team/App/pull/7 gives team/app, while /Team alone
    // gives none.
    if (parts.size() < 2) return std::nullopt;
    return lowercased(parts[0] + QLatin1Char('/') + parts[1]);
}

QString lastPathComponent(const QString& path) {
    QStringView p(path);
    while (p.endsWith(QLatin1Char('/'))) p.chop(1);
    // Without a slash the index is -1 and the whole text is returned. "/work/app/" gives app, and
    // "/" gives an empty text, which itemKeys skips.
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return p.mid(slash + 1).toString();
}

// Strong keys name one conversation, meeting, repository or project and may join items on their
// own. The person, company and life keys are weak: one contact can appear in unrelated work.
bool isStrongKey(const QString& key) {
    for (const char* prefix : {"thread:", "slack:", "meeting:", "repo:", "agent:"})
        if (key.startsWith(QLatin1String(prefix))) return true;
    return false;
}

// The order matters to streamFor, which tries the keys in turn. A key may appear twice, for
// instance when promise and recap name the same meeting; clusters and streamKeys both tolerate
// that.
std::vector<QString> itemKeys(const Loop& loop) {
    std::vector<QString> keys;
    if (loop.gmail) keys.push_back(QStringLiteral("thread:") + loop.gmail->threadId);
    // Only places that start with "#" give a key. Messages in one reply thread share it; a message
    // without a thread falls back to its own ts.
    if (loop.slack && loop.slack->place.startsWith(QLatin1Char('#')))
        keys.push_back(QStringLiteral("slack:") + loop.slack->channel + QLatin1Char(':') +
                       loop.slack->replyThread.value_or(loop.slack->ts));
    if (loop.promise && loop.promise->meeting) addMeeting(keys, *loop.promise->meeting);
    if (loop.recap) addMeeting(keys, loop.recap->meeting);
    if (loop.reminder && loop.reminder->meeting) addMeeting(keys, *loop.reminder->meeting);
    if (loop.prepFor) addMeeting(keys, loop.prepFor->title);
    if (const std::optional<QString> repo = repoKey(loop.link)) keys.push_back(QStringLiteral("repo:") + *repo);
    if (loop.isFromCodingAgent() && loop.agent) {
        const QString project = lastPathComponent(loop.agent->cwd);
        if (!project.isEmpty()) keys.push_back(QStringLiteral("agent:") + lowercased(project));
    }
    if (loop.connector && loop.connector->id == QLatin1String("reminders")) keys.push_back(QStringLiteral("life"));
    const QString address = lowercased(loop.counterpartEmail.value_or(QString()));
    // An empty address must give no key, or all items without one would share "person:".
    if (!address.isEmpty()) {
        keys.push_back(QStringLiteral("person:") + address);
        if (const std::optional<Person> company = companyFromEmail(address))
            keys.push_back(QStringLiteral("company:") + company->domain.value_or(lowercased(company->name)));
    }
    return keys;
}

std::vector<QString> streamKeys(const LoopList& loops) {
    std::vector<QString> out;
    for (const Loop& loop : loops)
        for (const QString& key : itemKeys(loop))
            if (isStrongKey(key)) addOnce(out, key);
    return out;
}

std::vector<Cluster> clusters(const LoopList& loops) {
    std::vector<size_t> parent(loops.size());
    std::iota(parent.begin(), parent.end(), size_t(0));
    // Finds the root of an item's group and shortens the path on the way by pointing each visited
    // item at its grandparent.
    const auto find = [&parent](size_t i) {
        while (parent[i] != i) {
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    };
    std::unordered_map<QString, size_t> first;
    for (size_t i = 0; i < loops.size(); ++i) {
        for (const QString& key : itemKeys(loops[i])) {
            if (!isStrongKey(key)) continue;
            const auto [at, added] = first.try_emplace(key, i);
            // Sharing is transitive: if item 0 has key A, item 1 key B and item 2 both, all three
            // end in one group. A repeated key within one item links a root to itself and changes
            // nothing.
            if (!added) parent[find(i)] = find(at->second);
        }
    }
    std::vector<Cluster> out;
    std::unordered_map<size_t, size_t> clusterOfRoot;
    for (size_t i = 0; i < loops.size(); ++i) {
        // A root needn't be the earliest item of its group, so clusters are numbered by when a
        // group is first met. Clusters and the items in them thus follow the order of `loops`.
        const auto [at, added] = clusterOfRoot.try_emplace(find(i), out.size());
        if (added) out.emplace_back();
        out[at->second].push_back(loops[i]);
    }
    return out;
}

QString itemLine(const Cluster& cluster) {
    QStringList gists;
    // Three gists of limited length keep the line short however large the cluster is; the closing
    // part states the rest, so 5 items end in "and 2 more like it".
    for (size_t i = 0; i < std::min<size_t>(cluster.size(), 3); ++i)
        gists << cutText(gist::gistText(cluster[i]), 90);
    QStringList parts{gists.join(QStringLiteral(" | "))};

    QStringList names, companies, sources;
    for (const Loop& loop : cluster) {
        const QString name = firstName(loop.counterpart, QString());
        // A name that is really an address is left out of the line.
        if (!name.isEmpty() && !name.contains(QLatin1Char('@'))) names << name;
        if (loop.counterpartEmail && !loop.counterpartEmail->isEmpty())
            if (const std::optional<Person> company = companyFromEmail(*loop.counterpartEmail))
                companies << company->name;
        sources << itemSource(loop);
    }
    names = sortedUnique(names);
    if (!names.isEmpty()) parts << QStringLiteral("with ") + names.mid(0, 3).join(QStringLiteral(", "));
    companies = sortedUnique(companies);
    if (!companies.isEmpty()) parts << QStringLiteral("company ") + companies.join(QStringLiteral(", "));
    parts << QStringLiteral("from ") + sortedUnique(sources).mid(0, 2).join(QStringLiteral(", "));
    if (cluster.size() > 3)
        parts << QStringLiteral("and %1 more like it").arg(QString::number(qsizetype(cluster.size()) - 3));
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString itemList(const std::vector<Cluster>& clusters) {
    QStringList lines{QStringLiteral("Items:")};
    // fromAnswer reads number n as clusters[n - 1], so it must be given this same list in the same
    // order.
    for (size_t i = 0; i < clusters.size(); ++i)
        lines << QString::number(i + 1) + QStringLiteral(". ") + itemLine(clusters[i]);
    return lines.join(QLatin1Char('\n'));
}

// 0 gives "a", 25 gives "z" and 26 gives "z26", so no two positions share a text. Lower case is
// required, since applyPlacements lowercases the answer's letter before comparing.
QString letter(qsizetype position) {
    if (position >= 0 && position < 26) return QString(QChar(char16_t(u'a' + position)));
    return QStringLiteral("z") + QString::number(position);
}

} // namespace brx::workstreams
