#pragma once
// The named sprites of the game: the built-in shapes ("shape/box", "shape/roundedBox",
// "shape/circle", "shape/capsule", "white") and every PNG under a content folder, named by
// its path without extension ("sprites/ui/coin.png" -> "ui/coin").
#include "engine/render/Sprite.h"

#include <filesystem>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SpriteLibrary {
public:
    /// Pixels of a loaded image per world unit (a 100-pixel image is 1 unit wide).
    static constexpr float kPixelsPerUnit = 100.f;

    /// The process-wide library, holding the built-in shapes from the start.
    static SpriteLibrary& instance();

    /// The sprite of that name, or nullptr.
    SpritePtr find(const std::string& name) const;
    bool contains(const std::string& name) const { return m_sprites.count(name) != 0; }
    /// Adds or replaces a sprite under `sprite->name`.
    void add(SpritePtr sprite);
    /// Makes a sprite of a whole texture; size = pixels ÷ pixelsPerUnit.
    SpritePtr addTexture(const std::string& name, TexturePtr texture, float pixelsPerUnit = kPixelsPerUnit);

    /// The sprite of that name, loading `<content>/sprites/<name>.png` on first use when it is not
    /// in the library yet (this is how content fields find their images). Sprites loaded this way
    /// are forgotten when the content folder changes. nullptr when there is no such sprite or file.
    SpritePtr findOrLoad(const std::string& name);

    /// Loads every .png under `folder` (recursively). Missing folder: nothing happens, returns 0.
    /// A file that cannot be read is skipped with an error naming it, added to `errors` if given.
    int loadFolder(const std::string& folder, std::vector<std::string>* errors = nullptr);

    /// Sorted names (content checks and messages).
    std::vector<std::string> names() const;
    /// Removes everything except the built-in shapes.
    void resetToBuiltins();

    /// The built-in sprite of a shape.
    static SpritePtr shape(SpriteShape s);

private:
    SpriteLibrary();
    void addBuiltins();
    std::unordered_map<std::string, SpritePtr> m_sprites;
    std::vector<std::string> m_fromContent; ///< names loaded by findOrLoad
    std::string m_contentFolder;            ///< the content folder they came from
};

/// Reads a PNG (or any format SDL2_image knows) into a texture. Returns nullptr and sets `error`
/// to a message naming the file and the reason when it cannot.
TexturePtr loadTextureFile(const std::string& path, std::string* error = nullptr);

} // namespace engine
