#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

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
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = path + ": cannot write the PNG file: " + IMG_GetError();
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
