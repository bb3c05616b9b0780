// A piece for sale, as --buy and the page's list name it: LEVEL=PRICE.
#pragma once

#include <cstdint>

namespace enhance {

// The whole text as LEVEL=PRICE: a level of some machine (0..kMaxMachineTop-1) and a price in
// the buy question's range, each a whole number of the one grammar. false when it is not.
bool readLevelPrice(const char* text, int32_t& level, int64_t& price);

// Whether a piece bought at `level` can serve on the way to `target`: below it, and a +0 piece,
// which is a new piece, only at the equipment's price when that is named too.
bool buyFitsTarget(int32_t level, int64_t price, int32_t target, bool equipmentPriceGiven,
                   int64_t equipmentPrice);

}  // namespace enhance
