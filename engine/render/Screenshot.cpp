#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// An SDL stream that appends everything written to `out` (it frees itself when closed).
SDL_RWops* memoryWriter(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size =
            static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1)->size());
        // Only "where am I" is answered: the stream is written from start to end.
        return offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END) ? size : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto& buf = *static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
        const auto* bytes = static_cast<const uint8_t*>(data);
        buf.insert(buf.end(), bytes, bytes + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

} // namespace

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        if (error) *error = path + ": no pixels to write";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = path + ": " + SDL_GetError();
        return false;
    }
    // The PNG is made in memory and written with checked calls: SDL_image's own file writes do not
    // report a full disk or a failed close, so "saved" could be claimed for a file never written.
    std::vector<uint8_t> png;
    const int rc = IMG_SavePNG_RW(s, memoryWriter(png), 1);
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = path + ": cannot encode the PNG: " + IMG_GetError();
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": cannot create the file: " + std::strerror(errno);
        return false;
    }
    int err = 0;
    if (std::fwrite(png.data(), 1, png.size(), f) != png.size() || std::fflush(f) != 0)
        err = errno ? errno : EIO;
    if (std::fclose(f) != 0 && err == 0) err = errno ? errno : EIO;
    if (err != 0) {
        if (error) *error = path + ": cannot write the PNG file: " + std::strerror(err);
        return false;
    }
    return true;
}

bool saveScreenshotPng(RenderBackend& backend, const std::string& path, std::string* error) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!backend.readPixels(px, w, h)) {
        if (error) *error = path + ": this renderer cannot read back its pixels (headless without a target)";
        return false;
    }
    return writePng(path, px, w, h, error);
}

} // namespace engine
