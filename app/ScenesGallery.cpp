// The gallery's pictures of the all-clear scenes: the beach and the
// sky-and-shore scene at noon and at night over London on a day in June.

#include "app/KitGallery.h"

#include <QDateTime>
#include <QTimeZone>
#include <QVariantList>

namespace scenesgallery {

QDateTime londonAt(int hour, int minute) {
    return QDateTime(QDate(2024, 6, 20), QTime(hour, minute), QTimeZone("Europe/London"));
}

QVariantMap shell(const char* id, int kind, const char* line, const char* detail, int hour, int minute) {
    return {{QStringLiteral("id"), QString::fromLatin1(id)},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("line"), QString::fromLatin1(line)},
            {QStringLiteral("detail"), QString::fromLatin1(detail)},
            {QStringLiteral("closedAt"), londonAt(hour, minute)}};
}

QVariantList todaysShells() {
    return {shell("gmail:1", 0, "Replied to Ana", "Sent your reply", 9, 10),
            shell("gmail:2", 2, "Nudged Jonas", "", 10, 45),
            shell("slack:3", 1, "Kept the promise to Mei", "Marked done", 11, 20),
            shell("github:4", 3, "Reviewed the pull request", "Approved", 11, 40)};
}

QVariantMap place(QVariantMap properties, int hour, int minute) {
    properties.insert(QStringLiteral("now"), londonAt(hour, minute));
    properties.insert(QStringLiteral("latitude"), 51.5);
    properties.insert(QStringLiteral("longitude"), -0.13);
    return properties;
}

// A beach 360 × 150, shown at `runTime` seconds into its run.
QString beachSource(double runTime) {
    return galleryQml("BeachScene { width: 360; height: 150; Component.onCompleted: showRunAt(%1) }\n").arg(runTime);
}

QString shoreSource() {
    return galleryQml("ShoreScene { width: 360; height: 220; Component.onCompleted: showMotionAt(17.1) }\n");
}

ComponentCase beach(const char* state, bool clear, int closed, double runTime, int hour, int minute) {
    return {QStringLiteral("BeachScene"), QString::fromLatin1(state), QString(),
            [=](QObject&) {
                QVariantMap p{{QStringLiteral("clear"), clear},
                              {QStringLiteral("closedToday"), closed},
                              {QStringLiteral("shells"), clear ? todaysShells() : QVariantList()},
                              {QStringLiteral("season"), 1}};
                return place(p, hour, minute);
            },
            QSize(), beachSource(runTime)};
}

ComponentCase shore(const char* state, bool withShells, int hour, int minute) {
    return {QStringLiteral("ShoreScene"), QString::fromLatin1(state), QString(),
            [=](QObject&) {
                QVariantMap p{{QStringLiteral("shells"), withShells ? todaysShells() : QVariantList()},
                              {QStringLiteral("season"), 1},
                              {QStringLiteral("readsBottles"), true},
                              {QStringLiteral("bottle"),
                               QVariantMap{{QStringLiteral("id"), QStringLiteral("first-week")},
                                           {QStringLiteral("title"), QStringLiteral("A note")},
                                           {QStringLiteral("note"), QStringLiteral("Hello from the sea.")}}}};
                return place(p, hour, minute);
            },
            QSize(), shoreSource()};
}

const GalleryCases cases{[] {
    return std::vector<ComponentCase>{
        beach("waves-noon", false, 2, 6.5, 13, 0),
        beach("waves-night", false, 0, 7.0, 23, 30),
        beach("asleep-noon", true, 4, 11, 13, 0),
        beach("asleep-night", true, 7, 11, 23, 30),
        beach("walking-noon", true, 4, 2.0, 13, 0),
        shore("noon", true, 13, 0),
        shore("night", true, 23, 30),
        shore("noon-no-shells", false, 13, 0),
        shore("evening", true, 20, 50),
    };
}};

} // namespace scenesgallery
