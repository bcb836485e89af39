#pragma once

// One of a card's less frequent actions (list/CardExtraChoices.h builds
// them; areas that own an action add theirs).

#include <QString>
#include <functional>
#include <vector>

namespace brx {

struct CardExtra {
    struct Choice {
        QString title;
        std::function<void()> action;
    };
    QString title;
    QString symbol;
    QString help;
    std::function<void()> action;
    std::vector<Choice> choices;
    // Runs inside the card's motion (the change it makes to the list moves).
    bool animated = false;
};

} // namespace brx
