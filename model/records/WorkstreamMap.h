#pragma once

// How the user's open items are grouped: areas, workstreams under them, which
// item sits in which workstream, and which items no workstream took. Items
// are named by their entry id only.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <optional>
#include <vector>

namespace brx {

struct WorkstreamMap {
    // `id`: "area:" and a slug, unique among the map's areas.
    struct Area {
#define BRX_WORKSTREAMMAP_AREA_FIELDS(F) F(QString, id) F(QString, name)
        BRX_FIELDS(BRX_WORKSTREAMMAP_AREA_FIELDS)
    };
    // `id`: "ws:" and a slug; `areaID`: the area it belongs to; `keys`: item
    // keys that draw new items into it, in the order added, no repeats.
    struct Stream {
#define BRX_WORKSTREAMMAP_STREAM_FIELDS(F)                                                                   \
    F(QString, id) F(QString, name) F(QString, areaID) F(TextList, keys)
        BRX_FIELDS(BRX_WORKSTREAMMAP_STREAM_FIELDS)
    };
    using AreaList = std::vector<Area>;
    using StreamList = std::vector<Stream>;
    using Placements = TextMap<QString>;

    // `placed`: entry id to workstream id; `unsure`: entries no workstream
    // took, in the order set aside; `builtBy`: "model" or "rules"; the three
    // counters count the user's moves, renames and merges in this map.
#define BRX_WORKSTREAMMAP_FIELDS(F)                                                                          \
    F(WorkstreamMap::AreaList, areas)                                                                        \
    F(WorkstreamMap::StreamList, streams)                                                                    \
    F(WorkstreamMap::Placements, placed)                                                                     \
    F(TextList, unsure)                                                                                      \
    F(std::optional<Timestamp>, builtAt)                                                                     \
    F(QString, builtBy)                                                                                      \
    F(qint64, moves)                                                                                         \
    F(qint64, renames)                                                                                       \
    F(qint64, merges)
    BRX_FIELDS(BRX_WORKSTREAMMAP_FIELDS)

    // A new map: nothing grouped yet, built by "rules", counters at 0.
    static WorkstreamMap empty();
    // The first workstream (area) with this id, or null.
    const Stream* streamByID(const QString& id) const;
    const Area* areaByID(const QString& id) const;
};
BRX_RECORD(WorkstreamMap::Area)
BRX_RECORD(WorkstreamMap::Stream)
BRX_RECORD(WorkstreamMap)

} // namespace brx
