#include "engine/core/Log.h"

int main() {
    engine::log::info("Ragfight: nothing to run yet");
    return 0;
}
