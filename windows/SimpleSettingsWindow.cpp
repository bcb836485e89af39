/*
 * Hands SettingsView the tabs of settingsTabs with the advanced one's height set to 600; the
 * altered copy is made once, at first use, and then shared.
 */
#include "windows/SimpleSettingsWindow.h"

namespace brx::windows {

const std::vector<SettingsTab>& simpleSettingsTabs() {
    static const std::vector<SettingsTab> tabs = [] {
        std::vector<SettingsTab> out = settingsTabs();
        for (SettingsTab& t : out)
            if (t.tag == u"advanced")
                t.height = 600;
        return out;
    }();
    return tabs;
}

SimpleSettingsView::SimpleSettingsView(AppModel& model, QObject* parent)
    : SettingsView(model, simpleSettingsTabs(), SettingsLook::simple, parent) {}

} // namespace brx::windows
