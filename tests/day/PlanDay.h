#pragma once

// A day of the free-time plan for the day tests: a model in a given zone on
// Wednesday 12 June 2024 at 10:00, outside demo mode, with a Google account
// whose calendar has been read.

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTimeline.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QDateTime>
#include <string>
#include <utility>
#include <vector>

namespace brx::test {

// A model on Wednesday 12 June 2024 in `zone`: morning at 9:00, wind-down at
// 16:30, a Google account whose calendar has been read.
struct PlanDay {
    explicit PlanDay(const char* zoneName) : zone(zoneName), acting(at(10, 0)) {
        coreState(model).savingStopped = true;
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.morningHour = 9;
            p.morningMinute = 0;
            p.shutdownHour = 16;
            p.shutdownMinute = 30;
        });
        sourcesState(model).setGoogleAccounts({googleAccount(q("me@firm.example"))});
        dayState(model).setCalendarRead(true);
        setNow(model, at(10, 0));
    }
    static Timestamp at(int h, int mi) { return local(kWednesday, h, mi); }
    static QDateTime planLocal(Timestamp t) { return QDateTime::fromSecsSinceEpoch(qint64(t.unixSeconds())); }
    // Busy from each start to the next stretch, and from the last to the
    // wind-down: so the free stretches are exactly `free`, from now on.
    void freeOnly(const std::vector<std::pair<Timestamp, Timestamp>>& free) {
        std::vector<Meeting> meetings;
        for (std::size_t i = 0; i < free.size(); ++i) {
            const Timestamp busyUntil = i + 1 < free.size() ? free[i + 1].first : at(16, 30);
            Meeting m = halfHourMeeting(q("m") + QString::number(i), free[i].second);
            m.end = busyUntil;
            meetings.push_back(m);
        }
        coreState(model).setMeetings(meetings);
    }
    // The plan as "end: ids" per entry, ends as local hh:mm.
    std::vector<std::string> planWords(const FreeTimePlan& plan) const {
        std::vector<std::string> out;
        for (const auto& [end, cards] : plan) {
            std::string line = planLocal(end).toString(QStringLiteral("HH:mm")).toStdString() + ":";
            for (const Loop& c : cards)
                line += " " + c.id.toStdString();
            out.push_back(line);
        }
        return out;
    }

    ScopedLocale english;
    ScopedTimeZone zone;
    ActingModel acting;
    AppModel& model = *acting.model;
};

} // namespace brx::test
