#pragma once

// An app model held by a source that makes one without including the
// model's class (model/AppModel.h): it is made and destroyed out of line, and
// reached as an AppModel& (model/ModelParts.h and its siblings).

#include "model/AppModelEnv.h"

#include <memory>

class QObject;

namespace brx {

class AppModel;

// A model made as a child of `parent`, which owns it (for the gallery).
AppModel* newModel(QObject* parent);
AppModel* newModel(AppModelEnv env, QObject* parent = nullptr);

// A model held by a unique pointer, made with makeModel.
struct ModelDeleter {
    void operator()(AppModel* model) const;
};
using ModelHolder = std::unique_ptr<AppModel, ModelDeleter>;
// For tests.
ModelHolder makeModel(AppModelEnv env = {});

// A model owned by this holder.
class OwnedModel {
  public:
    OwnedModel();
    explicit OwnedModel(AppModelEnv env, QObject* parent = nullptr);
    ~OwnedModel();
    OwnedModel(OwnedModel&&) noexcept;
    OwnedModel& operator=(OwnedModel&&) noexcept;

    AppModel& operator*() const { return *model_; }
    AppModel* operator->() const { return model_.get(); }
    AppModel* get() const { return model_.get(); }

  private:
    std::unique_ptr<AppModel> model_;
};

} // namespace brx
