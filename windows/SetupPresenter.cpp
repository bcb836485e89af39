/*
 * Keeps one setup surface for a window, either a guide or GitHub's sign-in sheet: each way of
 * opening one runs close() on what was there before recording the new model. Signal handlers
 * compare the recorded pointer with the model they were made for, so a replaced model can no
 * longer tell the window anything. Old models go through deleteLater, because close() may be
 * reached from inside their own signals.
 */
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

void SetupPresenter::openGitHub(AppModel& model, GitHubSheetModel::SignIn signIn) {
    close();
    auto* sheet = new GitHubSheetModel(model, std::move(signIn), parent_);
    gitHub_ = sheet;
    QObject::connect(sheet, &GitHubSheetModel::dismissed, parent_, [this, sheet] {
        if (gitHub_ == sheet && done_)
            done_();
    });
    QObject::connect(sheet, &GitHubSheetModel::tokenChosen, parent_, [this, sheet, &model] {
        if (gitHub_ != sheet)
            return;
        openGitHubToken(model);
        if (replaced_)
            replaced_();
    });
    sheet->start();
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
    if (GitHubSheetModel* sheet = gitHub_) {
        // Cleared before the sheet closes, so a dismissed signal sent during that call no longer
        // matches and done_ stays quiet.
        gitHub_ = nullptr;
        // Closing the sheet ends its sign-in; a token stored stays.
        sheet->close();
        sheet->deleteLater();
    }
    if (!guide_)
        return;
    SetupGuideModel* gone = guide_;
    guide_ = nullptr;
    // A cancel that is not the guide's own ends its running save too.
    gone->cancel();
    gone->deleteLater();
}

} // namespace brx::windows
