#pragma once

// Painted items that paint only while they are shown. Qt Quick brings the
// picture of every item whose content changed up to date at the next frame,
// shown or not, and a painted item paints it on the render thread while the
// window waits: a scene behind a hidden page or a card on a page not open
// would be painted, uploaded and never drawn. A hidden item (hidden itself or
// through a parent) keeps the picture it has and paints once it shows again.
// An effect draws a hidden source item all the same (visible: false under a
// ShaderEffectSource or an effect's `source`): such an item must not be one
// of these, or the effect would draw its old picture.

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <atomic>

namespace brx {

// What holds an item's painting back while it is hidden; for items that make
// their own nodes. Call `paintsNow` where the item's node is brought up to
// date (the render thread, the window waiting) and `visibilityChanged` from
// the item's change of visibility.
class ShownPainting {
  public:
    // Whether `item` paints now; when not, its picture waits for it to show.
    bool paintsNow(const QQuickItem& item);
    // Asks for the picture that waited, once `item` shows.
    void visibilityChanged(QQuickItem& item);

  private:
    bool waiting_ = false;
};

class ShownPaintedItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

  public:
    explicit ShownPaintedItem(QQuickItem* parent = nullptr);

    // The pictures painted since the item was made.
    int paintings() const { return paintings_.load(std::memory_order_relaxed); }

  protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

  private:
    ShownPainting shown_;
    std::atomic<int> paintings_ = 0;
};

} // namespace brx
