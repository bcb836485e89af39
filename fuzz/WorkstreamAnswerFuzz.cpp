// Feeds arbitrary bytes, as the AI model's grouping and placement answers,
// to the readers that turn them into a workstream map: none may crash, and
// the map they give keeps its rules: every item offered is placed or unsure,
// never both and never twice; every placement names a workstream of the
// map, every workstream an area of it; ids stay unique.
#include "windows/WorkstreamAnswers.h"
#include "FuzzCheck.h"

#include <set>

namespace {

using namespace brx;

Loop item(const char* id, const char* thread) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.source = Loop::Source::gmail;
    GmailRef g;
    g.threadId = QString::fromLatin1(thread);
    l.gmail = g;
    return l;
}

void checkMap(const WorkstreamMap& map, const std::vector<QString>& offered) {
    std::set<QString> areaIDs, streamIDs;
    for (const auto& a : map.areas) fuzz::check(areaIDs.insert(a.id).second);
    for (const auto& s : map.streams) {
        fuzz::check(streamIDs.insert(s.id).second);
        fuzz::check(areaIDs.count(s.areaID) == 1);
        fuzz::check(s.keys.size() <= workstreams::keysPerStream);
    }
    for (const auto& [id, stream] : map.placed) fuzz::check(streamIDs.count(stream) == 1);
    std::set<QString> unsure;
    for (const QString& id : map.unsure) {
        fuzz::check(unsure.insert(id).second);
        fuzz::check(map.placed.count(id) == 0);
    }
    for (const QString& id : offered) fuzz::check(map.placed.count(id) == 1 || unsure.count(id) == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<workstreams::Cluster> clusters{
        {item("a", "T1")}, {item("b", "T2"), item("c", "T2")}, {item("d", "T3")}};
    if (const auto map = workstreams::fromAnswer(answer, clusters, Timestamp{1})) {
        fuzz::check(!map->streams.empty());
        checkMap(*map, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    }
    WorkstreamMap map = WorkstreamMap::empty();
    map.areas = {{QStringLiteral("area:acme"), QStringLiteral("Acme")}};
    map.streams = {{QStringLiteral("ws:acme-pilot"), QStringLiteral("Pilot"), QStringLiteral("area:acme"), {}}};
    map.placed = {{QStringLiteral("z"), QStringLiteral("ws:acme-pilot")}};
    workstreams::applyPlacements(answer, map, {item("x", "TX"), item("y", "TY")});
    checkMap(map, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    return 0;
}
