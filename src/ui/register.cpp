/*
 * Makes the screen and widget components known to the component registry, one add call per
 * concrete type. It keeps no state and has no conditions, so the registry passed in ends up with
 * the same set on every call. A component of this folder that is to be registered here needs its
 * header included above and a line in the list.
 */
#include "ui/register.h"

#include "engine/data/component_registry.h"
#include "ui/canvas_matched_camera.h"
#include "ui/click_sound.h"
#include "ui/coin_ui.h"
#include "ui/debug_readouts.h"
#include "ui/exit_panel.h"
#include "ui/fall_screen_ui.h"
#include "ui/first_sight_tips.h"
#include "ui/force_aspect_ratio.h"
#include "ui/in_game_ui.h"
#include "ui/level_progress_ui.h"
#include "ui/localize_text.h"
#include "ui/manager_link.h"
#include "ui/no_scale.h"
#include "ui/player_items_ui.h"
#include "ui/portrait_layout.h"
#include "ui/pulse.h"
#include "ui/screen_anchor.h"
#include "ui/screen_fade.h"
#include "ui/setting_panel.h"
#include "ui/shop_scene.h"
#include "ui/simple_button.h"
#include "ui/start_screen.h"
#include "ui/start_ui.h"
#include "ui/text_shadow.h"
#include "ui/throw_coach.h"
#include "ui/tutorial_arrow.h"
#include "ui/unlock_progress_ui.h"
#include "ui/unlock_screen.h"
#include "ui/win_coins_effect.h"
#include "ui/win_screen_ui.h"

namespace yoink {

void registerScreenComponents(ComponentRegistry& r) {
    r.add<SimpleButton>();
    r.add<MultiButtonsMenu>();
    r.add<DebugInfo>();
    r.add<FpsCounter>();
    r.add<BuildDate>();
    r.add<DeveloperEntry>();
    r.add<SecretDebugButton>();
    r.add<StartUI>();
    r.add<InGameUI>();
    r.add<LevelProgressUI>();
    r.add<CoinUI>();
    r.add<TutorialArrow>();
    r.add<ThrowCoach>();
    r.add<FirstSightTips>();
    r.add<WinScreenUI>();
    r.add<WinCoinsEffect>();
    r.add<FallScreenUI>();
    r.add<StartScreen>();
    r.add<SettingPanel>();
    r.add<ExitPanel>();
    r.add<ScreenAnchor>();
    r.add<NoScaleOrthographic>();
    r.add<NoScalePerspective>();
    r.add<ForceAspectRatio>();
    r.add<CanvasMatchedCamera>();
    // The shared base PortraitSwitch is absent because its turn() is pure virtual, so no object of
    // it can be made.
    r.add<PortraitRect>();
    r.add<PortraitPlacement>();
    r.add<LocalizeText>();
    r.add<Localize>();
    r.add<ManagerLink>();
    r.add<ClickSound>();
    r.add<ScreenFade>();
    r.add<Pulse>();
    r.add<TextShadow>();
    r.add<PlayerItemsUI>();
    r.add<UnlockProgressUI>();
    r.add<UnlockScreen>();
    r.add<SkinsAfterRewardedUI>();
    // Registered apart from its base SimpleButton, since it adds its own fields and operations to
    // the inherited ones.
    r.add<HandSkinsShopButton>();
    r.add<ShopScene>();
}

}  // namespace yoink
