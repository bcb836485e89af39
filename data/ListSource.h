#pragma once

// The source chosen for the list (data/ListSource.cpp).

#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::data {

// Whether a loop is in the source chosen for the list, and the loops of a
// list that are.
bool inChosenSource(const AppModel& model, const Loop& loop);
std::vector<Loop> loopsInChosenSource(const AppModel& model, const std::vector<Loop>& loops);

} // namespace brx::data
