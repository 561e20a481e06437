#pragma once
// The built-in sound set, made by code. Internal to engine/audio: the rest of the engine and
// the game reach these clips through ClipLibrary.
#include <vector>

namespace engine::synth {

// Sound effects: mono, 44100 Hz, peak-normalised.
std::vector<float> punch();
std::vector<float> kick();
std::vector<float> hurt();
std::vector<float> blow(); ///< a landed blow: the punch thud with the hurt cry right behind it
std::vector<float> death();
std::vector<float> countdownBeep();
std::vector<float> goBeep();
/// The whole pre-fight count: three beeps one second apart, then "GO" on the fourth second.
std::vector<float> countdownSequence();
std::vector<float> gunshot();
std::vector<float> sawWhirr(); ///< exactly periodic: loops without a seam
std::vector<float> click();
std::vector<float> coin();
/// A short bright fanfare for a won match: a rising major arpeggio landing on a held chord.
std::vector<float> winJingle();
/// A short sagging phrase for a lost match: falling minor notes, slower and darker.
std::vector<float> loseJingle();

// Background loops: interleaved stereo, 44100 Hz, a whole number of bars, seamless when looped.
std::vector<float> musicMenu();
std::vector<float> musicFight();
std::vector<float> musicFight2();

} // namespace engine::synth
