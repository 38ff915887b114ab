// A browser has no headless GL: the page always draws into its canvas.
#include "engine/render/gl/context.h"

namespace yoink::gl {

std::unique_ptr<Context> createHeadlessContext(std::string& error) {
    error = "no headless GL in a browser";
    return nullptr;
}

}  // namespace yoink::gl
