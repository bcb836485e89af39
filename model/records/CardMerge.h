#pragma once

// What becomes of this computer's card when a copy of it is pulled from the
// service: kept, replaced, or the pulled copy parked until the local card is
// free.

#include "model/Loop.h"

#include <variant>

namespace brx {

struct CardMerge {
    // The local card stays; with `resend` it goes to the service again.
    struct Keep {
        bool resend = false;
    };
    // `card` replaces the local one; with `resend` it goes to the service
    // again afterwards.
    struct Take {
        Loop card;
        bool resend = false;
    };
    // The pulled `card` waits under its id until the local card is free.
    struct Hold {
        Loop card;
    };

    std::variant<Keep, Take, Hold> outcome;

    static CardMerge keep(bool resend) { return {Keep{resend}}; }
    static CardMerge take(Loop card, bool resend) { return {Take{std::move(card), resend}}; }
    static CardMerge hold(Loop card) { return {Hold{std::move(card)}}; }

    const Keep* kept() const { return std::get_if<Keep>(&outcome); }
    const Take* taken() const { return std::get_if<Take>(&outcome); }
    const Hold* held() const { return std::get_if<Hold>(&outcome); }
};

} // namespace brx
