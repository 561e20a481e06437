/*
 * Opens SDL2_ttf fonts on demand and turns UTF-8 text into white textures, with a second texture
 * for the outline if one is asked for. render() and measure() both go through Impl::open(), which
 * starts SDL2_ttf on first use and shares one TTF_Font per path, size and outline width. resolve()
 * maps a content name to a path; the empty path it returns for a refused name makes open() give up
 * without logging again.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/core/ContentDir.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace engine {

struct FontLibrary::Impl {
    bool ttfReady = false;
    // Remembers a failed start, so it is tried and logged once and not at each later open().
    // clear() leaves it set.
    bool ttfFailed = false;
    // The outline width is part of the key because TTF_SetFontOutline changes the font object
    // itself, so fill and outline need separate ones. std::less<> allows the lookup by a tuple
    // that only refers to the path.
    std::map<std::tuple<std::string, int, int>, TTF_Font*, std::less<>> fonts; ///< by path, size, outline
    std::set<std::string> reported; ///< files already reported missing
    int renders = 0;

    bool init() {
        if (ttfReady) return true;
        if (ttfFailed) return false;
        // TTF_Init is skipped when SDL2_ttf is already running.
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            log::error("Text: SDL2_ttf could not start ({}); text is not drawn", TTF_GetError());
            ttfFailed = true;
            return false;
        }
        ttfReady = true;
        return true;
    }

    TTF_Font* open(const std::string& path, int px, int outline) {
        if (path.empty() || !init()) return nullptr; // empty: a refused path, reported already
        // Looked up without copying the path: every text image asks for its font once or twice.
        if (auto it = fonts.find(std::tuple<const std::string&, int, int>(path, px, outline)); it != fonts.end())
            return it->second;
        if (const std::string problem = contentFileProblem(path); !problem.empty()) {
            // insert().second is true only the first time a path is added, so a label that keeps
            // retrying logs one line. The file itself is checked again at each call.
            if (reported.insert(path).second)
                log::error("Text: cannot open font '{}' ({}); labels using it draw nothing", path, problem);
            return nullptr;
        }
        TTF_Font* f = TTF_OpenFont(path.c_str(), px);
        if (!f) {
            if (reported.insert(path).second)
                log::error("Text: cannot open font '{}' ({}); labels using it draw nothing", path,
                           TTF_GetError());
            return nullptr; // not cached: a font installed later is picked up
        }
        if (outline > 0) TTF_SetFontOutline(f, outline);
        fonts.emplace(std::make_tuple(path, px, outline), f);
        return f;
    }

    void closeAll() {
        for (auto& [k, f] : fonts)
            TTF_CloseFont(f);
        fonts.clear();
    }
};

FontLibrary::FontLibrary() : m_impl(std::make_unique<Impl>()) {}
// Skipped if SDL2_ttf has already been shut down, since TTF_CloseFont must not run after TTF_Quit.
FontLibrary::~FontLibrary() {
    // Fonts are closed while SDL2_ttf still runs; TTF_Quit is left to process exit.
    if (m_impl->ttfReady && TTF_WasInit()) m_impl->closeAll();
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary lib;
    return lib;
}

void FontLibrary::clear() {
    m_impl->closeAll();
    // With this emptied, a file that is still missing is logged once more.
    m_impl->reported.clear();
}

std::string FontLibrary::resolve(const std::string& font) {
    if (font.empty()) return Text::defaultFontPath();
    // Content names fonts inside the content folder only; any other path opens nothing.
    if (!isInsideContentPath(font)) {
        if (instance().m_impl->reported.insert(font).second)
            log::error("Text: font '{}' is outside the content folder (expected a path inside it, such as "
                       "\"fonts/Title.ttf\"); labels using it draw nothing",
                       font);
        return {};
    }
    return (contentDir() / font).string();
}

namespace {
/// Turns an SDL surface (freed here) into a texture.
TexturePtr toTexture(SDL_Surface* s, const std::string& name) {
    if (!s) return nullptr;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the conversion result is tested, so a failed conversion does not leak the
    // source surface.
    SDL_FreeSurface(s);
    if (!conv) return nullptr;
    const int w = conv->w, h = conv->h;
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_LockSurface(conv);
    // Copied row by row because a surface's pitch can be larger than w * 4, while the texture's
    // pixels are packed without gaps.
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(y) * w * 4,
                    static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch, static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return std::make_shared<const Texture>(w, h, std::move(px), name);
}

SDL_Surface* renderWhite(TTF_Font* f, const std::string& text, int wrapWidth, int align) {
    const SDL_Color white{255, 255, 255, 255};
    // The alignment is stored in the font, which labels share, so it is set before each render
    // instead of relying on what the last one left.
    TTF_SetFontWrappedAlign(f, align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                          : (align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT));
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white,
                                          static_cast<Uint32>(std::max(0, wrapWidth)));
}
} // namespace

bool FontLibrary::render(const std::string& fontPath, const std::string& text, int pixelSize, int wrapWidth,
                         int align, int outlinePx, TextRaster& out) {
    if (text.empty() || pixelSize <= 0) return false;
    TTF_Font* f = m_impl->open(fontPath, pixelSize, 0);
    if (!f) return false;
    // A block that fits needs no wrapping; wrapped images are as wide as the wrap width, which
    // would defeat the label's own alignment.
    if (wrapWidth > 0 && measure(fontPath, text, pixelSize).x <= static_cast<float>(wrapWidth)) wrapWidth = 0;
    // Reset only once the font is open; the earlier false returns leave `out` as the caller passed
    // it.
    out = TextRaster{};
    out.fill = toTexture(renderWhite(f, text, wrapWidth, align), "text:" + text);
    if (!out.fill) {
        log::warn("Text: could not render '{}' ({})", text, TTF_GetError());
        return false;
    }
    // Counts one per successful call, whether or not an outline follows.
    ++m_impl->renders;
    // A missing outline is not a failure: the fill is kept, the call still returns true, and
    // out.outlinePx is set only when there is an outline image.
    if (outlinePx > 0) {
        if (TTF_Font* fo = m_impl->open(fontPath, pixelSize, outlinePx)) {
            out.outline = toTexture(renderWhite(fo, text, wrapWidth, align), "text-outline:" + text);
            if (out.outline) out.outlinePx = outlinePx;
        }
    }
    return true;
}

int FontLibrary::renders() const {
    return m_impl->renders;
}

Vec2 FontLibrary::measure(const std::string& fontPath, const std::string& text, int pixelSize) {
    if (pixelSize <= 0) return {};
    TTF_Font* f = m_impl->open(fontPath, pixelSize, 0);
    if (!f) return {};
    int widest = 0, lines = 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int w = 0, h = 0;
        // Measured line by line because TTF_SizeUTF8 does not break at newlines. An empty line
        // adds height but no width, so "A\n" is as wide as "A" and two line skips high.
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(f))};
}

} // namespace engine
