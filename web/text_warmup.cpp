// The first frame's letters made ahead: laying out a text makes its glyphs (FreeType, then the
// atlas), and the start screen's texts made all at once were most of the first frame's task.
#include <emscripten.h>

#include <tuple>
#include <vector>

#include "browser_services.h"
#include "engine/core/world.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_text.h"

namespace yoink::web {

namespace {
// Per call: well under a phone's long task, as the start's steps.
constexpr double kBudgetMs = 4;
}  // namespace

std::function<bool(World&)> textWarmUp() {
    struct Pending {
        std::vector<std::tuple<std::string, int, TextAlignment>> texts;
        std::size_t next = 0;
        bool gathered = false;
    };
    return [p = Pending{}](World& world) mutable {
        if (!p.gathered) {
            p.gathered = true;
            // At the size a canvas draws them on this screen (a text inside a scaled box snaps
            // to the same few sizes, or is made when drawn).
            for (UiText* t : world.findObjectsOfType<UiText>())
                if (const Canvas* canvas = Canvas::of(t->object()); canvas && !t->text.empty())
                    p.texts.emplace_back(t->text, GlyphAtlas::snapSize(t->fontSize * canvas->pixelsPerUnit()),
                                         t->alignment);
            return false;
        }
        const double begun = emscripten_get_now();
        while (p.next < p.texts.size() && emscripten_get_now() - begun < kBudgetMs) {
            const auto& [text, px, alignment] = p.texts[p.next++];
            layoutText(text, px, alignment);
        }
        return p.next == p.texts.size();
    };
}

}  // namespace yoink::web
