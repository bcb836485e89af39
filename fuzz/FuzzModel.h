#pragma once

// A model for the fuzz targets that read through it: an application object
// for its timers, nothing saved, the clock at a fixed moment, and a few
// people the user deals with, known through their cards.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"

#include <QCoreApplication>
#include <vector>

namespace brx::fuzz {

// Wednesday, 4 March 2026, 10:00 UTC.
inline constexpr double kNowUnix = 1772618400;

// The cards that make the people known: Dana Scully and Fox Mulder with
// addresses, Walter Skinner without one.
inline const std::vector<Loop>& peopleCards() {
    static const std::vector<Loop> cards = [] {
        std::vector<Loop> out;
        const struct {
            const char* id;
            const char* name;
            const char* email;
        } people[] = {
            {"reply:dana", "Dana Scully", "dana@fbi.example"},
            {"reply:fox", "Fox Mulder", "fox@fbi.example"},
            {"reply:walter", "Walter Skinner", nullptr},
        };
        for (const auto& p : people) {
            Loop l;
            l.id = QString::fromLatin1(p.id);
            l.kind = Loop::Kind::reply;
            l.source = Loop::Source::gmail;
            l.status = Loop::Status::open;
            l.title = QStringLiteral("Contract");
            l.counterpart = QString::fromLatin1(p.name);
            if (p.email)
                l.counterpartEmail = QString::fromLatin1(p.email);
            l.receivedAt = Timestamp::fromUnixSeconds(kNowUnix - 3600);
            out.push_back(l);
        }
        return out;
    }();
    return cards;
}

// The one model of the program, its cards put back to peopleCards().
inline AppModel& fuzzModel() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static OwnedModel modelOwned{AppModelEnv{}};
    AppModel& model = *modelOwned;
    coreState(model).exactNow = Timestamp::fromUnixSeconds(kNowUnix);
    coreState(model).setLoops(peopleCards());
    return model;
}

} // namespace brx::fuzz
