#pragma once

// The hover list: a small popover of addresses with a footer line that
// opens once the pointer has rested on a view for a moment and closes as
// soon as it leaves. The reply choices hang it on their options, with the
// recipients each option reaches as its lines and the option's help as the
// footer.
//
// Every entry of the pointer starts its own wait on the clock; earlier waits
// are not called off. A wait that ends while the pointer is on the view
// opens the list, one that ends while it is off does nothing.
//   HoverList { list: hoverListModel }   (a child filling the view it hangs on)

#include "foundation/Clock.h"
#include "list/ReplyChoice.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace brx {

namespace list {

// The second column of a line: the name, " · " and the address when the
// line has a name, else the address alone.
QString hoverLineValue(const ReplyLine& line);

// The list's sizes, in points, and its wait, in seconds.
struct HoverListLayout {
    static constexpr double delay = 0.45;
    static constexpr double columnSpacing = 10;
    static constexpr double rowSpacing = 4;
    static constexpr double paddingX = 12;
    static constexpr double paddingY = 10;
    static constexpr double footerTop = 2;
    static constexpr double radius = 8;
    static constexpr double arrow = 8; // the side of the arrow's square
    static constexpr double gap = 2;   // between the view and the arrow's tip
};

} // namespace list

class HoverListModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view that shows the list")

    // The grid's cells, row by row: maps with "text" and "secondary" (drawn
    // in the secondary ink: the field names).
    Q_PROPERTY(QVariantList cells READ cells NOTIFY contentChanged)
    Q_PROPERTY(int rows READ rows NOTIFY contentChanged)
    Q_PROPERTY(QString footer READ footer NOTIFY contentChanged)
    // The pointer is over the view.
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoveringChanged)
    // The popover is open.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(double columnSpacing READ columnSpacing CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double paddingX READ paddingX CONSTANT)
    Q_PROPERTY(double paddingY READ paddingY CONSTANT)
    Q_PROPERTY(double footerTop READ footerTop CONSTANT)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(double arrow READ arrow CONSTANT)
    Q_PROPERTY(double gap READ gap CONSTANT)
    // The text size step of every text (Theme.textSize takes it).
    Q_PROPERTY(int textType READ textType CONSTANT)

  public:
    HoverListModel(std::vector<ReplyLine> lines, QString footer, Clock& clock = Clock::system(),
                   QObject* parent = nullptr);

    const std::vector<ReplyLine>& lines() const { return lines_; }
    void setContent(std::vector<ReplyLine> lines, QString footer);

    QVariantList cells() const;
    int rows() const { return int(lines_.size()); }
    QString footer() const { return footer_; }
    bool hovering() const { return hovering_; }
    bool shown() const { return shown_; }
    static double columnSpacing() { return list::HoverListLayout::columnSpacing; }
    static double rowSpacing() { return list::HoverListLayout::rowSpacing; }
    static double paddingX() { return list::HoverListLayout::paddingX; }
    static double paddingY() { return list::HoverListLayout::paddingY; }
    static double footerTop() { return list::HoverListLayout::footerTop; }
    static double radius() { return list::HoverListLayout::radius; }
    static double arrow() { return list::HoverListLayout::arrow; }
    static double gap() { return list::HoverListLayout::gap; }
    static int textType();

    // The pointer enters or leaves the view. Entering starts a wait after
    // which the list opens if the pointer is still there; leaving closes it
    // at once.
    Q_INVOKABLE void setHovering(bool hovering);
    // The popover was closed another way (a click elsewhere, Escape).
    Q_INVOKABLE void dismiss();

  signals:
    void contentChanged();
    void hoveringChanged();
    void shownChanged();

  private:
    void setShown(bool shown);

    std::vector<ReplyLine> lines_;
    QString footer_;
    Clock& clock_;
    bool hovering_ = false;
    bool shown_ = false;
};

} // namespace brx
