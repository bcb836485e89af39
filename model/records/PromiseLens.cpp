#include "model/records/PromiseLens.h"

#include <QSet>

namespace brx {

PromiseLens::Direction PromiseLens::directionOf(const Loop&) { return Direction::youOwe; }

std::vector<PromiseLens::Group> PromiseLens::groups(const std::vector<Loop>& loops) {
    Group owe{Direction::youOwe, {}}, handed{Direction::handedOff, {}}, owed{Direction::owedToYou, {}};
    QSet<QString> seen;
    for (const Loop& loop : loops) {
        if (seen.contains(loop.id))
            continue;
        seen.insert(loop.id);
        switch (directionOf(loop)) {
        case Direction::youOwe: owe.loops.push_back(loop); break;
        case Direction::handedOff: handed.loops.push_back(loop); break;
        case Direction::owedToYou: owed.loops.push_back(loop); break;
        }
    }
    const bool handedFirst = std::any_of(handed.loops.begin(), handed.loops.end(), [](const Loop& l) {
        return l.kind == Loop::Kind::approval || l.kind == Loop::Kind::question;
    });
    std::vector<Group> out;
    auto add = [&out](Group& g) {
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

} // namespace brx
