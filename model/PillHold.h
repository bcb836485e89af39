#pragma once

// Holding the pill's refresh while a batch changes cards one after the other.

#include "model/CoreState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"

#include <QPointer>

namespace brx {

// Holds the pill's refresh while cards change one after the other (each
// change would recompute it over the whole list), unless someone else holds
// it already; let go before every wait and at the end, which refreshes it
// once.
class PillHold {
  public:
    explicit PillHold(AppModel& model) : model_(&model) { take(); }
    ~PillHold() { release(); }
    PillHold(const PillHold&) = delete;
    PillHold& operator=(const PillHold&) = delete;
    void take() {
        if (model_ && !coreState(*model_).pillRefreshHeld) {
            setPillRefreshHeld(*model_, true);
            mine_ = true;
        }
    }
    void release() {
        if (model_ && mine_) setPillRefreshHeld(*model_, false);
        mine_ = false;
    }

  private:
    ModelPointer model_;
    bool mine_ = false;
};

} // namespace brx
