/*
 * Makes and destroys app models where AppModel is a complete type, so holders elsewhere need only
 * its forward declaration. A model from newModel without a parent is the caller's to delete.
 */
#include "model/OwnedModel.h"

#include "model/AppModel.h"

namespace brx {

AppModel* newModel(QObject* parent) {
    return new AppModel(parent);
}
AppModel* newModel(AppModelEnv env, QObject* parent) {
    return new AppModel(std::move(env), parent);
}

void ModelDeleter::operator()(AppModel* model) const {
    delete model;
}
ModelHolder makeModel(AppModelEnv env) {
    return ModelHolder(new AppModel(std::move(env)));
}

OwnedModel::OwnedModel() : model_(std::make_unique<AppModel>()) {}
OwnedModel::OwnedModel(AppModelEnv env, QObject* parent)
    : model_(std::make_unique<AppModel>(std::move(env), parent)) {}
// Defaulted here because destroying the unique_ptr needs the complete class.
OwnedModel::~OwnedModel() = default;
OwnedModel::OwnedModel(OwnedModel&&) noexcept = default;
OwnedModel& OwnedModel::operator=(OwnedModel&&) noexcept = default;

} // namespace brx
