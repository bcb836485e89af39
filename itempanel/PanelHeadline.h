#pragma once

// The top of the item panel: the item's title, wrapping and selectable, with
// room kept at its end for the floating cluster of closing buttons, and the
// line of reasons under it. Also the look-first note that the panel's send
// notice shows with the reply.
// QML: PanelHeadline (list/qml).

#include "ui/CardReasons.h"
#include "ui/Theme.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

struct Loop;

namespace windows {
class ItemBody;
}

namespace list {

// The item's ask line without its person's name: the short ask.
QString shortAsk(const Loop& loop);
// The panel's title: the item's gist when it has one, else its short ask.
QString headlineTitle(const Loop& loop);

// What to look at before the reply goes, or none: none unless the item is
// open and something needs a look (for the typed reply when the item shows
// its own reply, else for the item as it is); then the flagged words of the
// typed reply, the reasons and the side note (the marking's own note and a
// Slack broadcast note, joined with " · ").
std::optional<QString> lookFirstNote(const windows::ItemBody& body);

// The room kept after the title: the cluster's width and 16 when the item
// has closing buttons floating in the corner (not on the page); else 0.
double headlineTrailingRoom(bool hasClosing, bool closingOnPage, double clusterWidth);

} // namespace list

class PanelHeadlineView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item panel")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Empty: no reason line.
    Q_PROPERTY(QString reasonLine READ reasonLine NOTIFY changed)
    Q_PROPERTY(double trailingRoom READ trailingRoom NOTIFY changed)

    Q_PROPERTY(double spacing READ spacing CONSTANT)
    // Text sizes, in Theme.textSize's order.
    Q_PROPERTY(int titleType READ titleType CONSTANT)
    Q_PROPERTY(int reasonType READ reasonType CONSTANT)

  public:
    explicit PanelHeadlineView(windows::ItemBody& body, QObject* parent = nullptr);

    bool shown() const { return values_.shown; }
    QString title() const { return values_.title; }
    QString reasonLine() const { return values_.reasonLine; }
    double trailingRoom() const { return values_.trailingRoom; }

    static double spacing() { return 6; }
    static int titleType() { return int(GlassType::itemTitle); }
    static int reasonType() { return int(GlassType::body); }

  signals:
    void changed();

  private:
    struct Values {
        bool shown = false;
        QString title;
        QString reasonLine;
        double trailingRoom = 0;
        friend bool operator==(const Values&, const Values&) = default;
    };
    void refresh();
    // Only the reason line, as the typed reply changes the look-first note.
    void refreshReason();
    QString reasonLineNow() const;

    windows::ItemBody& body_;
    Values values_;
    // The item's title and reason chips as last read, before cutting.
    QString rawTitle_;
    std::vector<list::ReasonChip> chips_;
};

} // namespace brx
