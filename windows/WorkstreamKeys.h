#pragma once

// What grouping the open items into workstreams rests on: the keys that say
// which mail thread, Slack thread, meeting, repository or coding-agent
// project an item belongs to and whom it is with; the clusters of items that
// share such keys; and the plain lines that describe clusters and new items
// to the AI model. Pure functions of their arguments.

#include "foundation/Url.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::workstreams {

using LoopList = std::vector<Loop>;
using Cluster = std::vector<Loop>;

// Titles are cut to this many characters before they are normalised: meeting
// titles come from invites anyone can send.
inline constexpr qsizetype titleLimit = 200;

// The title as a "meeting:" key holds it: lower case, without parenthesised
// parts and short dates, every character outside a-z, 0-9 and the space as a
// space, single spaces between words. "Weekly Sync (Acme) – 3/14" gives
// "weekly sync".
QString normalizedTitle(const QString& title);

// "owner/repository" in lower case for a link into a repository on
// github.com (or a subdomain of it); none otherwise.
std::optional<QString> repoKey(const std::optional<Url>& link);

// The last component of a folder path, trailing slashes aside: the project
// of a coding agent's working folder.
QString lastPathComponent(const QString& path);

// True for the keys that join items and draw new items to a workstream:
// thread, slack, meeting, repo and agent keys.
bool isStrongKey(const QString& key);

// The item's keys in this order: "thread:", "slack:" (channels only),
// "meeting:" (promise, recap, reminder, prepared meeting; none for a title
// that normalises to nothing), "repo:", "agent:", "life", "person:",
// "company:".
std::vector<QString> itemKeys(const Loop& loop);

// The strong keys of all the items, in item and key order, each once.
std::vector<QString> streamKeys(const LoopList& loops);

// The items joined wherever they share a strong key, directly or through
// other items; each cluster starts with its earliest item and keeps the
// given order.
std::vector<Cluster> clusters(const LoopList& loops);

// One line describing a cluster: "<gist> | <gist> · with <names> · company
// <companies> · from <sources> · and <k> more like it", the optional parts
// left out.
QString itemLine(const Cluster& cluster);

// The user message of the grouping request: "Items:" and one numbered line
// per cluster.
QString itemList(const std::vector<Cluster>& clusters);

// The label of the new item at a 0-based position: "a" to "z", then "z26",
// "z27", ...
QString letter(qsizetype position);

} // namespace brx::workstreams
