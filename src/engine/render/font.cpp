/*
 * Turns UTF-8 into code points and code points into coverage bitmaps, with fontconfig choosing
 * font files and FreeType reading them. A glyph request goes through faceOf, which tries the main
 * face, then the remembered answers, then a search of the installed fonts; render then sizes the
 * chosen face and copies its bitmap out. Fallback faces and failed lookups are kept in mutable
 * members, so even const queries can change the Font's state. Line metrics come from the main face
 * alone.
 */
#include "engine/render/font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

#include "engine/core/log.h"

namespace yoink {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length: 0xE4 >> 4 is 14, so three bytes. A
        // stray continuation byte (0x80 to 0xBF) matches no case and gets 0, which marks it
        // malformed.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // Keeps the lead byte's payload bits; each continuation byte then adds six. For E4 B8 AD:
        // 0x4, then 0x138, then 0x4E2D.
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
        // A sequence cut off by the end of the text fails here, before the loop below could read
        // past the view.
        bool ok = len > 0 && i + std::size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + std::size_t(k)]);
            ok = (c >> 6) == 2;
            cp = (cp << 6) | (c & 0x3f);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skip one byte, not the whole claimed length, so decoding picks up again at the next
            // byte: E4 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(len);
    }
    return out;
}

// One open font file with its own FreeType library. The face is released before the library that
// it belongs to, and the null checks let Font::open drop a half-built Face on an early return.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int size = 0;
    std::string path;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    void setSize(int px) {
        // The size is state of the FreeType face, kept between calls; it starts at 0 here, so the
        // first real size gets through.
        if (px == size) return;
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
        size = px;
    }
};

Font::~Font() = default;

std::string Font::findDefaultPath() {
#ifdef __EMSCRIPTEN__
    // The page ships one font, cut down to the characters the game's texts use.
    return std::filesystem::exists("/fonts/yoink.ttf") ? "/fonts/yoink.ttf" : "";
#else
    if (!FcInit()) return {};
    std::string found;
    // Ask for the family by name and for Chinese coverage; accept the match only if it can
    // really draw Chinese (fontconfig always answers with something).
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei:lang=zh-cn"));
    // Both substitutions have to run before the match, since they fill in the configured aliases
    // and the defaults that FcFontMatch compares.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch && FcCharSetHasChar(charset, 0x4E2D) &&
            std::filesystem::exists(reinterpret_cast<char*>(file)))
            found = reinterpret_cast<char*>(file);
        // The file string belongs to the matched pattern, so it has to be copied into found before
        // this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // The answer is all we keep; fontconfig's caches would otherwise live until exit.
    FcFini();
    return found;
#endif
}

std::unique_ptr<Font> Font::open(const std::string& path, std::string& error) {
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library)) {
        error = "FreeType did not start";
        return nullptr;
    }
    if (path.empty() || FT_New_Face(face->library, path.c_str(), 0, &face->face)) {
        error = "cannot open font file '" + path + "'";
        return nullptr;
    }
    face->path = path;
    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<Font> font(new Font);
    font->face_ = std::move(face);
    font->path_ = path;
    return font;
}

// Results are remembered both ways, so a character goes through the fallback search once whether
// or not a font was found. With fallbacks off nothing is recorded, and switching them on later
// still searches.
Font::Face* Font::faceOf(char32_t cp) const {
    if (FT_Get_Char_Index(face_->face, FT_ULong(cp)) != 0) return face_.get();
    if (!fallbacks_ || nowhere_.count(cp)) return nullptr;
    if (auto it = fallbackOf_.find(cp); it != fallbackOf_.end()) return it->second;
    Face* f = openFallbackFor(cp);
    if (f) fallbackOf_[cp] = f;
    else nowhere_.insert(cp);
    return f;
}

