#pragma once

// Small fixtures of the workstream tests: a mail item of a thread, and a map
// written out in one line so that a table row can say what it expects.

#include "model/records/WorkstreamMap.h"
#include "tests/support/LoopFixtures.h"

#include <QStringList>
#include <optional>
#include <string>

namespace brx::test {

// An open mail item of the thread, with no other reference, link or address.
inline Loop threadItem(const char* id, const char* thread) {
    Loop l = loop(QString::fromUtf8(id), Loop::Kind::reply, Loop::Source::gmail);
    GmailRef g;
    g.threadId = QString::fromUtf8(thread);
    l.gmail = g;
    l.slack = std::nullopt;
    l.link.reset();
    l.counterpartEmail.reset();
    return l;
}

// "<area id>=<name>, … | <stream id>=<name>@<area id>:<placed item ids>; … |
// unsure:<ids>", or "none".
inline std::string describeMap(const std::optional<WorkstreamMap>& map) {
    if (!map) return "none";
    QStringList areas, streams;
    for (const auto& a : map->areas) areas << a.id + QLatin1Char('=') + a.name;
    for (const auto& s : map->streams) {
        QStringList items;
        for (const auto& [item, stream] : map->placed)
            if (stream == s.id) items << item;
        streams << s.id + QLatin1Char('=') + s.name + QLatin1Char('@') + s.areaID + QLatin1Char(':') +
                       items.join(QLatin1Char(','));
    }
    return (areas.join(QStringLiteral(", ")) + QStringLiteral(" | ") + streams.join(QStringLiteral("; ")) +
            QStringLiteral(" | unsure:") + QStringList(map->unsure.begin(), map->unsure.end()).join(QLatin1Char(',')))
        .toStdString();
}

} // namespace brx::test
