#pragma once
// What the game's roles add to a built car, each part in a file of its own.

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game {

// The player's speed effects: nitro flames, speed trails and the vehicle status.
void AddPlayerVehicleEffects(platform::Runtime& runtime, platform::GameObject& car);
// The player's reactions to what it touches: checkpoints, the finish, police, furniture, coins.
void AddPlayerHitReactions(platform::Runtime& runtime, platform::GameObject& car);
// A racer's reactions: furniture and the finish.
void AddRacerHitReactions(platform::Runtime& runtime, platform::GameObject& car);
// A police vehicle's health bar and what its death does.
void AddPoliceHealth(platform::Runtime& runtime, platform::GameObject& car);
// A racer's recovery when it has left its route too long.
void AddRacerRecovery(platform::Runtime& runtime, platform::GameObject& car);
// The tag that floats over a racer: its mood face, its place and its name.
void AddRacerNameTag(platform::Runtime& runtime, platform::GameObject& car);

}  // namespace game
