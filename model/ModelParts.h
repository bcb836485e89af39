#pragma once

// The app model's state objects and surroundings, reached without the
// model's class: a source that holds an AppModel& and reads or changes its
// fields includes this header and the state headers it uses
// (model/CoreState.h and its siblings), and the narrow headers of the
// model's operations it calls (model/ModelLoops.h, model/ModelLists.h, ...),
// so that a change of the model's class rebuilds only what makes models.

#include "model/AppModelEnv.h"

#include <QPointer>
#include <cstddef>
#include <type_traits>

namespace brx {

class AppModel;
class CoreState;
class ListState;
class SourcesState;
class AgentsState;
class DayState;
class SyncState;

// The state, by field table (model/fields/<Name>Fields.tsv).
CoreState& coreState(AppModel& model);
const CoreState& coreState(const AppModel& model);
ListState& listState(AppModel& model);
const ListState& listState(const AppModel& model);
SourcesState& sourcesState(AppModel& model);
const SourcesState& sourcesState(const AppModel& model);
AgentsState& agentsState(AppModel& model);
const AgentsState& agentsState(const AppModel& model);
DayState& dayState(AppModel& model);
const DayState& dayState(const AppModel& model);
SyncState& syncState(AppModel& model);
const SyncState& syncState(const AppModel& model);

// What the model was made with.
const AppModelEnv& envOf(const AppModel& model);

// The model as the object that owns, parents and guards what hangs on it
// (timers, connections, QPointer), and back.
QObject* modelObject(AppModel& model);
const QObject* modelObject(const AppModel& model);
// The same for a model that may be none (none then).
QObject* modelObject(AppModel* model);
// The model `object` is, or none when it is another object or none.
AppModel* modelFromObject(QObject* object);

// A pointer to a model that becomes null when the model is destroyed, as a
// ModelPointer does, without the model's class: for work that waits
// (a coroutine, a queued call) and must not touch an ended model.
template <class Model> class GuardedModel {
  public:
    GuardedModel() = default;
    GuardedModel(std::nullptr_t) {}
    GuardedModel(Model* model);
    Model* get() const;
    Model* data() const { return get(); }
    operator Model*() const { return get(); }
    Model& operator*() const { return *get(); }
    Model* operator->() const { return get(); }
    bool isNull() const { return object_.isNull(); }

  private:
    QPointer<std::conditional_t<std::is_const_v<Model>, const QObject, QObject>> object_;
};
using ModelPointer = GuardedModel<AppModel>;
using ConstModelPointer = GuardedModel<const AppModel>;
extern template class GuardedModel<AppModel>;
extern template class GuardedModel<const AppModel>;

} // namespace brx
