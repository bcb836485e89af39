#pragma once

// Whether the pointer over a list moved, or only the list under it. A view
// whose rows take the highlight from the pointer hears of the pointer each
// time it is over a row, also when the rows scroll or change under a pointer
// at rest (the window hears the pointer again as the scene moves); only a
// change of the pointer's own place in the window counts as a move. The
// first place it is heard at is where it rests.
//   if (pointer_.moved(at)) setSelection(index);

#include <QPointF>
#include <optional>

namespace brx {

class PointerRest {
  public:
    bool moved(QPointF at) {
        const bool moved = last_.has_value() && *last_ != at;
        last_ = at;
        return moved;
    }

  private:
    std::optional<QPointF> last_;
};

} // namespace brx
