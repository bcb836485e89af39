/*
 * Holds the state behind a hover popover: its lines and footer, whether the pointer is on the
 * view, and whether the list is open. Each setter compares first and signals only a real change.
 * Opening waits on the clock, while leaving or dismissing closes at once.
 */
#include "card/HoverList.h"

#include "ui/Theme.h"

#include <QVariantMap>
#include <utility>

namespace brx {

QString list::hoverLineValue(const ReplyLine& line) {
    if (line.name)
        return *line.name + QStringLiteral(" · ") + line.address;
    return line.address;
}

HoverListModel::HoverListModel(std::vector<ReplyLine> lines, QString footer, Clock& clock, QObject* parent)
    : QObject(parent), lines_(std::move(lines)), footer_(std::move(footer)), clock_(clock) {}

void HoverListModel::setContent(std::vector<ReplyLine> lines, QString footer) {
    if (lines == lines_ && footer == footer_)
        return;
    lines_ = std::move(lines);
    footer_ = std::move(footer);
    emit contentChanged();
}

QVariantList HoverListModel::cells() const {
    QVariantList cells;
    cells.reserve(qsizetype(lines_.size() * 2));
    for (const ReplyLine& line : lines_) {
        // Each line adds exactly two cells, field then value: 3 lines give 6 cells while rows()
        // says 3. Keep the pair together or the grid's columns shift.
        cells.push_back(QVariantMap{{QStringLiteral("text"), line.field}, {QStringLiteral("secondary"), true}});
        cells.push_back(
            QVariantMap{{QStringLiteral("text"), list::hoverLineValue(line)}, {QStringLiteral("secondary"), false}});
    }
    return cells;
}

int HoverListModel::textType() { return int(GlassType::body); }

void HoverListModel::setHovering(bool hovering) {
    if (hovering != hovering_) {
        hovering_ = hovering;
        emit hoveringChanged();
    }
    if (!hovering) {
        setShown(false);
        return;
    }
    // Each entry waits on its own; the one that ends while the pointer is
    // still here opens the list, whichever entry started it.
    clock_.callAfter(list::HoverListLayout::delay, this, [this] {
        // With a wait of 0.45 s, entering at 0, leaving at 0.2 and entering again at 0.3 opens the
        // list at 0.45, by the first wait.
        if (hovering_)
            setShown(true);
    });
}

// Leaves hovering_ as it is, since closing the popover says nothing about where the pointer is.
void HoverListModel::dismiss() { setShown(false); }

void HoverListModel::setShown(bool shown) {
    if (shown == shown_)
        return;
    shown_ = shown;
    emit shownChanged();
}

} // namespace brx
