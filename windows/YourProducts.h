#pragma once

// The "Your products" section of the General tab, shown in the glass look:
// one row per home of the main window other than Today, saying whether it
// is in use, with a button that opens it in the main window.

#include "foundation/SoonOnce.h"
#include "windows/SettingsView.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::windows {

class YourProductsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsView* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString openTitle READ openTitle CONSTANT)
    // {home, name, glyph, state ("On" or "Off"), help}, in the homes' order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int gap READ gap CONSTANT)

  public:
    explicit YourProductsView(QObject* parent = nullptr);
    ~YourProductsView() override;

    SettingsView* view() const { return view_; }
    void setView(SettingsView* view);
    // For the tests and the gallery: the model, without a settings window.
    void setModel(AppModel& model);

    QString title() const { return QStringLiteral("Your products"); }
    QString openTitle() const { return QStringLiteral("Open"); }
    QVariantList rows() const { return rows_; }
    int gap() const { return 8; }

    // Closes the people page, switches the main window to the home (its raw
    // name) and brings the main window forward.
    Q_INVOKABLE void open(const QString& home);

  signals:
    void changed();

  private:
    void recompute();

    SettingsView* view_ = nullptr;
    AppModel* model_ = nullptr;
    QVariantList rows_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
};

} // namespace brx::windows
