/*
 * Maps names to shared sprites: the built-in shapes, textures registered in code, whole folders of
 * PNGs, and single images fetched from the content folder when first asked for. Both image routes
 * go through loadTextureFile, which checks the file before decoding it, then addTexture, which
 * works out the world size, and add, which stores the sprite under its name. The field hooks let a
 * serialized sprite field be just a name. m_contentFolder and m_fromContent are shared state: they
 * tie images fetched on demand to the folder they came from.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/core/ContentDir.h"
#include "engine/core/Log.h"
#include "engine/render/Shapes.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

template <> const EnumInfo& enumInfo<SpriteShape>() {
    static const EnumInfo info{{{"box", static_cast<int>(SpriteShape::Box)},
                                {"roundedBox", static_cast<int>(SpriteShape::RoundedBox)},
                                {"circle", static_cast<int>(SpriteShape::Circle)},
                                {"capsule", static_cast<int>(SpriteShape::Capsule)}}};
    return info;
}

namespace detail {
std::string spriteAssetName(const void* field) {
    const auto& s = *static_cast<const SpritePtr*>(field);
    return s ? s->name : std::string();
}
void setSpriteByName(void* field, const std::string& name) {
    auto& s = *static_cast<SpritePtr*>(field);
    // An empty name clears the field, mirroring spriteAssetName, which gives an empty string for a
    // null sprite, so a null field survives a round trip.
    if (name.empty()) {
        s.reset();
        return;
    }
    if (SpritePtr found = SpriteLibrary::instance().findOrLoad(name)) s = std::move(found);
}
} // namespace detail

namespace {
const char* shapeName(SpriteShape s) {
    switch (s) {
    case SpriteShape::Box:
        return "shape/box";
    case SpriteShape::RoundedBox:
        return "shape/roundedBox";
    case SpriteShape::Circle:
        return "shape/circle";
    case SpriteShape::Capsule:
        return "shape/capsule";
    }
    return "shape/box";
}

SpritePtr makeShapeSprite(SpriteShape s) {
    auto sp = std::make_shared<Sprite>();
    sp->name = shapeName(s);
    sp->texture = shapeTexture();
    sp->isShape = true;
    sp->shape = s;
    return sp;
}
} // namespace

SpriteLibrary::SpriteLibrary() {
    addBuiltins();
}

SpriteLibrary& SpriteLibrary::instance() {
    static SpriteLibrary lib;
    return lib;
}

SpritePtr SpriteLibrary::shape(SpriteShape s) {
    // Indexed by the enumerator's value, so the order here must match SpriteShape: Circle is 2 and
    // picks the third entry. Built once, so each call for a shape hands out the same sprite
    // object.
    static const SpritePtr shapes[4] = {
        makeShapeSprite(SpriteShape::Box), makeShapeSprite(SpriteShape::RoundedBox),
        makeShapeSprite(SpriteShape::Circle), makeShapeSprite(SpriteShape::Capsule)};
    return shapes[static_cast<int>(s)];
}

void SpriteLibrary::addBuiltins() {
    for (SpriteShape s :
         {SpriteShape::Box, SpriteShape::RoundedBox, SpriteShape::Circle, SpriteShape::Capsule})
        add(shape(s));
    auto white = std::make_shared<Sprite>();
    white->name = "white";
    white->texture = whiteTexture();
    add(white);
}

SpritePtr SpriteLibrary::find(const std::string& name) const {
    auto it = m_sprites.find(name);
    return it == m_sprites.end() ? nullptr : it->second;
}

SpritePtr SpriteLibrary::findOrLoad(const std::string& name) {
    namespace fs = std::filesystem;
    const std::string folder = contentDir().string();
    // A new content folder drops the images fetched from the old one, so their names resolve
    // afresh. Sprites added by loadFolder or addTexture are not in m_fromContent and stay; fields
    // still holding a dropped sprite keep it alive.
    if (folder != m_contentFolder) {
        for (const std::string& n : m_fromContent)
            m_sprites.erase(n);
        m_fromContent.clear();
        m_contentFolder = folder;
    }
    // A registered name wins over a file of the same name, and a fetched image is not read from
    // disk again.
    if (SpritePtr s = find(name)) return s;
    // Only plain relative names inside the sprites folder.
    const fs::path rel(name);
    if (name.empty() || rel.is_absolute() || name.find('\\') != std::string::npos) return nullptr;
    for (const fs::path& part : rel)
        if (part == ".." || part == ".") return nullptr;
    // Appending ".png" rather than replacing an extension keeps dots in names: "ui/coin.v2"
    // becomes sprites/ui/coin.v2.png.
    const fs::path file = contentDir() / "sprites" / (name + ".png");
    std::error_code ec;
    // A missing file is a quiet miss; one that exists but fails to load is logged below. Neither
    // is remembered, so the next call tries again.
    if (!fs::is_regular_file(file, ec)) return nullptr;
    std::string error;
    TexturePtr tex = loadTextureFile(file.string(), &error);
    if (!tex) {
        log::error("{}", error);
        return nullptr;
    }
    m_fromContent.push_back(name);
    return addTexture(name, std::move(tex));
}

void SpriteLibrary::add(SpritePtr sprite) {
    if (!sprite) return;
    // Replaces any sprite of that name. std::move is only a cast here, so the name is still
    // readable as the key.
    m_sprites[sprite->name] = std::move(sprite);
}

SpritePtr SpriteLibrary::addTexture(const std::string& name, TexturePtr texture, float pixelsPerUnit) {
    if (!texture) return nullptr;
    // Written as a negated test so that NaN falls back to the default too, along with zero and
    // negatives.
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = kPixelsPerUnit;
    auto sp = std::make_shared<Sprite>();
    sp->name = name;
    // Must come before the texture is moved away below. A 64-pixel side at 32 pixels per unit
    // gives 2 world units.
    sp->size = {texture->width() / pixelsPerUnit, texture->height() / pixelsPerUnit};
    sp->texture = std::move(texture);
    add(sp);
    return sp;
}

int SpriteLibrary::loadFolder(const std::string& folder, std::vector<std::string>* errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    int loaded = 0;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        // Taking unsigned char matters: std::tolower is undefined for negative values other than
        // EOF.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".png") files.push_back(it->path());
    }
    // Directory order is unspecified; sorting fixes the load order and which file wins a shared
    // name. "coin.PNG" sorts before "coin.png", so the latter replaces it, though both are
    // counted.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        std::string error;
        TexturePtr tex = loadTextureFile(p.string(), &error);
        if (!tex) {
            log::error("{}", error);
            if (errors) errors->push_back(error);
            continue;
        }
        // The name matches what findOrLoad takes: ui/coin.png under the folder becomes "ui/coin",
        // with forward slashes on every platform.
        std::string name = fs::relative(p, folder, ec).replace_extension().generic_string();
        addTexture(name, std::move(tex));
        ++loaded;
    }
    return loaded;
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(m_sprites.size());
    for (const auto& [name, _] : m_sprites)
        out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

void SpriteLibrary::resetToBuiltins() {
    m_sprites.clear();
    // Cleared together with the map; a stale name left here would erase a sprite added later under
    // it when the content folder changes.
    m_fromContent.clear();
    addBuiltins();
}

namespace {
/// The longest side of an image the game decodes: a small PNG can claim a picture of gigabytes.
constexpr uint32_t kMaxImageSide = 8192;

// What is wrong with the PNG's size as its header gives it, before anything is decoded; empty
// when it fits (or the file is no PNG, which the decoder then judges).
std::string pngSizeProblem(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() < 24 || !std::equal(signature, signature + 8, head) || !std::equal(head + 12, head + 16, "IHDR"))
        return {};
    auto be32 = [&](int at) {
        // PNG stores sizes big-endian. The casts come first because a byte of 128 or more shifted
        // left by 24 would not fit a signed int. Bytes 00 00 20 00 give 8192, which passes; 00 00
        // 20 01 give 8193, which is refused.
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w <= kMaxImageSide && h <= kMaxImageSide) return {};
    return "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels (expected at most " +
           std::to_string(kMaxImageSide) + " on a side)";
}
} // namespace

TexturePtr loadTextureFile(const std::string& path, std::string* error) {
    std::string problem = contentFileProblem(path);
    if (problem.empty()) problem = pngSizeProblem(path);
    if (!problem.empty()) {
        if (error) *error = path + ": " + problem;
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = path + ": cannot read the image: " + IMG_GetError();
        return nullptr;
    }
    // RGBA32 means bytes in the order R, G, B, A on any endianness. The result is a new surface,
    // so the decoded one is freed whether or not this succeeds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = path + ": cannot convert the image to RGBA: " + SDL_GetError();
        return nullptr;
    }
    const int w = rgba->w, h = rgba->h;
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width × 4, while the texture gets
    // tightly packed rows: at width 100, row 2 lands at byte 800 but is read from 2 × pitch.
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[static_cast<size_t>(y) * static_cast<size_t>(w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    auto name = std::filesystem::path(path).stem().string();
    return std::make_shared<Texture>(w, h, std::move(px), std::move(name));
}

} // namespace engine
