#pragma once
// What the house ads draw: UI objects under one root in the survivor scene. A display canvas
// holds the banner strip and the native panel; each full-screen overlay (video, interstitial,
// policy page, exit dialog) is a canvas of its own on top of everything, made when it opens
// and destroyed when it closes. Layout is in units of 1/1080 of the screen's short side, so
// the same overlay fits portrait phones and landscape windows.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "platform/publisher/ad_texts.h"
#include "platform/publisher/house_ads.h"
#include "platform/publisher/promotions.h"

namespace yoink {
class Canvas;
class Image;
class UiText;
}  // namespace yoink

namespace yoink::platform {

struct PageText {
    std::string title, body;
};

class HouseAdViews {
public:
    // `onClose` is the close button of the overlay on top; `onQuit` the exit dialog's quit.
    // `promotions` and `texts` are read as each ad is built and must outlive the views.
    HouseAdViews(World& world, const Promotions& promotions, const AdTexts& texts, std::function<void()> onClose,
                 std::function<void()> onQuit);
    ~HouseAdViews();

    SceneObject* root() const { return root_.get(); }

    void showBanner(bool on);
    void showNative(bool on, ScreenRect area);
    // Builds the overlay of `kind`; `page` is the text of a Page.
    void openModal(HouseAds::Modal kind, const PageText* page = nullptr);
    void closeModal();
    // Once a frame: scales, count-downs, progress and the native panel's place.
    void refresh(const HouseAds& ads);

private:
    SceneObject& makeCanvas(const char* name, int order);
    void buildCard(SceneObject& parent, const Creative& c);
    void buildVideo(SceneObject& canvas);
    void buildInterstitial(SceneObject& canvas);
    void buildPage(SceneObject& canvas, const PageText& page);
    void showPageRun(int index);
    void buildExit(SceneObject& canvas);
    SceneObject& topBar(SceneObject& canvas, bool timer);

    World& world_;
    const Promotions& promotions_;
    const AdTexts& texts_;
    std::function<void()> onClose_, onQuit_;
    Ref<SceneObject> root_, display_, banner_, native_, modal_;
    Ref<UiText> timerText_, hintText_, pageBody_, pageCount_;
    std::vector<std::string> pages_;  // the open page's body, a run of lines a page
    int pageIndex_ = 0;
    Ref<Image> progressFill_;
    ScreenRect nativeArea_;
    int bannerCount_ = 0, modalCount_ = 0, nativeCount_ = 0;
};

}  // namespace yoink::platform
