#pragma once
// What a player notices on a finished screen beyond overlaps (screen_widgets.h): a label whose
// letters leave its button or sit off its centre, text too small to read, a pill or card that
// lets what lies under it show through, and text that does not stand out from what is drawn
// behind it. Each returns one line per fault.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/image.h"

#include "screen_widgets.h"

namespace yoink::test {

// A text seen on screen: its ink (the glyphs' box, in screen pixels), its em height in pixels,
// and the button or panel it sits on, if any.
struct SeenText {
    std::string path;
    const SceneObject* object = nullptr;
    UiRect ink;
    struct Icon {  // drawn beside it on its button: an arrow, a coin
        std::string path;
        UiRect rect;
        bool drawnOver = false;  // over the letters where they meet
    };
    std::vector<Icon> icons;
    UiRect group;  // the ink and those icons, centred together
    float emPixels = 0;
    Color color;
    std::string boxPath;  // the button or panel holding it ("" when on nothing)
    const SceneObject* boxObject = nullptr;
    UiRect box;
    bool centred = false;  // centred on both axes and the only text of its button
};

std::vector<SeenText> seenTexts(World& world, const std::vector<ScreenWidget>& widgets);

// Ink outside its box, or off its centre by more than a tenth of the box (two pixels at least).
std::vector<std::string> placementFaults(const std::vector<SeenText>& texts);
// Texts drawn smaller than `minPixels` em.
std::vector<std::string> sizeFaults(const std::vector<SeenText>& texts, float minPixels);
// A widget that shows through a translucent canvas panel drawn over it (an ad's pill over the
// coin counter); whole-screen dims are meant to.
std::vector<std::string> showThroughFaults(World& world);

// WCAG's ratio of two colours' relative luminances, 1..21.
float contrastRatio(Color a, Color b);
// Texts whose letters contrast less than `minRatio` with what is drawn behind them. `with` is
// the frame, `without` the same frame drawn with every text hidden; an outline or a shadow
// counts as what is behind the letters where it lies.
std::vector<std::string> contrastFaults(const std::vector<SeenText>& texts, const RgbaImage& with,
                                        const RgbaImage& without, float minRatio);
// Hides every text of the world (canvas and world-space) while it lives, for the frame
// without texts.
class HiddenTexts {
public:
    explicit HiddenTexts(World& world);
    ~HiddenTexts();
    HiddenTexts(const HiddenTexts&) = delete;
    HiddenTexts& operator=(const HiddenTexts&) = delete;

private:
    std::vector<Component*> hidden_;
};

}  // namespace yoink::test
