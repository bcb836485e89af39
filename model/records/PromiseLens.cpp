/*
 * Sorts cards by who owes whom and words the day's headline. Each card goes through lensDirection,
 * which settles on one direction by a fixed order of tests, and pointerGroups gathers the results
 * into ordered groups without copying a card. PromiseLens::groups then returns copies, while
 * list::promiseGroupPointers returns the pointers themselves for lists it takes from the model.
 * dayHeadline stands apart and works from the counts in Day alone.
 */
#include "model/records/PromiseLens.h"

#include "foundation/APIError.h"
#include "model/AppWiring.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/ListPointers.h"
#include "model/records/NeedsYou.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace brx {

namespace {

// Whether a coding agent works on the card's promise (a draft ready, a run
// going, a stopped or started run).
bool agentWorksOnPromise(const AppModel& model, const Loop& loop) {
    // The test is a hook in the app wiring; while it is unset no agent counts as working, and such
    // a card stays with the user.
    const auto& worksOn = appWiring().agentWorksOn;
    return worksOn && worksOn(model, loop);
}

// `more` must begin with its own space, as the number is put straight before it: 2 gives "Two
// things are late." and 12 gives "12 things are late."
QString thingsLine(int count, const char* one, const char* more) {
    return count == 1 ? QString::fromLatin1(one) : numberWord(count) + QString::fromLatin1(more);
}

} // namespace

QString PromiseLens::title(Direction direction) {
    switch (direction) {
    case Direction::youOwe: return QStringLiteral("You owe");
    case Direction::owedToYou: return QStringLiteral("Owed to you");
    case Direction::handedOff: return QStringLiteral("Handed off");
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {};
}

// The first test that matches decides, so the order matters: a coding agent's turn is handed off
// whatever its kind, and a follow-up or wait stays owed to the user even when an agent works on
// its promise.
PromiseLens::Direction lensDirection(const AppModel& model, const Loop& loop) {
    using Direction = PromiseLens::Direction;
    if (loop.isCodingAgentTurn())
        return Direction::handedOff;
    if (loop.kind == Loop::Kind::followUp || loop.kind == Loop::Kind::waiting)
        return Direction::owedToYou;
    if (loop.kind == Loop::Kind::approval || loop.kind == Loop::Kind::question)
        return Direction::handedOff;
    if (agentWorksOnPromise(model, loop))
        return Direction::handedOff;
    return Direction::youOwe;
}

namespace {

using PointerGroup = list::PromiseGroupPointers;

// The groups hold borrowed pointers, so the cards must outlive the result and stay where they are.
std::vector<PointerGroup> pointerGroups(const std::vector<const Loop*>& first, const std::vector<const Loop*>& second,
                                        const AppModel& model) {
    using Direction = PromiseLens::Direction;
    PointerGroup owe{Direction::youOwe, {}}, handed{Direction::handedOff, {}}, owed{Direction::owedToYou, {}};
    // One set spans both lists, so a card in `second` with an id already met in `first` is
    // skipped.
    QSet<QString> seen;
    seen.reserve(qsizetype(first.size() + second.size()));
    for (const std::vector<const Loop*>* list : {&first, &second}) {
        for (const Loop* loop : *list) {
            if (seen.contains(loop->id))
                continue;
            seen.insert(loop->id);
            switch (lensDirection(model, *loop)) {
            case Direction::youOwe: owe.loops.push_back(loop); break;
            case Direction::handedOff: handed.loops.push_back(loop); break;
            case Direction::owedToYou: owed.loops.push_back(loop); break;
            }
        }
    }
    // Worked out before any group is added, because add moves the cards out of the group it is
    // given.
    const bool handedFirst = std::ranges::any_of(handed.loops, [](const Loop* l) {
        return l->kind == Loop::Kind::approval || l->kind == Loop::Kind::question;
    });
    std::vector<PointerGroup> out;
    auto add = [&out](PointerGroup& g) {
        if (!g.loops.empty())
            out.push_back(std::move(g));
    };
    if (handedFirst)
        add(handed);
    add(owe);
    if (!handedFirst)
        add(handed);
    add(owed);
    return out;
}

} // namespace

std::vector<PromiseLens::Group> PromiseLens::groups(const std::vector<Loop>& first, const std::vector<Loop>& second,
                                                    const AppModel& model) {
    std::vector<Group> out;
    for (const PointerGroup& group : pointerGroups(list::pointersTo(first), list::pointersTo(second), model))
        out.push_back({group.direction, list::copiesOf(group.loops)});
    return out;
}

// Once the list is done for today the follow-ups are left out, and only the cards that need the
// user are grouped.
std::vector<list::PromiseGroupPointers> list::promiseGroupPointers(AppModel& model) {
    const std::vector<const Loop*> followUps =
        list::isDoneForToday(model) ? std::vector<const Loop*>{} : list::followUpPointers(model);
    return pointerGroups(needsYouPointers(model), followUps, model);
}

QString numberWord(int n) {
    static const char* const words[] = {"Zero", "One", "Two", "Three", "Four", "Five",
                                        "Six",  "Seven", "Eight", "Nine", "Ten"};
    // The bounds keep the index within the eleven words; a negative number or one above ten is
    // written in digits.
    if (n >= 0 && n <= 10)
        return QString::fromLatin1(words[n]);
    return QString::number(n);
}

// The tests run from most to least pressing and the first that holds gives the whole line. A
// waiting agent therefore hides lateness, and "Connect your first account." appears only when no
// agent is asking.
QString PromiseLens::dayHeadline(const Day& day) {
    // A negative count is read as no agents.
    const int agents = std::max(day.agentsAsking, 0);
    if (!day.connected && agents == 0)
        return QStringLiteral("Connect your first account.");
    if (day.brenvix)
        return QStringLiteral("Brenvix. Go home.");
    if (agents > 0) {
        // An empty name reads as no name.
        const bool named = day.firstAgent && !day.firstAgent->isEmpty();
        const QString one = named ? *day.firstAgent : QStringLiteral("An agent");
        const QString phrase =
            agents == 1 ? one + QStringLiteral(" needs") : numberWord(agents) + QStringLiteral(" agents need");
        // The debt leads only when it is at least ten and five times the agents: 10 owed with two
        // agents gives "You owe 10. Two agents need you too.", while 14 with three falls short of
        // 15 and gives "Three agents need you." The 64-bit product cannot overflow.
        if (day.owed >= 10 && qint64(day.owed) >= 5 * qint64(agents))
            return QStringLiteral("You owe ") + QString::number(day.owed) + QStringLiteral(". ") + phrase +
                   QStringLiteral(" you too.");
        return phrase + QStringLiteral(" you.");
    }
    if (day.late > 0)
        return thingsLine(day.late, "One thing is late.", " things are late.");
    if (day.windDown)
        return QStringLiteral("Wind-down.");
    if (day.wontFit > 0)
        return thingsLine(day.wontFit, "One thing won't fit today.", " things won't fit today.");
    if (day.mattersToday > 0)
        return thingsLine(day.mattersToday, "One thing needs you today.", " things need you today.");
    return QStringLiteral("Nothing's slipping.");
}

} // namespace brx
