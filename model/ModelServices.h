#pragma once

// Services of the areas above the app model, reached through the
// composition's wiring, and the model's own small services (keeping the
// machine awake, the day's plan), for sources that do not make models: see
// model/ModelParts.h.

#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {

class AppModel;
class PowerAssertions;
class PowerSource;

void refreshContextSoon(AppModel& model);
void applyContextIndexGate(AppModel& model);
std::optional<Loop> nextRepeat(AppModel& model, const Loop& loop);
void removeDeliveredNotifications(AppModel& model, const QString& id);
void actOnFocused(AppModel& model, bool confirmed, std::optional<Loop> loop, QString title);
void showItemFromSimpleLook(AppModel& model, const QString& id);
// True while an agent's question relayed to Slack is unsettled and was asked
// under six minutes ago.
bool hasOpenAgentRelay(const AppModel& model);

// Keeping the machine awake while agents work (model/AppModelKeepAwake.cpp).
void updateKeepAwake(AppModel& model);
bool wantsKeepAwake(const AppModel& model);
bool batteryAllowsKeepAwake(const AppModel& model);
PowerAssertions*& powerAssertions(AppModel& model);
PowerSource*& powerSource(AppModel& model);

// The day's plan (model/AppModelPlan.cpp).
bool isPlanDue(AppModel& model);
void markPlanStarted(AppModel& model);

} // namespace brx
