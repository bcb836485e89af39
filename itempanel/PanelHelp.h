#pragma once

// The help line of every action the panel, its menus and its keys offer on
// a card: what will happen, to whom, and whether it can be undone. Lines
// may hold line feeds; outside text in them is drawn as plain text.

#include "model/PanelTouch.h"
#include "model/records/SimpleAction.h"

#include <QString>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::list {

QString touchHelp(const AppModel& model, const PanelTouch& touch, const Loop& card);
QString buttonHelp(const AppModel& model, const PanelButton& button, const Loop& card);
QString simpleActionHelp(const AppModel& model, const SimpleAction& action, const Loop& card);

} // namespace brx::list