Font::Face* Font::openFallbackFor(char32_t cp) const {
    // A font already open often has the neighbours of what it was opened for.
    for (const auto& f : fallbackFaces_)
        if (FT_Get_Char_Index(f->face, FT_ULong(cp)) != 0) return f.get();
#ifdef __EMSCRIPTEN__
    return nullptr;  // no installed fonts to fall back on in a browser
#else
    if (!FcInit()) return nullptr;
    // Sans-serif first, so a fallback looks like the game's face; then whatever covers it.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    // The character joins the request as a required charset, so that coverage counts in the
    // ranking beside the family.
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, FcChar32(cp));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    std::string file;
    // FcFalse leaves the list untrimmed, in order of preference. Its entries need not cover the
    // character, hence the charset check on each; the first that passes ends the loop.
    if (FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
        for (int i = 0; i < set->nfont && file.empty(); ++i) {
            FcChar8* path = nullptr;
            FcCharSet* charset = nullptr;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
                FcCharSetHasChar(charset, FcChar32(cp)) &&
                FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) == FcResultMatch && path[0] &&
                reinterpret_cast<char*>(path) != path_)
                file = reinterpret_cast<char*>(path);
        }
        FcFontSetDestroy(set);
    }
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    if (file.empty()) {
        log::warnf("[RENDER] no installed font draws U+{:04X}", std::uint32_t(cp));
        return nullptr;
    }
    for (const auto& f : fallbackFaces_)
        if (f->path == file) return nullptr;  // fontconfig's charset promised more than the file has
    std::string error;
    std::unique_ptr<Font> opened = Font::open(file, error);
    if (!opened) {
        log::warnf("[RENDER] fallback font: {}", error);
        return nullptr;
    }
    if (FT_Get_Char_Index(opened->face_->face, FT_ULong(cp)) == 0) return nullptr;
    log::infof("[RENDER] characters from U+{:04X} on drawn with {}", std::uint32_t(cp), file);
    // Only the Face is kept; the temporary Font around it goes away. The vector holds unique_ptrs,
    // so the raw pointers in fallbackOf_ stay valid when it grows.
    fallbackFaces_.push_back(std::move(opened->face_));
    return fallbackFaces_.back().get();
#endif
}

std::string Font::faceFileFor(char32_t cp) const {
    const Face* f = faceOf(cp);
    return f ? f->path : std::string();
}

bool Font::hasGlyph(char32_t cp) const { return faceOf(cp) != nullptr; }

bool Font::render(char32_t cp, int px, GlyphBitmap& out) {
    Face* f = faceOf(cp);
    if (!f) f = face_.get();  // its "missing" box
    // A face is shared by all pixel sizes, so its size must be set before each load.
    f->setSize(px);
    // FT_LOAD_RENDER loads and rasterises in one call. The glyph slot is reused by the next load
    // on this face, which is why the pixels are copied into out.
    if (FT_Load_Char(f->face, FT_ULong(cp), FT_LOAD_RENDER)) return false;
    FT_GlyphSlot g = f->face->glyph;
    out.width = int(g->bitmap.width);
    out.height = int(g->bitmap.rows);
    out.bearingX = g->bitmap_left;
    out.bearingY = g->bitmap_top;
    // FreeType gives the advance in 1/64 pixel: 832 means 13 pixels.
    out.advance = float(g->advance.x) / 64.0f;
    out.coverage.resize(std::size_t(out.width * out.height));
    // Rows are copied one by one because the source pitch can exceed the width: at width 5 and
    // pitch 8, row 2 starts at byte 16 in the source and at 10 in out.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[std::size_t(y * out.width + x)] = g->bitmap.buffer[y * g->bitmap.pitch + x];
    return true;
}

// Scales from font units without touching the face's current size: 1600 units in an em of 2000 at
// 30 px give 24 px.
float Font::ascender(int px) const {
    return float(face_->face->ascender) * float(px) / float(face_->face->units_per_EM);
}

float Font::lineHeight(int px) const {
    return float(face_->face->height) * float(px) / float(face_->face->units_per_EM);
}

Font* defaultFont() {
    // The lambda runs once, on the first call. A null result is kept as well, so a failed search
    // is neither repeated nor logged again; callers borrow the pointer.
    static std::unique_ptr<Font> font = [] {
        std::string error;
        std::string path = Font::findDefaultPath();
        std::unique_ptr<Font> f = path.empty() ? nullptr : Font::open(path, error);
        if (path.empty())
            log::error("[RENDER] no CJK font found through fontconfig (install fonts-wqy-microhei); texts stay blank");
        else if (!f) log::errorf("[RENDER] {}; texts stay blank", error);
        return f;
    }();
    return font.get();
}

}  // namespace yoink
