#pragma once

// What the window that shows a card tells it, beside the loop: whether the
// row is focused, selected or under the pointer, which of the two layouts
// it draws, and the look of the window it sits in.

namespace brx {

enum class CardLayout { card, detail };

struct CardContext {
    bool isFocused = false;
    bool isSelected = false;
    bool hovering = false;
    // The window's final list: a larger head aligned to the top.
    bool finalList = false;
    // The window draws its cards over the glass sea.
    bool glassSea = false;
    CardLayout layout = CardLayout::card;
};

} // namespace brx
