// The locale table and its placeholder expansion on arbitrary bytes: the input is the table,
// then the text looked up and expanded ("{id}" placeholders), in every language.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "locale/locale_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yoink;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Table and text to expand, split at the first NUL (all of it is the table when none).
    const std::size_t cut = bytes.find('\0');
    const std::string_view table = bytes.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? bytes : bytes.substr(cut + 1);
    LocaleManager m;
    m.init(table);
    for (bool upper : {false, true}) {
        m.getText(text, upper);
        m.fixText(text, upper);
        m.fixText("{" + std::string(text.substr(0, 64)) + "}", upper);
    }
    return 0;
}
