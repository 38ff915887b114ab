/*
 * Turns a JSON object into calls on the engine's tags and layers, gathering the refusals as text.
 * The file variant reads the text and hands it to the text variant, which checks the root, then
 * unknown members, then tags, then layers. One local lambda both logs and stores each problem, so
 * the log and the returned list agree. Entries declared before a bad one stay declared, as nothing
 * is rolled back.
 */
#include "engine/data/tags_and_layers.h"

#include <nlohmann/json.hpp>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/data/data_folder.h"

namespace yoink {

std::vector<std::string> declareTagsAndLayers(std::string_view text, const std::string& fileName) {
    std::vector<std::string> errors;
    auto error = [&](const std::string& where, const std::string& what) {
        errors.push_back(fileName + ": " + where + ": " + what);
        log::error(errors.back());
    };
    // With exceptions turned off, broken text gives a discarded value, which is not an object
    // either, so the check below catches both cases.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        error("file", j.is_discarded() ? "not valid JSON" : "expected an object with \"tags\" and \"layers\"");
        return errors;
    }
    // An unknown member is reported but does not stop the rest, so a misspelt "layer" shows up
    // instead of being ignored.
    for (auto& [key, value] : j.items())
        if (key != "tags" && key != "layers") error(key, "no such member");

    if (auto t = j.find("tags"); t != j.end()) {
        if (!t->is_array()) error("tags", "expected a list of names");
        else
            for (std::size_t i = 0; i < t->size(); ++i) {
                const auto& tag = (*t)[i];
                const std::string where = "tags[" + std::to_string(i) + "]";
                if (!tag.is_string()) error(where, "expected a name, got " + tag.dump());
                else if (!tags::define(tag.get<std::string>())) error(where, "a tag needs a name");
            }
    }
    if (auto l = j.find("layers"); l != j.end()) {
        if (!l->is_object()) error("layers", "expected an object of layer numbers by name");
        else
            for (auto& [name, index] : l->items()) {
                const std::string where = "layers." + name;
                // The JSON type decides, not the value: 4 passes, while 4.0 and "4" are refused.
                if (!index.is_number_integer()) {
                    error(where, "expected a layer number, got " + index.dump());
                    continue;
                }
                const int n = index.get<int>();
                if (n < 0 || n > 31) error(where, "layer " + std::to_string(n) + " is not in 0..31");
                else if (name.empty()) error(where, "a layer needs a name");
                else if (!layers::define(n, name)) {
                    // A refused define has two causes, told apart by looking up the name. If
                    // "Glass" is asked for as 4 but is already 5, the message gives layer 5;
                    // otherwise number 4 is what is taken, and its present name is shown.
                    const int other = layers::byName(name);
                    error(where,
                          other >= 0 && other != n
                              ? "'" + name + "' is layer " + std::to_string(other) + " already"
                              : "layer " + std::to_string(n) + " is '" + std::string(layers::name(n)) + "' already");
                }
            }
    }
    return errors;
}

std::vector<std::string> declareTagsAndLayersFile(const std::filesystem::path& file) {
    std::string text;
    if (!readDataFile(file, text)) {
        // Shows the path as given, while errors inside the text carry just the file name.
        std::string e = file.string() + ": cannot be read";
        log::error(e);
        return {e};
    }
    return declareTagsAndLayers(text, file.filename().string());
}

}  // namespace yoink
