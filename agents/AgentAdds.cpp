/*
 * Turns one line of text from a coding agent into cards on the user's list. The line is collapsed
 * and checked first, and a refusal returns before anything is added. The adding itself is done by
 * a function from the app wiring, so the new cards are found by comparing loop ids from before and
 * after that call.
 */
#include "agents/AgentAdds.h"

#include "foundation/Codec.h"
#include "foundation/TextCharacters.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include <vector>

namespace brx {

namespace {

qsizetype letters(QStringView text) {
    qsizetype n = 0;
    // Counts code points, so a letter stored as a surrogate pair counts once, not as two halves.
    for (char32_t c : text.toUcs4())
        if (QChar::isLetter(c)) ++n;
    return n;
}

} // namespace

ToolReply agents::addToListFromAgent(AppModel& model, const QString& line, LoopSource agent) {
    const QString working = line.simplified();
    if (letters(working) < 3) return {QStringLiteral("Send one short line: what to do, for whom, and when."), true};
    // The UTF-16 size is a cheap first test: 200 emoji of two units each give 400, over 300, yet
    // pass as 200 characters.
    if (working.size() > kMaxAddedLine && characterCount(working) > kMaxAddedLine)
        return {QStringLiteral("Keep it to one line of at most %1 characters.").arg(kMaxAddedLine), true};
    const auto& add = appWiring().addAgentLine;
    if (!add) return {QStringLiteral("Brenvix can't add to the list from here."), true};
    // Must be filled before the add call, or the new cards could not be told apart.
    TextSet before;
    for (const Loop& l : coreState(model).loops())
        before.insert(l.id);
    std::vector<Person> people;
    if (const auto& known = appWiring().knownPeople) people = known(model);
    const QString message = add(model, working, people);
    TextList added;
    for (const Loop& l : coreState(model).loops())
        if (!before.contains(l.id)) added.push_back(l.id);
    // Marking starts only after the walk over the loops has ended, so it cannot disturb that
    // iteration.
    for (const QString& id : added)
        list::markAddedBy(model, id, agent);
    scheduleSave(model);
    return {QStringLiteral("On the user's Brenvix list, ") + message + QStringLiteral(". Tell them it's there."), false};
}

} // namespace brx
