#pragma once

// What the graph's fact builder reads from areas above the service, filled
// once by the program's composition root (shell/AppComposition.cpp). A
// reader left empty gives nothing.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/CardWork.h"
#include "model/records/GraphFact.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
struct RecapRef;
struct WritingMemory;
} // namespace brx

namespace brx::service {

struct GraphWiring {
    // The others to tell that a fix card carries to the user's other
    // computers, for the service account `accountID`.
    std::function<std::optional<TextList>(const Loop&, const QString& accountID)> sharedOthersToTell;
    // The agent work a card carries beyond this computer.
    std::function<std::optional<CardWork>(const AppModel&, const Loop&)> sharedWork;
    // The about-me text the graph may carry (none unless the user shares it).
    std::function<std::optional<QString>(const AppModel&)> sharedAboutYou;
    // The body of the fix settings' fact while the graph sends it.
    std::function<std::optional<QByteArray>(const AppModel&, Timestamp now)> graphFixesFact;
    // The calendar's facts for a push at `now`, the retired ones included
    // (deleted, with a null body).
    std::function<std::vector<GraphFact>(const AppModel&, Timestamp now)> calendarPushFacts;
    // Takes in the calendar facts the service accepted or sent.
    std::function<void(AppModel&, const std::vector<GraphFact>&)> noteCalendarFacts;
    // Writes the writing memory to its file.
    std::function<void(const AppModel&, const WritingMemory&)> saveWriting;
    // Lets go of the calendar hold of a card that closed elsewhere; whether
    // a hold was let go (one that has begun stays).
    std::function<bool(AppModel&, const Loop&)> takeOffHold;
    // The title of a recap card for its recap.
    std::function<QString(const RecapRef&)> recapTitle;
};

// The readers in use (main thread).
GraphWiring& graphWiring();

} // namespace brx::service
