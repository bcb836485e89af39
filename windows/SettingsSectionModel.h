#pragma once

// What a section of a settings page has in common: it is given the settings
// window's view (or, for the tests and the gallery, the model itself), and
// says `changed` whenever one of the model's signals it watches fires, and
// when it is given another model.
//   class WritingRulesSectionModel : public SettingsSectionModel { ...
//       void watch(AppModel& model) override { follow(&model.list(), &ListState::writingChanged); }

#include "model/ModelParts.h"
#include "windows/SettingsView.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx::windows {

class SettingsSectionModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(SettingsView* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(bool simpleLook READ simpleLook NOTIFY changed)

  public:
    using QObject::QObject;

    SettingsView* view() const { return view_; }
    void setView(SettingsView* view);
    // For the tests and the gallery: the model, without a settings window.
    void setModel(AppModel& model);
    // The look the section serves: the window's, unless a test or the
    // gallery sets one.
    void setLook(SettingsLook look);
    SettingsLook look() const;
    bool simpleLook() const { return look() == SettingsLook::simple; }

  signals:
    void changed();

  protected:
    // The section starts following `model`: the signals to watch, each
    // named with follow().
    virtual void watch(AppModel& model) = 0;
    template <class Sender, class Signal> void follow(const Sender* sender, Signal signal) {
        watching_.push_back(connect(sender, signal, this, &SettingsSectionModel::changed));
    }

    // None until the section is given a view or a model.
    ModelPointer model_;

  private:
    void takeModel(AppModel* model);

    SettingsView* view_ = nullptr;
    std::optional<SettingsLook> look_;
    std::vector<QMetaObject::Connection> watching_;
};

} // namespace brx::windows
