#pragma once
// PNG screenshots of whatever a backend shows.
#include "engine/render/RenderBackend.h"

#include <string>

namespace engine {

/// Reads the backend's pixels and writes them to `path` as PNG (SDL2_image). Parent folders
/// must exist. Returns false and sets `error` (when given) if the backend cannot read back
/// (null backend) or the file cannot be written.
bool saveScreenshotPng(RenderBackend& backend, const std::string& path, std::string* error = nullptr);

/// Writes RGBA rows (top to bottom) as a PNG file; false with a reason in `error` on failure.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error = nullptr);

} // namespace engine
