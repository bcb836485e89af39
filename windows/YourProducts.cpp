/*
 * Lists the products with their on or off state and opens a chosen one in the main window. Setting
 * a view or a model rebuilds the rows, and the rebuild runs under tracking, so that a later change
 * in what it read asks for another one.
 */
#include "windows/YourProducts.h"

#include "foundation/Observation.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "ui/ShowMainWindow.h"
#include "ui/Symbols.h"
#include "windows/pages/ProductHomes.h"

#include <QVariantMap>
#include <optional>

namespace brx::windows {

YourProductsView::YourProductsView(QObject* parent) : QObject(parent) {}

YourProductsView::~YourProductsView() = default;

void YourProductsView::setView(SettingsView* view) {
    if (view == view_)
        return;
    view_ = view;
    model_ = view ? &view->model() : nullptr;
    recompute();
}

void YourProductsView::setModel(AppModel& model) {
    model_ = &model;
    recompute();
}

void YourProductsView::recompute() {
    QVariantList rows;
    if (model_) {
        // The state must be read inside the first function to be tracked. The second only asks for
        // a later rebuild, and each rebuild sets up tracking anew.
        tracking_ = withTracking(
            [&] {
                for (const ProductHome home : productHomeProducts()) {
                    const QString name = productHomeTitle(home);
                    // Not translated, as the rest of the page.
                    const QString state = homeIsOn(*model_, home) ? QStringLiteral("On") : QStringLiteral("Off");
                    rows.push_back(QVariantMap{
                        {QStringLiteral("home"), productHomeRaw(home)},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("glyph"), symbolGlyph(productHomeSymbol(home))},
                        {QStringLiteral("state"), state},
                        {QStringLiteral("help"), QStringLiteral("Open ") + name + QStringLiteral(" in Brenvix's window")},
                    });
                }
            },
            [this] { recomputeSoon_.ask(); });
    } else {
        tracking_.reset();
    }
    // Equal rows emit nothing, which spares the views a needless reload.
    if (rows == rows_)
        return;
    rows_ = std::move(rows);
    emit changed();
}

void YourProductsView::open(const QString& raw) {
    const std::optional<ProductHome> home = parseProductHome(raw);
    // Unknown names and the today home are ignored.
    if (!model_ || !home || *home == ProductHome::today)
        return;
    // The people view is closed before the home is shown.
    if (listState(*model_).peopleOpen()) listState(*model_).setPeopleOpen(false);
    showHome(*model_, *home);
    showMainWindow();
}

} // namespace brx::windows
