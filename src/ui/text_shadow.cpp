/*
 * Looks up both WorldTexts afresh on each late frame, so no pointer is kept, and skips the copy
 * when either is missing.
 */
#include "ui/text_shadow.h"

#include "engine/render/text.h"

namespace yoink {

void TextShadow::onLateFrame() {
    SceneObject* parent = object().parent();
    WorldText* source = parent ? parent->getComponent<WorldText>() : nullptr;
    WorldText* own = getComponent<WorldText>();
    if (!source || !own) return;
    if (own->text != source->text) own->text = source->text;
    own->maxWidth = source->maxWidth;
}

}  // namespace yoink
