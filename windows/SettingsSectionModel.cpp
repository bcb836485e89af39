/*
 * Binds a settings section to one model at a time: a new view or model goes through takeModel,
 * which drops the old model's connections before the subclass's watch() adds its own, so `changed`
 * never fires for a model left behind.
 */
#include "windows/SettingsSectionModel.h"

#include "model/ModelParts.h"

namespace brx::windows {

void SettingsSectionModel::setView(SettingsView* view) {
    if (view == view_)
        return;
    view_ = view;
    takeModel(view ? &view->model() : nullptr);
}

void SettingsSectionModel::setModel(AppModel& model) { takeModel(&model); }

void SettingsSectionModel::setLook(SettingsLook look) {
    look_ = look;
    emit changed();
}

SettingsLook SettingsSectionModel::look() const {
    if (look_)
        return *look_;
    return view_ ? view_->look() : SettingsLook::full;
}

void SettingsSectionModel::takeModel(AppModel* model) {
    for (const QMetaObject::Connection& c : watching_)
        disconnect(c);
    watching_.clear();
    model_ = model;
    if (model_)
        watch(*model_);
    emit changed();
}

} // namespace brx::windows
