// The gallery's pictures of the beach of the sky-and-shore scene: today's
// shells on the sand, a shell's bubble open, the season's visitor with a
// whale surfacing, and the bottle with its note open; noon over London on a
// day in June (the pumpkin on Halloween).

#include "app/KitGallery.h"

#include <QDateTime>
#include <QTimeZone>
#include <QVariantList>

namespace beachgallery {

// Builds the four pictures as ComponentCase entries and registers them through the static object
// at the end. Each call of beach() pairs a QML source with a closure that makes the scene's
// properties when it is called: defaults first, then the case's own values over them. Clock times
// are made in the London zone, so the pictures do not shift with the zone of the machine that
// draws them.
QDateTime londonAt(QDate day, int hour, int minute) { return QDateTime(day, QTime(hour, minute), QTimeZone("Europe/London")); }

QVariantMap shell(const char* id, int kind, const char* line, const char* detail, int hour, int minute) {
    return {{QStringLiteral("id"), QString::fromLatin1(id)},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("line"), QString::fromLatin1(line)},
            {QStringLiteral("detail"), QString::fromLatin1(detail)},
            {QStringLiteral("closedAt"), londonAt(QDate(2024, 6, 20), hour, minute)}};
}

// The times run from 9:10 to 12:05, all before the 13:00 that beach() gives as now on the same
// day. One detail is empty, so a shell without a second line is in the set too.
QVariantList shells() {
    return {shell("gmail:1", 0, "Replied to Ana", "Sent your reply", 9, 10),
            shell("gmail:2", 2, "Nudged Jonas", "", 10, 45),
            shell("slack:3", 1, "Kept the promise to Mei", "Marked done", 11, 20),
            shell("github:4", 3, "Reviewed the pull request", "Approved", 11, 40),
            shell("gmail:5", 0, "Sent the deck to Dadi", "Sent your reply", 12, 5)};
}

QVariantMap bottle() {
    return {{QStringLiteral("id"), QStringLiteral("done100")},
            {QStringLiteral("title"), QStringLiteral("100 things done")},
            {QStringLiteral("note"), QStringLiteral("That's 100 replies and things done. Ana has had the most of "
                                                    "them: 23. Here's to the next 100.")}};
}

ComponentCase beach(const char* state, const char* then, QVariantMap extra, QDate day = QDate(2024, 6, 20)) {
    // The marker is filled after galleryQml has returned, with a statement that runs once the
    // motion is set to 17.1. An empty string leaves the motion call alone.
    const QString source =
        galleryQml("ShoreScene { width: 400; height: 240; Component.onCompleted: { showMotionAt(17.1); %1 } }\n")
            .arg(QString::fromLatin1(then));
    // Captured by copy, since extra and day are parameters and are gone by the time the closure
    // runs.
    return {QStringLiteral("Beach"), QString::fromLatin1(state), QString(),
            [=](QObject&) {
                // In June 13:00 in London is 12:00 UTC, close to the sun's highest point at this
                // longitude. On 31 October summer time is over, so there 13:00 is also 13:00 UTC.
                QVariantMap p{{QStringLiteral("shells"), shells()},
                              {QStringLiteral("now"), londonAt(day, 13, 0)},
                              {QStringLiteral("latitude"), 51.5},
                              {QStringLiteral("longitude"), -0.13}};
                // This must follow the defaults: insert replaces the value of a key already there,
                // so a case can override any of them.
                for (auto it = extra.begin(); it != extra.end(); ++it)
                    p.insert(it.key(), it.value());
                return p;
            },
            QSize(), source};
}

const GalleryCases cases{[] {
    return std::vector<ComponentCase>{
        beach("shells", "", {}),
        beach("bubble", "showSaying(\"slack:3\")", {}),
        beach("visitor", "showVisitAt(3.4)", {{QStringLiteral("surprise"), 3}, {QStringLiteral("season"), 0}},
              QDate(2024, 10, 31)),
        beach("bottle", "showNote()", {{QStringLiteral("readsBottles"), true}, {QStringLiteral("bottle"), bottle()}}),
    };
}};

} // namespace beachgallery
