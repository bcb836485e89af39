#pragma once

// The two AI requests that organise open items into a workstream map: the
// grouping request, which builds a whole map from the numbered clusters, and
// the placement request, which files lettered new items into an existing
// map. Their system prompts, the placement message, the strict reading of
// both answers, and the operations that turn an answer into a map or into
// changes to one; beside them filing an item and matching one by its keys,
// which need no request.

#include "foundation/Timestamp.h"
#include "model/records/WorkstreamMap.h"
#include "windows/WorkstreamKeys.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace brx::workstreams {

// The system prompts, word for word.
QString groupingPrompt();
QString placementPrompt();

// The answer to the grouping request. Read from the first "{" to the last
// "}" of the answer's text; a required key missing or any listed value of
// the wrong type (an integer with a fraction, a number in a string) makes
// it unreadable. Keys not listed are ignored.
struct Built {
    struct Stream {
        QString name;
        std::vector<qint64> items; // cluster numbers, from 1
    };
    struct Area {
        QString name;
        std::vector<Stream> workstreams;
    };
    std::vector<Area> areas;
    std::optional<std::vector<qint64>> unsure; // read, never used

    static std::optional<Built> read(QStringView answer);
};

// The answer to the placement request, read as Built is.
struct Placements {
    struct One {
        QString item;                        // the new item's letter, any case
        std::optional<qint64> workstream;    // an existing workstream, from 1
        std::optional<QString> newName;      // "new": a new workstream's name
        std::optional<QString> area;         // the new workstream's area
        std::optional<bool> unsure;          // read, never used
    };
    std::vector<One> placements;

    static std::optional<Placements> read(QStringView answer);
};

// A workstream keeps at most this many keys, the oldest dropped first.
inline constexpr size_t keysPerStream = 300;
inline constexpr qsizetype nameLimit = 40;

// The ids of the map's areas, and of its workstreams, in map order.
std::vector<QString> areaIDs(const WorkstreamMap& map);
std::vector<QString> streamIDs(const WorkstreamMap& map);

// Appends each key the list does not hold yet, in order, then drops the
// oldest past keysPerStream.
void addKeys(TextList& keys, const std::vector<QString>& more);

// The name trimmed of white space and quotes; none when it is empty, longer
// than 40 characters, or holds "@" or a line feed.
std::optional<QString> cleanName(const QString& name);

// prefix ":" slug (lower case, runs outside a-z and 0-9 as one "-", "x" when
// nothing is left), with "-2", "-3", ... while the id is taken.
QString makeID(const QString& prefix, const QString& name, const std::vector<QString>& taken);

// A new map from the grouping answer and the clusters numbered in its
// message, built at `now` by "model"; none when no workstream survives.
std::optional<WorkstreamMap> fromAnswer(QStringView answer, const std::vector<Cluster>& clusters, Timestamp now);

// The user message of the placement request: the map's workstreams,
// numbered, each with its first two sample lines, and the new items,
// lettered.
QString placementList(const WorkstreamMap& map, const LoopList& newItems,
                      const std::map<QString, std::vector<QString>>& samples);

// Files the items the placement answer places; the others, and all of them
// when the answer cannot be read, are set aside as unsure.
void applyPlacements(QStringView answer, WorkstreamMap& map, const LoopList& newItems);

// The workstream an item belongs to by its keys: the first holding one of
// its strong keys, else the only one holding a weak key; none otherwise.
std::optional<QString> streamFor(const Loop& loop, const WorkstreamMap& map);

// Places the item in the workstream (no longer unsure) and gives the
// workstream its strong keys.
void file(const Loop& loop, const QString& streamID, WorkstreamMap& map);

} // namespace brx::workstreams
