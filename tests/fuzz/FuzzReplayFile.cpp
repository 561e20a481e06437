// libFuzzer target for the replay file reader: any bytes go through the parser; a file it
// accepts must write back to the very same bytes and its frame stream must read to the end.
// Nothing may crash, hang, leak or allocate for sizes the file only claims.
#include "engine/replay/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto file = engine::replay::File::parse(data, size, error);
    if (!file) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    const std::vector<uint8_t> again = file->encode();
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    std::vector<std::string> paths;
    engine::replay::StreamReader frames(file->stream.data(), file->stream.size(), file->header.clock, paths);
    engine::replay::Frame f;
    while (frames.next(f)) {
    }
    if (!frames.ok() || frames.frames() != file->header.frames) std::abort();
    return 0;
}
