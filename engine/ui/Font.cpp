/*
 * Maps a font file into memory and measures and draws its glyphs through stb_truetype. The parsed
 * info points into the mapping, so Impl holds both and they end together. Font-wide measures stay
 * in font units and are multiplied by Scale at the requested pixel size. To draw a glyph, take its
 * box from Metrics, then pass Rasterize a buffer of that size.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace sf {

struct Font::Impl {
    // The whole file mapped read-only: stb_truetype reads it in place, so only the tables and
    // glyphs in use are ever paged in (a CJK font is megabytes; reading one whole was a visible
    // part of the start-up). Font packages replace their files, they do not rewrite them.
    const unsigned char* data = nullptr;
    size_t size = 0;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;

    ~Impl() {
        if (data) ::munmap(const_cast<unsigned char*>(data), size);
    }
};

namespace {
uint32_t g_nextFontId = 1;
FontFile g_shippedFont;
}  // namespace

Font::Font() : _impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, int faceIndex, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // The order matters: fstat needs an open descriptor. A directory can be opened read-only
    // without an error, so S_ISREG turns it away.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        error = path + ": cannot be read";
        return nullptr;
    }
    // mmap refuses a length of zero, so an empty file gets its own message here.
    if (st.st_size == 0) {
        ::close(fd);
        error = path + ": an empty file, not a font";
        return nullptr;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    // The mapping outlives the descriptor, which can be closed at once whether or not mapping
    // worked.
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) {
        error = path + ": cannot be read";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    Impl& f = *font->_impl;
    // Impl takes the mapping before parsing, so the failed return below unmaps it through the
    // destructor.
    f.data = static_cast<const unsigned char*>(mapped);
    f.size = size;
    // Negative when the file has no such face, as with index 1 of a plain .ttf.
    int offset = stbtt_GetFontOffsetForIndex(f.data, faceIndex);
    if (offset < 0 || !stbtt_InitFont(&f.info, f.data, offset)) {
        error = path + ": not a font with face " + std::to_string(faceIndex);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    font->_path = path;
    // Numbering starts at 1 and a failed load uses no number.
    font->_id = g_nextFontId++;
    return font;
}

std::vector<FontFile> Font::DefaultCandidates() {
    std::vector<FontFile> list;
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("STACKFORT_FONT"); env && *env) list.push_back({env, 0});
    if (!g_shippedFont.path.empty()) list.push_back(g_shippedFont);
    list.push_back({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0});
    list.push_back({"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0});
    list.push_back({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0});
    list.push_back({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0});
    return list;
}

void Font::SetShippedFont(FontFile file) { g_shippedFont = std::move(file); }

Font* Font::Default() {
    static std::unique_ptr<Font> font;
    static bool tried = false;
    if (!tried) {
        // Set before the attempts, so a failed search is not repeated: later calls return nullptr
        // at once, and a shipped font set afterwards is not picked up.
        tried = true;
        std::string tried_paths;
        for (const FontFile& c : DefaultCandidates()) {
            std::string error;
            font = Load(c.path, c.faceIndex, error);
            if (font) {
                Log::InfoF("interface font: ", c.path);
                break;
            }
            tried_paths += "\n  " + error;
        }
        if (!font)
            Log::ErrorF("no interface font found, text will not be drawn; install fonts-wqy-microhei. Tried:",
                        tried_paths);
    }
    return font.get();
}

// Pixels per font unit: with 2048 units to the em, 48 px gives about 0.0234, so an advance of 1024
// units becomes 24 px.
float Font::Scale(float px) const { return stbtt_ScaleForMappingEmToPixels(&_impl->info, px); }

bool Font::HasGlyph(uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint)) != 0;
}

float Font::Ascent(float px) const { return static_cast<float>(_impl->ascent) * Scale(px); }
float Font::Descent(float px) const { return static_cast<float>(_impl->descent) * Scale(px); }
float Font::LineGap(float px) const { return static_cast<float>(_impl->lineGap) * Scale(px); }

float Font::Advance(uint32_t codepoint, float px) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&_impl->info, static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * Scale(px);
}

float Font::Kerning(uint32_t left, uint32_t right, float px) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&_impl->info, static_cast<int>(left), static_cast<int>(right))) *
           Scale(px);
}

GlyphMetrics Font::Metrics(uint32_t codepoint, int px) const {
    GlyphMetrics m;
    float s = Scale(static_cast<float>(px));
    int glyph = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
    // The box is in whole pixels, with negative y above the baseline. A character the font lacks
    // has glyph index 0 and gets the missing-character glyph's box.
    stbtt_GetGlyphBitmapBox(&_impl->info, glyph, s, s, &m.x0, &m.y0, &m.x1, &m.y1);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &advance, &bearing);
    m.advance = static_cast<float>(advance) * s;
    return m;
}

void Font::Rasterize(uint32_t codepoint, int px, uint8_t* dst, int width, int height, int stride) const {
    float s = Scale(static_cast<float>(px));
    int glyph = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
    // Uses the same scale and glyph index as Metrics, so the first pixel of `dst` corresponds to
    // the box corner (x0, y0).
    stbtt_MakeGlyphBitmap(&_impl->info, dst, width, height, stride, s, s, glyph);
}

}  // namespace sf
