#pragma once

// The settings window of the simple look: the same four tabs as the full
// look's window (windows/SettingsView.h), with the same pages, the selected
// tab in the model's `settingsTab` and the one coalesced save while it is
// shown. Only its frame differs: the Advanced tab is as high as Agents, and
// the tabs are drawn as the simple look's segmented row.

#include "windows/SettingsView.h"

#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx::windows {

// The simple window's four tabs, in the order and with the tags of
// `settingsTabs`.
const std::vector<SettingsTab>& simpleSettingsTabs();

class SimpleSettingsView : public SettingsView {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window registry with the model")
    Q_PROPERTY(int segmentHeight READ segmentHeight CONSTANT)
    Q_PROPERTY(int segmentPadding READ segmentPadding CONSTANT)

  public:
    explicit SimpleSettingsView(AppModel& model, QObject* parent = nullptr);

    int segmentHeight() const { return 30; }
    int segmentPadding() const { return 3; }
};

} // namespace brx::windows
