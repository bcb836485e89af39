/*
 * Supplies the map's encoding, its blank starting value and the lookups of streams and areas by
 * id, which scan from the front.
 */
#include "model/records/WorkstreamMap.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(WorkstreamMap::Area, BRX_WORKSTREAMMAP_AREA_FIELDS)
BRX_RECORD_IMPL(WorkstreamMap::Stream, BRX_WORKSTREAMMAP_STREAM_FIELDS)
BRX_RECORD_IMPL(WorkstreamMap, BRX_WORKSTREAMMAP_FIELDS)

WorkstreamMap WorkstreamMap::empty() {
    WorkstreamMap m;
    m.builtBy = QStringLiteral("rules");
    return m;
}

// The pointer leads into `streams`, so it must not be kept once that vector changes or the map is
// gone.
const WorkstreamMap::Stream* WorkstreamMap::streamByID(const QString& id) const {
    for (const Stream& s : streams)
        if (textEquals(s.id, id)) return &s;
    return nullptr;
}

const WorkstreamMap::Area* WorkstreamMap::areaByID(const QString& id) const {
    for (const Area& a : areas)
        if (textEquals(a.id, id)) return &a;
    return nullptr;
}

} // namespace brx
