#pragma once
// Buying something for cash. The save store writes one key at a time, with no transaction, so
// the unlock is written before the debit: a write that fails to reach the save file can then
// at worst leave the player the thing and the cash, never the cash gone without the thing.

#include <cstdint>
#include <functional>

namespace game {

class GameManager;

// `setUnlocked(1)` unlocks, `setUnlocked(0)` takes it back. False, changing nothing, when the
// stored cash is below the price; true once the thing is unlocked and the price debited.
bool BuyForCash(GameManager& session, int32_t price,
                const std::function<void(int32_t)>& setUnlocked);

}  // namespace game
