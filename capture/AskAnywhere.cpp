#include "capture/AskAnywhere.h"

#include "model/AppModel.h"

namespace brx {

AskAnywhere& AskAnywhere::shared() {
    static AskAnywhere instance;
    return instance;
}

void AskAnywhere::keyDown(AppModel& model) {
    model_ = &model;
    keysDown_ = true;
    ++session_;
}

void AskAnywhere::keyUp() { keysDown_ = false; }

AppModel* AskAnywhere::model() const { return qobject_cast<AppModel*>(model_.data()); }

} // namespace brx
