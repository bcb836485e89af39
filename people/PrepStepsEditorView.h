#pragma once

// The view models of the prep steps editor of one owner and of the sheet of
// editors for a prep target. Each follows what it read of the model (the
// stored steps, a waiting edit request, the edits) and redraws when any of
// it changes; the views only draw and call back.

#include "model/records/Person.h"
#include "model/records/PrepTarget.h"
#include "people/PrepStepsEditor.h"

#include "foundation/SoonOnce.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace brx {

class AppModel;
class ChangeHandler;

class PrepStepsEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for one owner of prep steps")

    // "adding", "showing" or "editing".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY changed)
    Q_PROPERTY(QString stored READ stored NOTIFY changed)
    Q_PROPERTY(QString editText READ editText CONSTANT)
    Q_PROPERTY(QString editHelp READ editHelp NOTIFY changed)
    Q_PROPERTY(QString addLabel READ addLabel NOTIFY changed)
    Q_PROPERTY(QString addHelp READ addHelp NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
    Q_PROPERTY(QString saveText READ saveText CONSTANT)
    Q_PROPERTY(QString saveHelp READ saveHelp NOTIFY changed)
    // The layout's numbers.
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    PrepStepsEditorModel(AppModel& model, Person owner, bool startsEditing, QObject* parent = nullptr);
    ~PrepStepsEditorModel() override;

    const Person& owner() const { return owner_; }
    QString state() const;
    const QString& sectionTitle() const { return look_.sectionTitle; }
    const QString& stored() const { return look_.stored; }
    static QString editText() { return QStringLiteral("Edit"); }
    const QString& editHelp() const { return look_.editHelp; }
    const QString& addLabel() const { return look_.addLabel; }
    const QString& addHelp() const { return look_.addHelp; }
    const QString& text() const { return look_.text; }
    const QString& placeholder() const { return look_.placeholder; }
    const QString& status() const { return look_.status; }
    static QString cancelText() { return QStringLiteral("Cancel"); }
    static QString saveText() { return QStringLiteral("Save"); }
    const QString& saveHelp() const { return look_.saveHelp; }
    static QVariantMap layout();

    // Edit, or the add button: editing starts with the stored text.
    Q_INVOKABLE void edit();
    // The typed text changed; gives the text kept (cut to the limits).
    Q_INVOKABLE QString type(const QString& text);
    // Cancel or Escape.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void save();

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    // The model may go first (both children of one owner).
    QPointer<QObject> modelAlive_;
    Person owner_;
    prep::PrepStepsEditorLook look_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

// The sheet of editors for a prep target, one per owner whose steps apply
// to it, in order; the first starts editing when the sheet is made.
class PrepStepsSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for a prep target")

    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString note READ note CONSTANT)
    // PrepStepsEditorModel objects.
    Q_PROPERTY(QVariantList editors READ editors CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    PrepStepsSheetModel(AppModel& model, const PrepTarget& target, QObject* parent = nullptr);

    const QString& heading() const { return look_.heading; }
    const QString& note() const { return look_.note; }
    QVariantList editors() const;
    // The editors as their class (for tests: the view reads `editors`).
    const std::vector<PrepStepsEditorModel*>& editorModels() const { return editors_; }
    static QVariantMap layout();

  private:
    prep::PrepStepsSheetLook look_;
    std::vector<PrepStepsEditorModel*> editors_;
};

} // namespace brx
