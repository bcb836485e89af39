#pragma once

// A working day for the gallery's day views: Wednesday 10 June 2026 at a
// given time wherever the gallery runs, cards of that day, and a model of
// the day (morning 9:00, wind-down 17:30, the calendar read, no samples).

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <QObject>
#include <vector>

inline brx::Timestamp galleryDayAt(int hour, int minute = 0) {
    const QDateTime when(QDate(2026, 6, 10), QTime(hour, minute));
    return brx::Timestamp::fromUnixSeconds(double(when.toSecsSinceEpoch()));
}

// An open card of that day, received at `received`.
inline brx::Loop galleryDayCard(const QString& id, brx::LoopKind kind, brx::LoopSource source, const char* title,
                                const char* who, brx::Timestamp received) {
    brx::Loop l;
    l.id = id;
    l.kind = kind;
    l.source = source;
    l.status = brx::Loop::Status::open;
    l.title = QString::fromUtf8(title);
    l.counterpart = QString::fromUtf8(who);
    l.receivedAt = received;
    l.rank = 0.5;
    return l;
}

// A meeting of that day (or another) with the attendees' addresses.
inline brx::Meeting galleryDayMeeting(const char* id, const char* title, brx::Timestamp start, double minutes,
                                      std::vector<const char*> emails) {
    brx::Meeting m;
    m.id = QString::fromLatin1(id);
    m.title = QString::fromUtf8(title);
    m.start = start;
    m.end = start + minutes * 60;
    for (const char* email : emails) {
        brx::Meeting::Attendee a;
        a.email = QString::fromLatin1(email);
        m.attendees.push_back(a);
    }
    return m;
}

// A model of the day at `now`, owned by the picture's window.
inline brx::AppModel* galleryDayModel(QObject& owner, brx::Timestamp now) {
    auto* model = brx::newModel(&owner);
    coreState(*model).savingStopped = true;
    coreState(*model).exactNow = now;
    coreState(*model).setShownNow(now);
    coreState(*model).mutatePrefs([](brx::Preferences& p) {
        p.demoMode = false;
        p.morningHour = 9;
        p.morningMinute = 0;
        p.shutdownHour = 17;
        p.shutdownMinute = 30;
    });
    dayState(*model).setCalendarRead(true);
    return model;
}
