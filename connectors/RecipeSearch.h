#pragma once

// What the connected to-do services hold about a person: their open to-dos
// that name the person's first name.

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::connectors {

// The longest a recipe's search may take, and the most titles it gives.
inline constexpr double kRecipeSearchSeconds = 5;
inline constexpr qsizetype kMostSearchTitles = 5;

// Searches every connected recipe that can be searched, all at once, for
// `firstName`: one text per recipe whose answer holds items whose title
// names it as a whole word (any case), "Open in <name>: " and the first
// five titles joined by "; ", in the recipes' order. A search slower than
// five seconds is aborted and, like one that fails, gives nothing.
QCoro::Task<std::vector<QString>> searchRecipeConnectors(AppModel& model, QString firstName);

} // namespace brx::connectors
