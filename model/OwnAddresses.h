#pragma once

// The user's own addresses (model/AppModelCollections.cpp).

#include "foundation/Codec.h"

namespace brx {

class AppModel;

// The lowercased addresses of the connected Google accounts and their
// aliases, in ascending order, then the model's connectedAddresses, each
// once.
TextList allOwnAddresses(const AppModel& model);

} // namespace brx
