#include "windows/SetupPresenter.h"

#include "windows/SetupSheets.h"

namespace brx::windows {

bool SetupPresenter::open(AppModel& model, SetupSheet sheet) {
    std::unique_ptr<SetupGuideModel> made = makeSetupGuide(model, sheet);
    if (!made) {
        close();
        return false;
    }
    show(made.release());
    return true;
}

void SetupPresenter::openGitHubToken(AppModel& model) {
    auto* guide = new SetupGuideModel(gitHubTokenGuide(model));
    guide->setTrouble(sheetTroubleLine(model, SetupSheet::github).value_or(QString()));
    show(guide);
}

void SetupPresenter::show(SetupGuideModel* guide) {
    close();
    guide->setParent(parent_);
    guide_ = guide;
    QObject::connect(guide, &SetupGuideModel::dismissed, parent_, [this, guide] {
        if (guide_ == guide && done_)
            done_();
    });
}

void SetupPresenter::close() {
    if (!guide_)
        return;
    SetupGuideModel* gone = guide_;
    guide_ = nullptr;
    // A cancel that is not the guide's own ends its running save too.
    gone->cancel();
    gone->deleteLater();
}

} // namespace brx::windows
