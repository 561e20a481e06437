// libFuzzer target for the replay file reader: any bytes go through the parser; a file it
// accepts must write back to the very same bytes and its frame stream must read to the end.
// Nothing may crash, hang, leak or allocate for sizes the file only claims.
#include "engine/replay/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

int check(const uint8_t* data, size_t size);

// The file's checksum would turn away nearly every mutation before the header and the frames
// are read: each input is also tried with its last four bytes made the right checksum.
std::vector<uint8_t> sealed(const uint8_t* data, size_t size) {
    std::vector<uint8_t> b(data, data + size);
    if (b.size() < 9) return b;
    uint32_t h = 2166136261u;
    for (size_t i = 0; i + 4 < b.size(); ++i) h = (h ^ b[i]) * 16777619u;
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(h >> (8 * i));
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(data, size);
    const std::vector<uint8_t> b = sealed(data, size);
    return check(b.data(), b.size());
}

namespace {

int check(const uint8_t* data, size_t size) {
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

} // namespace
