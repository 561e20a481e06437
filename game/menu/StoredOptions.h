#pragma once
// Reading the player's stored options safely. A value out of its range (a hand-edited or
// damaged settings file: a toggle of 7, a negative or NaN game speed) is replaced by the nearest
// valid one, written back and saved, with one log line naming the key, so the repair is made
// once and the game goes on.
#include <string>

namespace StoredOptions {

/// An on/off option (1 = on): anything above 1 reads as 1, below 0 as 0.
int toggle(const std::string& key, int defaultValue);
/// The same with the first-launch default of the key: music and sound on, vibration off,
/// the left-hand joystick.
int toggle(const std::string& key);
/// A float option inside [lo, hi]; NaN or a missing value reads as `defaultValue`.
float clampedFloat(const std::string& key, float lo, float hi, float defaultValue);

} // namespace StoredOptions
