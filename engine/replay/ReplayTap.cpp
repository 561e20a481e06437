/*
 * Keeps the current tap in one global pointer without owning it.
 */
#include "engine/replay/ReplayTap.h"

namespace engine {
namespace {
ReplayTap* g_tap = nullptr;
} // namespace

ReplayTap* replayTap() { return g_tap; }
void setReplayTap(ReplayTap* tap) { g_tap = tap; }

} // namespace engine
