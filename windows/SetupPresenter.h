#pragma once

// The setup guide a window shows over itself: made for a sheet that asks
// for a paste as the sheet opens, and gone (later, never from inside its own
// signal) when it closes. The window is told when the guide is done, saved
// or cancelled. GitHub's sign-in sheet is shown the same way; its "Use a
// token instead" puts the token guide in its place.

#include "model/records/SetupSheet.h"
#include "windows/GitHubConnectSheet.h"
#include "windows/SetupGuide.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

class SetupPresenter {
  public:
    // `done` runs when the guide is done; `parent` owns the guide.
    SetupPresenter(QObject& parent, std::function<void()> done) : parent_(&parent), done_(std::move(done)) {}
    ~SetupPresenter() { close(); }
    SetupPresenter(const SetupPresenter&) = delete;
    SetupPresenter& operator=(const SetupPresenter&) = delete;

    // Shows the guide of `sheet` (none for a sheet without one), in place of
    // any shown now. True when there is one.
    bool open(AppModel& model, SetupSheet sheet);
    // Shows the GitHub token guide.
    void openGitHubToken(AppModel& model);
    // Shows GitHub's sign-in sheet, whose sign-in starts at once (`signIn`:
    // this build's when empty).
    void openGitHub(AppModel& model, GitHubSheetModel::SignIn signIn = {});
    void close();
    SetupGuideModel* guide() const { return guide_; }
    GitHubSheetModel* gitHubSheet() const { return gitHub_; }
    // Told when the token guide takes the GitHub sheet's place.
    void onReplaced(std::function<void()> replaced) { replaced_ = std::move(replaced); }

  private:
    void show(SetupGuideModel* guide);

    QObject* parent_;
    std::function<void()> done_;
    std::function<void()> replaced_;
    QPointer<SetupGuideModel> guide_;
    QPointer<GitHubSheetModel> gitHub_;
};

} // namespace brx::windows
