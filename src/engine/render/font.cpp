#include "engine/render/font.h"

#include <fontconfig/fontconfig.h>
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
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
        bool ok = len > 0 && i + std::size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + std::size_t(k)]);
            ok = (c >> 6) == 2;
            cp = (cp << 6) | (c & 0x3f);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(len);
    }
    return out;
}

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int size = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    void setSize(int px) {
        if (px == size) return;
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
        size = px;
    }
};

Font::~Font() = default;

std::string Font::findDefaultPath() {
    if (!FcInit()) return {};
    std::string found;
    // Ask for the family by name and for Chinese coverage; accept the match only if it can
    // really draw Chinese (fontconfig always answers with something).
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei:lang=zh-cn"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
            FcCharSetHasChar(charset, 0x4E2D) && std::filesystem::exists(reinterpret_cast<char*>(file)))
            found = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // The answer is all we keep; fontconfig's caches would otherwise live until exit.
    FcFini();
    return found;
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
    std::unique_ptr<Font> font(new Font);
    font->face_ = std::move(face);
    font->path_ = path;
    return font;
}

bool Font::hasGlyph(char32_t cp) const { return FT_Get_Char_Index(face_->face, FT_ULong(cp)) != 0; }

bool Font::render(char32_t cp, int px, GlyphBitmap& out) {
    face_->setSize(px);
    if (FT_Load_Char(face_->face, FT_ULong(cp), FT_LOAD_RENDER)) return false;
    FT_GlyphSlot g = face_->face->glyph;
    out.width = int(g->bitmap.width);
    out.height = int(g->bitmap.rows);
    out.bearingX = g->bitmap_left;
    out.bearingY = g->bitmap_top;
    out.advance = float(g->advance.x) / 64.0f;
    out.coverage.resize(std::size_t(out.width * out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[std::size_t(y * out.width + x)] = g->bitmap.buffer[y * g->bitmap.pitch + x];
    return true;
}

float Font::ascender(int px) const {
    return float(face_->face->ascender) * float(px) / float(face_->face->units_per_EM);
}

float Font::lineHeight(int px) const {
    return float(face_->face->height) * float(px) / float(face_->face->units_per_EM);
}

Font* defaultFont() {
    static std::unique_ptr<Font> font = [] {
        std::string error;
        std::string path = Font::findDefaultPath();
        std::unique_ptr<Font> f = path.empty() ? nullptr : Font::open(path, error);
        if (path.empty())
            log::error("[RENDER] no CJK font found through fontconfig (install fonts-wqy-microhei); texts stay blank");
        else if (!f)
            log::errorf("[RENDER] {}; texts stay blank", error);
        return f;
    }();
    return font.get();
}

}  // namespace yoink
