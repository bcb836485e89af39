/*
 * Checks WorkstreamMap as a saved record: it must survive being written to JSON and read back,
 * compare equal when its content is the same, and find areas and workstreams by ID. The tests
 * start from one filled-in map and alter a copy of it.
 */
#include "model/records/WorkstreamMap.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace brx {
namespace maptest {

QString t(const char* s) {
    return QString::fromUtf8(s);
}

// Everything but the build time is filled in, so a field lost in saving shows up as a difference.
// The merge count would come back as 9007199254740992 if it passed through a double.
WorkstreamMap sample() {
    WorkstreamMap map = WorkstreamMap::empty();
    map.areas = {{t("area:acme"), t("Acme")}, {t("area:personal"), t("Personal")}};
    map.streams = {{t("ws:acme-pilot"), t("Pilot"), t("area:acme"), {t("thread:1"), t("repo:acme/widgets")}},
                   {t("ws:personal-taxes"), t("Taxes"), t("area:personal"), {}}};
    map.placed = {{t("gmail:1"), t("ws:acme-pilot")}, {t("slack:2"), t("ws:personal-taxes")}};
    map.unsure = {t("gmail:3"), t("gmail:4")};
    map.builtBy = t("model");
    map.moves = 3;
    map.renames = 1;
    map.merges = 9007199254740993; // beyond a double's whole numbers
    return map;
}

// The saved form reads back as it was, with and without the build time, and
// leaves the time out when there is none.
TEST(WorkstreamMapRecord, RoundTrip) {
    // 789.25 is exact in binary, so the time can be compared for equality after the round trip.
    for (const std::optional<Timestamp> builtAt : {std::optional<Timestamp>{}, std::optional{Timestamp{789.25}}}) {
        WorkstreamMap map = sample();
        map.builtAt = builtAt;
        const auto bytes = encodeJson(map);
        ASSERT_TRUE(bytes);
        // The raw object is inspected too, because a build time written as null could still read
        // back as missing and go unnoticed.
        const QJsonObject object = QJsonDocument::fromJson(*bytes).object();
        EXPECT_EQ(object.contains(QLatin1String("builtAt")), builtAt.has_value());
        for (const char* key : {"areas", "streams", "placed", "unsure", "builtBy", "moves", "renames", "merges"})
            EXPECT_TRUE(object.contains(QLatin1String(key))) << key;
        const auto back = decodeJson<WorkstreamMap>(*bytes);
        // Stops here with the decoder's message, before a failed result is dereferenced below.
        ASSERT_TRUE(back) << back.error().message().toStdString();
        EXPECT_EQ(*back, map);
        EXPECT_EQ(back->builtAt.has_value(), builtAt.has_value());
    }
}

// The order items were set aside in counts; the order of placements does not.
TEST(WorkstreamMapRecord, Equality) {
    const WorkstreamMap map = sample();
    WorkstreamMap swappedUnsure = map;
    std::swap(swappedUnsure.unsure[0], swappedUnsure.unsure[1]);
    EXPECT_NE(swappedUnsure, map);

    WorkstreamMap placedOtherWay = map;
    // Refilled in the opposite order to sample(), with the same pairs.
    placedOtherWay.placed.clear();
    placedOtherWay.placed.emplace(t("slack:2"), t("ws:personal-taxes"));
    placedOtherWay.placed.emplace(t("gmail:1"), t("ws:acme-pilot"));
    EXPECT_EQ(placedOtherWay, map);

    WorkstreamMap timed = map;
    timed.builtAt = Timestamp{1};
    EXPECT_NE(timed, map);
}

TEST(WorkstreamMapRecord, LookUpGivesTheFirstWithTheID) {
    WorkstreamMap map = sample();
    // Gives two workstreams the same ID; the lookup must return the earlier one, Pilot.
    map.streams.push_back({t("ws:acme-pilot"), t("Second"), t("area:acme"), {}});
    ASSERT_NE(map.streamByID(t("ws:acme-pilot")), nullptr);
    EXPECT_EQ(map.streamByID(t("ws:acme-pilot"))->name, t("Pilot"));
    EXPECT_EQ(map.streamByID(t("ws:none")), nullptr);
    ASSERT_NE(map.areaByID(t("area:personal")), nullptr);
    EXPECT_EQ(map.areaByID(t("area:personal"))->name, t("Personal"));
    EXPECT_EQ(map.areaByID(t("area:none")), nullptr);
}

} // namespace maptest
} // namespace brx
