#include "shell/DropDownPanel.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/records/LastLooked.h"
#include "shell/MenuBarLabel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace brx {

std::vector<shell::PanelRow> shell::panelRows(AppModel& model) {
    std::vector<PanelRow> rows;
    for (const Loop& loop : model.needsYou()) {
        const bool isNew = isNewSinceLooked(model, loop);
        QString text = loop.displayTitle();
        if (isNew) text += QStringLiteral("\nNew since you last looked");
        rows.push_back({text, isNew});
    }
    return rows;
}

QPoint shell::panelPosition(const QRect& anchor, QSize panel, const QRect& available) {
    const bool upper = anchor.center().y() < available.center().y();
    int x = anchor.x() + (anchor.width() - panel.width()) / 2;
    int y = upper ? anchor.y() + anchor.height() + kPanelGap : anchor.y() - kPanelGap - panel.height();
    x = std::clamp(x, available.x(), std::max(available.x(), available.x() + available.width() - panel.width()));
    y = std::clamp(y, available.y(),
                   std::max(available.y(), available.y() + available.height() - panel.height()));
    return {x, y};
}

shell::DropDownPanel::DropDownPanel(AppModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), model_(model),
      heading_(new QLabel(this)), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("panel"));
    setFixedSize(kPanelSize);
    // Titles come from mail and calendars: shown as they stand, never as markup.
    heading_->setTextFormat(Qt::PlainText);
    list_->setWordWrap(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(list_);
    // What is shown follows the list while the panel is open.
    connect(&model_.core(), &CoreState::loopsChanged, this, [this] {
        if (isVisible()) refresh();
    });
    connect(&model_.core(), &CoreState::pillChanged, this, [this] {
        if (isVisible()) refresh();
    });
}

void shell::DropDownPanel::refresh() {
    const QString label = pillLabelText(model_.core().pill());
    heading_->setText(label.isEmpty() ? QStringLiteral("Brenvix") : label);
    list_->clear();
    for (const PanelRow& row : panelRows(model_))
        list_->addItem(row.text);
}

void shell::DropDownPanel::showBeside(const QRect& anchor) {
    refresh();
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) move(panelPosition(anchor, size(), screen->availableGeometry()));
    show();
    raise();
    activateWindow();
}

void shell::DropDownPanel::leave() {
    if (isActiveWindow()) markLooked(model_);
    hide();
}

QString shell::DropDownPanel::heading() const { return heading_->text(); }

std::vector<QString> shell::DropDownPanel::rowTexts() const {
    std::vector<QString> texts;
    for (int i = 0; i < list_->count(); ++i)
        texts.push_back(list_->item(i)->text());
    return texts;
}

bool shell::DropDownPanel::event(QEvent* event) {
    // The user left the panel: that was a look at the list.
    if (event->type() == QEvent::WindowDeactivate) {
        markLooked(model_);
        hide();
    }
    return QWidget::event(event);
}

} // namespace brx
