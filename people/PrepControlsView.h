#pragma once

// The view model of the prep controls of one target: the lead element and
// the extras as the view draws them (prepControlsLook), redrawn whenever a
// field they read changes. The view calls back with what was pressed.

#include "model/records/PrepTarget.h"
#include "people/PrepControls.h"

#include "foundation/SoonOnce.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace brx {

class AppModel;
class ChangeHandler;
class PrepStepsSheetModel;
Q_MOC_INCLUDE("people/PrepStepsEditorView.h")

class PrepControlsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for a meeting or a person that can be prepped")

    Q_PROPERTY(bool leadIsLabel READ leadIsLabel NOTIFY changed)
    Q_PROPERTY(QString leadText READ leadText NOTIFY changed)
    Q_PROPERTY(QString leadSymbol READ leadSymbol NOTIFY changed)
    Q_PROPERTY(QString leadHelp READ leadHelp NOTIFY changed)
    Q_PROPERTY(bool leadSoft READ leadSoft NOTIFY changed)
    Q_PROPERTY(QVariantList extras READ extras NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    // A meeting's steps sheet while it is open (editingSteps), else none.
    Q_PROPERTY(PrepStepsSheetModel* sheet READ sheet NOTIFY sheetChanged)

  public:
    PrepControlsModel(AppModel& model, PrepTarget target, std::optional<QString> title = std::nullopt,
                      QObject* parent = nullptr);
    ~PrepControlsModel() override;

    bool leadIsLabel() const { return look_.lead.isLabel; }
    const QString& leadText() const { return look_.lead.text; }
    const QString& leadSymbol() const { return look_.lead.symbol; }
    const QString& leadHelp() const { return look_.lead.help; }
    bool leadSoft() const { return look_.lead.soft; }
    QVariantList extras() const;
    static double spacing() { return 4; }
    PrepStepsSheetModel* sheet() const { return sheet_; }

    // The view is on screen: the offer is noted (once per meeting per run).
    Q_INVOKABLE void shown();
    // The main button: prep with the first agent offered.
    Q_INVOKABLE void runLead();
    // An extra, by its title.
    Q_INVOKABLE void runExtra(const QString& title);
    // The steps sheet was dismissed; what was typed there and not saved is
    // dropped.
    Q_INVOKABLE void closeSheet();

  signals:
    void changed();
    void sheetChanged();

  private:
    void refresh();

    AppModel& model_;
    PrepTarget target_;
    std::optional<QString> title_;
    prep::PrepControlsLook look_;
    std::shared_ptr<ChangeHandler> tracking_;
    PrepStepsSheetModel* sheet_ = nullptr;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx
