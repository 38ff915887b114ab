#pragma once
// The one data loader: JSON templates and scenes into detached object trees.
//
// A bad file never crashes and never passes silently: every problem is reported as
// "<file>: object '<path>': field '<name>': <what>" in errors() and the log. A file that is not
// valid JSON is skipped whole; a bad component or field is skipped and the rest loads.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/scene.h"
#include "engine/data/component_registry.h"

namespace yoink {

class World;
class SceneObject;

class DataLoader {
public:
    DataLoader(World& world, const ComponentRegistry& registry);
    ~DataLoader();

    // Every *.json under `dir` becomes a template; references between them resolve after all
    // are read. False when any file had an error.
    bool loadTemplates(const std::filesystem::path& dir);
    // The same in pieces, each false on an error, for a host that gives control back between
    // them (a browser): one reads each file, one orders them, one loads each, the last resolves
    // the references. Run them all, in order; the loader must outlive them.
    std::vector<std::function<bool()>> loadTemplatesSteps(const std::filesystem::path& dir);
    bool loadTemplateFile(const std::filesystem::path& file);
    bool loadTemplateText(std::string_view text, const std::string& fileName);

    // Every *.json under `dir` holds named asset records:
    //   {"assets": [{"name": "Dusk", "type": "Palette", "fields": {...}}, ...]}
    // Records are created first, then filled, so they may refer to each other and to templates.
    bool loadAssets(const std::filesystem::path& dir) {
        const bool declared = declareAssets(dir);  // both rounds run, so every error is reported
        const bool filled = fillAssets();
        return declared && filled;
    }
    bool loadAssetText(std::string_view text, const std::string& fileName);
    // The two rounds apart, for games whose templates and records refer to each other:
    // declare the records, load the templates (their asset fields find the empty records),
    // then fill the records (their template references resolve).
    bool declareAssets(const std::filesystem::path& dir);
    bool fillAssets();

    // Builds the roots of a scene file, detached (no hooks), for World::addScene.
    bool buildScene(const std::filesystem::path& file, std::vector<std::unique_ptr<SceneObject>>& roots);
    bool buildSceneText(std::string_view text, const std::string& fileName,
                        std::vector<std::unique_ptr<SceneObject>>& roots);
    // A builder that reads `file` each time the scene loads. The loader must outlive the world's
    // use of it.
    SceneBuilder sceneBuilder(std::filesystem::path file);

    const std::vector<std::string>& errors() const { return errors_; }
    void clearErrors() { errors_.clear(); }

private:
    struct Pending;
    struct TemplateFolder;
    bool declareAssetJsons(std::vector<std::pair<std::string, std::string>>& files);
    // Logs and keeps each line as an error; true when there are none.
    bool reportAll(const std::vector<std::string>& lines);
    struct DeclaredFile;
    std::vector<DeclaredFile> declared_;
    std::vector<std::unique_ptr<Pending>>* deferred_ = nullptr;  // set while a folder loads
    // Each template's "standHeight" (its own or the one of the template it copies), for the
    // entries that place a copy by its feet.
    std::map<std::string, double, std::less<>> standHeights_;
    World& world_;
    const ComponentRegistry& registry_;
    std::vector<std::string> errors_;
};

}  // namespace yoink
