#pragma once
// The boot scene's one component: starts the crash reporter, reads the distribution channel
// into GlobalDate, fills the loading bar for three seconds, loads build index 1 in the
// background with its activation held back, and hands over on the 100th frame that sees it
// ready. Runs once per process; it ends with its scene.
//
// It comes before the game manager and its locale table, so it reads the table itself to show
// the loading line in the device's language; the log keeps the Chinese original.
#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "locale/locale_manager.h"

namespace yoink {

class Image;
class SceneLoad;
struct TextAsset;
class UiText;

class SceneLoading : public Component {
    YOINK_COMPONENT(SceneLoading)
public:
    Ref<UiText> loadingText;
    Ref<Image> sliderBar;
    AssetRef<TextAsset> localeJson;  // the locale table ("locale")
    int sceneIDToLoad = 1;           // carried; the load is always build index 1
    std::shared_ptr<SceneLoad> async_AsyncMessage;
    unsigned realProgress = 0;
    unsigned realProgressPlus = 0;

    // Seconds the bar takes to fill, after the first half second of real time.
    static constexpr float kFillSeconds = 3.0f;
    static constexpr float kFirstWait = 0.5f;

    void fields(FieldList& f) override;
    Sequence LoadYourAsyncScene();
    // 0 with no load or one still building, 100 once it is ready.
    unsigned LoadSceneAsyncMessage() const;
    void OpenScene();

protected:
    void onBegin() override;
    void onFrame() override;

private:
    // The line for `percent`: shown in the device's language, logged as the original.
    void setProgress(int percent);

    LocaleManager locale_;
    std::string loadingText_;  // the original of what the text shows (also without a text element)
    int loggedTenth_ = -1;
};

}  // namespace yoink
