// The one table of pictures. Sizes are design pixels; a game class that needs a new picture adds its row
// here.
#include <cstdio>
#include <set>
#include <stdexcept>

#include "Pictures.h"

namespace assetgen {

namespace {

// The spelling of each entry goes straight into a picture name, as in
// "achievement_icon_creatureVariaty", so correcting a word here renames the picture. The position
// matters too: it is passed to the recipe as the icon number. Add new entries at the end and raise
// the count in the loop that reads this array.
const char* const kAchievementMethods[] = {"specificCreatureAmount",
                                           "creatureVariaty",
                                           "eggsAmount",
                                           "superPobboEggsAmount",
                                           "getToWorld",
                                           "mergeAmount",
                                           "superPobboActivationAmount",
                                           "coinsAmount",
                                           "starsAmount",
                                           "timePlayed",
                                           "presentsAmount",
                                           "creatureBuyAmount",
                                           "getLevel"};

// Pads to at least two digits: 3 gives "03" and 12 gives "12", while 100 would give three digits.
// Callers pass a zero-based world plus one.
std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Collects the rows in call order, which becomes the order of the finished table. The helpers
// below all end in add, so a new field of Picture needs setting in one place only.
class Builder {
  public:
    std::vector<Picture> rows;

    // The returned reference points into the vector and holds only until the next add, which may
    // move the rows. Use it at once, as the world helpers do to set the index; otherwise world
    // keeps its default of -1.
    Picture& add(std::string name, PackKind pack, double w, double h, Recipe r, Params p = {}) {
        Picture pic;
        pic.name = std::move(name);
        pic.pack = pack;
        pic.w = w;
        pic.h = h;
        pic.recipe = r;
        pic.p = std::move(p);
        rows.push_back(std::move(pic));
        return rows.back();
    }
    Picture& main(std::string name, double w, double h, Recipe r, Params p = {}) {
        return add(std::move(name), PackKind::Main, w, h, r, std::move(p));
    }
    // A button and its "_pressed" state (the kit's buttons look the pressed name up by that rule).
    void button(const std::string& name, double w, double h, Rgb color, const std::string& label,
                int icon = 0) {
        // The braces fill Params in declaration order: a is the pressed state, b the icon, c
        // unused, then colour and label. Both rows share size, colour and label, so swapping one
        // for the other does not shift the layout.
        main(name, w, h, Recipe::Button, {0, icon, 0, color, label});
        main(name + "_pressed", w, h, Recipe::Button, {1, icon, 0, color, label});
    }
    // Adds one row per animation frame, numbered from 0 and padded with zeros to at least the
    // given digits. With a count of 4 and 2 digits, "spinner" gives "spinner00" to "spinner03".
    // With 1 digit, numbers from 10 on simply grow longer.
    void frames(const std::string& stem, int count, int digits, double w, double h, Recipe r,
                const Params& p = {}) {
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            while (static_cast<int>(n.size()) < digits) n.insert(0, 1, '0');
            Params q = p;
            // The frame number and the frame count replace whatever the caller put in b and c, so
            // an animation can be varied only through a, the colour and the text.
            q.b = i;
            q.c = count;
            main(stem + n, w, h, r, q);
        }
    }
};

// Shorthand whose argument order differs from the struct: the text comes before b. P(w,
// pal::purple, {}, 3) sets a to w and b to 3, and c stays 0. A number given as the second argument
// would not reach b.
Params P(int a = 0, Rgb color = pal::purple, std::string text = {}, int b = 0) {
    Params p;
    p.a = a;
    p.b = b;
    p.color = color;
    p.text = std::move(text);
    return p;
}

// Lists the pictures pack by pack and checks the names at the end. The loops add many rows at
// once, so changing a world, a super creature or a level count changes the set of names, not just
// the drawings.
std::vector<Picture> build() {
    Builder t;

    // --- Top bar, bars and HUD -------------------------------------------------------------------
    t.main("Top_bar", 1080, 176, Recipe::Panel, P(2, pal::purple));
    t.main("mid_bar", 1080, 124, Recipe::Panel, P(3, pal::cream));
    const char* guiIcons[] = {"GUI_wiki",  "GUI_achievements", "GUI_spobbo",
                              "GUI_store", "GUI_camera",       "GUI_settings"};
    const Rgb guiColors[] = {pal::blue, pal::gold, pal::pink, pal::green, pal::teal, pal::lightPurple};
    // Names, colours and the variant number go together by position: index 3 is "GUI_store",
    // green, variant 3. Reordering one array alone gives an icon the wrong colour, and reordering
    // both still changes the variant each name gets.
    for (int i = 0; i < 6; ++i) t.main(guiIcons[i], 118, 118, Recipe::RoundIcon, P(i, guiColors[i]));
    t.main("Shop_badge", 58, 58, Recipe::Badge, P(0, pal::red, "!"));
    t.main("coin", 84, 84, Recipe::Coin);
    t.main("star", 88, 88, Recipe::Star, P(0));
    t.main("Level_progress_bg", 470, 112, Recipe::BarFrame, P(0, pal::purple));
    t.main("Egg_progress_bg", 470, 112, Recipe::BarFrame, P(1, pal::purple));
    // The empty bar and its three fills have the same 330 x 38 size, so a fill covers the bar
    // exactly when laid at the same spot. Change them together.
    t.main("Progress_bar_bg", 330, 38, Recipe::Track, P(0, pal::darkPurple));
    t.main("Level_progress_fill", 330, 38, Recipe::Track, P(1, pal::pink));
    t.main("Present_progress_fill", 330, 38, Recipe::Track, P(1, pal::green));
    t.main("Progress_fill_full", 330, 38, Recipe::Track, P(1, pal::gold));
    // Larger than the 330 x 38 bar by 21 px on the left and right and 27 px above and below when
    // centred, which leaves room for the light around it.
    t.main("Progress_fill_full_glow", 372, 92, Recipe::Glow, P(0, pal::gold));
    t.main("arrow_up", 124, 96, Recipe::Arrow, P(0, pal::lightPurple));
    t.main("arrow_down", 124, 96, Recipe::Arrow, P(1, pal::lightPurple));
    // Particle kinds share one number range over the whole table: 3 to 5 here, 0 to 2 for the
    // world particles and 10 to 15 for the bootstrap pack. A new kind needs a number outside
    // these.
    t.main("bubble", 64, 64, Recipe::Particle, P(3));
    t.main("smoke_particle", 128, 128, Recipe::Particle, P(4));
    t.main("egg_break_particle", 40, 40, Recipe::Particle, P(5));

    // --- Super-creature bar and indicators --------------------------------------------------------
    t.main("spobbo_indicators_bar", 1080, 150, Recipe::Panel, P(4, pal::purple));
    // For this recipe a is the super creature's index, from 0 up, so the pictures that belong to
    // no creature take negative numbers: -1, -2 and -3.
    t.main("Spobbo_indicator_bg", 124, 124, Recipe::Indicator, P(-1, pal::lilac));
    t.main("Spobbo_indicator_bg_locked", 124, 124, Recipe::Indicator, P(-2, pal::grey));
    t.main("Spobbo_indicator_active", 124, 124, Recipe::Glow, P(1, pal::gold));
    t.main("Spobbo_indicator_icon_unknown", 124, 124, Recipe::Indicator, P(-3, pal::grey));
    t.main("spobbo_indicator_star_bg", 190, 156, Recipe::Panel, P(5, pal::darkPurple));
    t.main("spobbo_indicator_star_on", 44, 44, Recipe::Star, P(0));
    t.main("spobbo_indicator_star_off", 44, 44, Recipe::Star, P(1));
    // Each super creature gets three pictures per level and one egg: 4 * 3 + 1 = 13 rows, or 65
    // for the five. The theme's name becomes part of the file names, so renaming a theme renames
    // its pictures.
    for (int i = 0; i < kSuperCount; ++i) {
        const std::string n = superTheme(i).name;
        // Levels count from 1 in both the name and b. Level 0 is kept for the silhouette and
        // unknown pictures further down.
        for (int k = 1; k <= kSuperLevels; ++k) {
            t.main("Superpobbo_" + n + "_" + std::to_string(k), 420, 420, Recipe::SuperCreature,
                   P(i, pal::purple, {}, k));
            // Level and state share b: twice the level, plus 1 when on. Level 3 gives 7 for "_on"
            // and 6 for "_off", so the values of different levels do not collide.
            t.main("Spobbo_indicator_" + n + "_" + std::to_string(k) + "_on", 124, 124, Recipe::Indicator,
                   P(i, pal::purple, {}, k * 2 + 1));
            t.main("Spobbo_indicator_" + n + "_" + std::to_string(k) + "_off", 124, 124, Recipe::Indicator,
                   P(i, pal::purple, {}, k * 2));
        }
        t.main("Spobbo_egg_" + n, 120, 144, Recipe::SuperEgg, P(i));
    }
    // Activation cut-scene: frame, overlay (both drawn white, tinted at run time) and the five effects.
    t.frames("Superpobbos_fx_bg", 6, 1, 640, 640, Recipe::ScFrame);
    t.frames("Superpobbos_fx_overlay", 6, 1, 640, 640, Recipe::ScOverlay);
    // The effect number goes into a, which frames leaves alone, while b and c carry the frame. The
    // names run from "Superpobbo01_fx0" to "Superpobbo05_fx5", 30 pictures in total. The zero
    // before the number is fixed text, so it pads correctly only up to 9.
    for (int n = 1; n <= 5; ++n)
        t.frames("Superpobbo0" + std::to_string(n) + "_fx", 6, 1, 640, 640, Recipe::ScEffect, P(n));

    // --- World elements and their effects ---------------------------------------------------------
    t.main("egg_red", 140, 170, Recipe::Egg, P(-1, pal::red));
    // The name counts worlds from 1 but the parameter counts from 0: the first world gives
    // "earth_level01-00egg" with a = 0.
    for (int w = 0; w < kWorldCount; ++w)
        t.main("earth_level" + twoDigits(w + 1) + "-00egg", 140, 170, Recipe::Egg,
               P(w, worldTheme(w).accent));
    t.main("Egg_cloud", 200, 110, Recipe::EggPlace, P(0, pal::white));
    // The four present pictures number their variants as ad * 2 + pressed: 0 and 1 for the plain
    // one, 2 and 3 for the ad one.
    t.main("present", 170, 170, Recipe::Present, P(0, pal::pink));
    t.main("Present_pressed", 170, 170, Recipe::Present, P(1, pal::pink));
    t.main("Present_ad", 170, 170, Recipe::Present, P(2, pal::gold));
    t.main("Present_ad_pressed", 170, 170, Recipe::Present, P(3, pal::gold));
    t.main("Present_cloud", 240, 130, Recipe::EggPlace, P(1, pal::white));
    // Eleven frames with one digit end in "Merge_effect10", so sorting these names as text puts
    // frame 10 before frame 2. Go by the number, not by the name order.
    t.frames("Merge_effect", 11, 1, 420, 420, Recipe::MergeFx);
    t.frames("egg_fx", 8, 1, 320, 320, Recipe::EggFx);
    t.frames("present_fx", 6, 1, 380, 240, Recipe::PresentWings);
    t.frames("present_clicking_fx", 6, 1, 280, 280, Recipe::PresentClickFx);
    t.frames("present_open_fx", 8, 1, 420, 420, Recipe::BurstFx, P(0, pal::pink));
    t.frames("present_Star_fx", 8, 1, 420, 420, Recipe::BurstFx, P(1, pal::gold));
    t.frames("present_coin_fx", 8, 1, 420, 420, Recipe::BurstFx, P(2, pal::gold));
    t.frames("tutorial_click", 2, 1, 168, 168, Recipe::Hand);
    t.frames("tutorial_hold", 4, 1, 168, 168, Recipe::Hand, P(1));
    t.main("level_door_top", 1080, 1000, Recipe::Door, P(0));
    t.main("level_door_bottom", 1080, 1000, Recipe::Door, P(1));

    // --- Popup frames and their art ---------------------------------------------------------------
    t.main("popup_bg_top_purple", 901, 300, Recipe::PopupPiece, P(0, pal::purple));
    t.main("popup_bg_fill_purple", 901, 20, Recipe::PopupPiece, P(1, pal::purple));
    t.main("popup_bg_bottom_purple", 901, 120, Recipe::PopupPiece, P(2, pal::purple));
    t.main("popup_bg_top_white", 816, 120, Recipe::PopupPiece, P(3, pal::cream));
    t.main("popup_bg_fill_white", 816, 20, Recipe::PopupPiece, P(4, pal::cream));
    t.main("popup_bg_bottom_white", 816, 120, Recipe::PopupPiece, P(5, pal::cream));
    t.main("popup_feedback", 420, 260, Recipe::PopupArt, P(0));
    t.main("popup_area_full", 901, 360, Recipe::PopupArt, P(1));
    t.main("popup_half_time", 420, 300, Recipe::PopupArt, P(2));
    t.main("popup_sound", 736, 250, Recipe::Panel, P(6, pal::lilac));
    t.main("popup_ad_oops", 420, 330, Recipe::PopupArt, P(3));
    t.main("popup_ad_stars", 320, 300, Recipe::PopupArt, P(4));
    t.main("popup_ad_supers", 460, 330, Recipe::PopupArt, P(5));
    t.main("popup_error", 380, 330, Recipe::PopupArt, P(6));
    t.main("popup_already_played", 440, 330, Recipe::PopupArt, P(7));
    t.main("popup_rich", 520, 360, Recipe::PopupArt, P(8));
    t.main("exit_popup_bg", 760, 440, Recipe::Panel, P(6, pal::cream));
    // A single picture, so b and c stay 0, while "Level_up_popup_pobbo" uses the same recipe with
    // a count of 4. The drawing therefore has to cope with a frame count of 0.
    t.main("exit_popup", 420, 300, Recipe::PeekCreature);
    t.main("settings_separator", 720, 14, Recipe::Separator, P(0, pal::lightPurple));
    // Continues the icon numbers after the six of the top bar, which take 0 to 5.
    t.main("close_button", 106, 118, Recipe::RoundIcon, P(6, pal::red));
    t.main("Sound_on", 104, 124, Recipe::Check, P(0, pal::green));
    t.main("No_money_popup_bg", 1040, 912, Recipe::Panel, P(1, pal::purple));
    t.main("rate_bg", 816, 868, Recipe::Panel, P(19, pal::cream));
    t.main("rate_star_off", 118, 110, Recipe::Star, P(1));
    t.main("rate_star_on", 118, 110, Recipe::Star, P(0));
    // Each button call adds two rows, here "rate" and "rate_pressed". Listing a pressed name by
    // hand as well would trip the duplicate check at the end.
    t.button("rate", 288, 92, pal::green, "RATE");
    t.button("not_now", 308, 92, pal::grey, "NOT NOW");
    t.button("feedback", 452, 92, pal::blue, "FEEDBACK");
    t.button("settings_rate", 452, 92, pal::gold, "RATE US");
    t.button("Game_end_ok", 288, 110, pal::green, "OK");
    t.button("exit_ad", 288, 110, pal::green, "OK");
    t.button("continue", 330, 110, pal::green, "CONTINUE");
    t.button("new_game", 330, 110, pal::orange, "NEW GAME");
    t.button("try_again", 330, 110, pal::green, "TRY AGAIN");
    t.button("cancel_new_game", 330, 110, pal::grey, "CANCEL");
    t.button("claim", 330, 110, pal::green, "CLAIM");
    t.button("claim_ad", 330, 110, pal::green, "CLAIM");
    // The last argument is the icon number, passed on in b. In this table 1 goes with ads, 2 with
    // stars and 3 with coins; leaving it out means 0.
    t.button("watch_ad", 330, 110, pal::gold, "WATCH", 1);
    t.button("nope", 250, 110, pal::grey, "NOPE");
    t.button("go_to_store", 380, 110, pal::green, "GO TO STORE");
    t.button("upgrade", 420, 120, pal::gold, "CLAIM & UPGRADE");
    t.button("button_upgrade", 286, 92, pal::green, "UPGRADE");
    t.button("button_star_large", 286, 92, pal::gold, "", 2);
    t.button("half_time_coin", 306, 116, pal::gold, "", 3);
    t.button("half_time_stars", 216, 116, pal::blue, "", 2);
    t.button("half_time_later", 238, 116, pal::grey, "LATER");

    // --- Level-up popup ---------------------------------------------------------------------------
    t.main("level_up_popup_bg", 540, 800, Recipe::Panel, P(7, pal::purple));
    t.main("level_up_popup_info", 480, 400, Recipe::Panel, P(8, pal::lilac));
    t.main("level_up_no_spobbo_popup", 480, 170, Recipe::Panel, P(8, pal::lilac));
    t.frames("lock_level_up", 4, 1, 120, 140, Recipe::Lock);
    // It blooms on the reward box's top edge: small enough to leave the reward's text and picture clear.
    t.frames("flower", 4, 1, 120, 120, Recipe::Flower);
    t.frames("Level_up_popup_pobbo", 4, 1, 420, 300, Recipe::PeekCreature);

    // --- Creature store, star packs, faster eggs --------------------------------------------------
    t.main("shop_bg", 1040, 1700, Recipe::Panel, P(9, pal::purple));
    t.main("store_bg_top_purchase", 1040, 704, Recipe::Panel, P(10, pal::purple));
    // Variant and colour are independent, so panel 11 serves here, for the achievement rows and
    // for the super-creature store with other sizes and colours. Changing how variant 11 is drawn
    // affects them all. The table uses panel variants 0 to 19.
    t.main("store_item", 918, 222, Recipe::Panel, P(11, pal::cream));
    t.button("shop_button_stars", 166, 86, pal::blue, "", 2);
    t.button("shop_button_coins", 306, 86, pal::gold, "", 3);
    t.button("store_ad", 286, 82, pal::pink, "FREE", 1);
    // A world index takes the values from 0 up for this recipe, so the pictures outside the worlds
    // use -1 to -4; the last is "Pobbopedia_unknown".
    t.main("Store_icon_generic", 164, 164, Recipe::StoreIcon, P(-1));
    t.main("Store_close_level", 164, 164, Recipe::StoreIcon, P(-2));
    t.main("Store_egg_half", 164, 164, Recipe::StoreIcon, P(-3));
    t.main("Store_scroll", 26, 170, Recipe::ScrollThumb, P(0, pal::lightPurple));
    t.main("Store_separator", 900, 40, Recipe::Separator, P(1, pal::lightPurple));
    t.main("ad_tooltip", 210, 96, Recipe::Tooltip, P(0, pal::white, "FREE!"));
    t.main("store_purchase_bg_small", 250, 380, Recipe::Panel, P(12, pal::cream));
    t.button("store_buy_button", 240, 90, pal::green, "");
    // Here a counts from 1 like the name: pack 1 is "store_stars_pack1" with a = 1, unlike the
    // world pictures, whose parameters start at 0.
    for (int i = 1; i <= 6; ++i)
        t.main("store_stars_pack" + std::to_string(i), 220, 170, Recipe::StarPack, P(i));

    // --- Super-creature store ----------------------------------------------------------------------
    t.main("spobbo_store_item_bg", 918, 400, Recipe::Panel, P(11, pal::lilac));
    t.main("spobbo_store_item_upgrade_bg", 918, 300, Recipe::Panel, P(11, pal::cream));
    // Level 0 in b sets this apart from the real pictures, which use 1 to 4. It is drawn from
    // creature 0, as is "Pobbopedia_unknown_super".
    t.main("spobbo_store_item_silhouette", 260, 260, Recipe::SuperCreature, P(0, pal::purple, {}, 0));
    t.main("spobbo_store_item_star", 52, 52, Recipe::Star, P(0));
    t.main("spobbo_store_item_star_empty", 52, 52, Recipe::Star, P(1));
    // Background and its caption (laid at its top-left): indicator at y 114, countdown 330, button 420.
    // The countdown is written in the white bold font: the panel is dark enough for it.
    t.main("Time_remaining", 620, 520, Recipe::Panel, P(0, pal::purple));
    t.main("Time_remaining_ready", 620, 280, Recipe::TextPicture, P(2, pal::gold, "READY IN"));

    // --- Achievements ------------------------------------------------------------------------------
    t.main("acheivements_bg_bottom", 1040, 420, Recipe::Panel, P(13, pal::purple));
    t.main("achievement_upgrade", 720, 110, Recipe::TextPicture,
           P(0, pal::white, "COMPLETE ALL TO UNLOCK THE NEXT WORLD"));
    t.main("achievement_locked", 960, 280, Recipe::Panel, P(14, pal::grey));
    t.main("achievements_item_bg", 960, 280, Recipe::Panel, P(11, pal::cream));
    t.main("achievements_icon_overlay", 196, 196, Recipe::Panel, P(15, pal::gold));
    t.main("achievements_progress_bg", 520, 50, Recipe::Track, P(0, pal::darkPurple));
    t.main("achievements_progress_fill", 520, 50, Recipe::Track, P(1, pal::green));
    t.main("achievements_separator", 900, 20, Recipe::Separator, P(1, pal::lightPurple));
    t.frames("achievement_anim", 12, 1, 170, 170, Recipe::Trophy, P(0));
    t.frames("achievement_anim_star", 12, 1, 170, 170, Recipe::Trophy, P(1));
    // The 13 must match the length of kAchievementMethods. A smaller number silently leaves out
    // icons, and a larger one reads past the end of the array.
    for (int i = 0; i < 13; ++i)
        t.main(std::string("achievement_icon_") + kAchievementMethods[i], 160, 160, Recipe::AchievementIcon,
               P(i));

    // --- Encyclopedia, toasts, waiting -------------------------------------------------------------
    t.main("pobbopedia_bg", 1040, 1700, Recipe::Panel, P(9, pal::blue));
    t.main("pedia_arrow_left", 110, 130, Recipe::Arrow, P(2, pal::gold));
    t.main("pedia_arrow_right", 110, 130, Recipe::Arrow, P(3, pal::gold));
    // The encyclopedia writes its texts in white on these.
    t.main("pedia_lines_vedoro", 900, 420, Recipe::Panel, P(16, pal::purple));
    t.main("pedia_lines_super", 900, 420, Recipe::Panel, P(16, pal::teal.darker(0.3)));
    // The tab bar with the active tab raised: the tap areas are 358 and 539 design px wide.
    t.main("pedia_tab_vedoro", 900, 141, Recipe::TabBar, P(0, pal::pink));
    t.main("pedia_tab_super", 900, 141, Recipe::TabBar, P(1, pal::teal));
    t.main("Pobbopedia_unknown", 300, 300, Recipe::StoreIcon, P(-4));
    t.main("Pobbopedia_unknown_super", 300, 300, Recipe::SuperCreature, P(0, pal::purple, {}, 0));
    t.main("notifications_bg", 900, 210, Recipe::Panel, P(17, pal::purple));
    t.main("pobbo_unlocked_notify_bg", 900, 260, Recipe::Panel, P(17, pal::blue));
    t.main("notification_pedia", 140, 140, Recipe::RoundIcon, P(0, pal::blue));
    t.main("notification_trophy", 140, 140, Recipe::RoundIcon, P(1, pal::gold));
    // The only animation here with two digits: its frames are "spinner00" to "spinner03", not
    // "spinner0" to "spinner3".
    t.frames("spinner", 4, 2, 160, 160, Recipe::Spinner);

    // --- Links pack --------------------------------------------------------------------------------
    t.add("android", PackKind::Links, 300, 100, Recipe::StoreBadge, P(0));
    t.add("ios", PackKind::Links, 300, 100, Recipe::StoreBadge, P(1));
    // Hung at (410, 244) from a point 127 px above the splash's foot: at most 371 px tall, or it runs off.
    t.add("more_games", PackKind::Links, 840, 360, Recipe::MoreGames, P(0));
    t.add("more_games_store", PackKind::Links, 420, 150, Recipe::MoreGames, P(1));
    t.add("splash_appstores_bg", PackKind::Links, 1080, 300, Recipe::Panel, P(18, pal::darkPurple));

    // --- Splash pack (loose pictures) --------------------------------------------------------------
    t.add("splash_screen", PackKind::Splash, 1080, 1920, Recipe::Splash);
    t.add("change_to_portrait", PackKind::Splash, 800, 800, Recipe::Portrait);
    // The message over the splash when a pack of the start cannot be loaded, and its retry button.
    t.add("load_failed", PackKind::Splash, 960, 200, Recipe::TextPicture,
          P(1, pal::white, "COULD NOT LOAD THE GAME"));
    // A single row with a = 0, the normal state. There is no "load_retry_pressed", so code that
    // shows this button cannot look up a pressed picture by the usual rule.
    t.add("load_retry", PackKind::Splash, 440, 150, Recipe::Button, P(0, pal::green, "TRY AGAIN"));

    // --- Story pack (the "_native_only" series) ----------------------------------------------------
    for (int k = 1; k <= 6; ++k)
        t.add("story_frame0" + std::to_string(k), PackKind::Story, 1000, 1400, Recipe::StoryPage, P(k));
    t.add("story_title", PackKind::Story, 820, 190, Recipe::TextPicture,
          P(1, pal::white, "THE VEDORO STORY"));
    t.add("story_arrow_prev", PackKind::Story, 120, 170, Recipe::Arrow, P(2, pal::gold));
    t.add("story_arrow_next", PackKind::Story, 120, 170, Recipe::Arrow, P(3, pal::gold));
    // The normal and pressed rows are written out by hand because button would put them into Main.
    // Keep size, colour and label equal within a pair; only a differs, 0 for normal and 1 for
    // pressed.
    t.add("skip", PackKind::Story, 260, 110, Recipe::Button, P(0, pal::grey, "SKIP"));
    t.add("skip_pressed", PackKind::Story, 260, 110, Recipe::Button, P(1, pal::grey, "SKIP"));
    t.add("play", PackKind::Story, 260, 110, Recipe::Button, P(0, pal::green, "PLAY"));
    t.add("play_pressed", PackKind::Story, 260, 110, Recipe::Button, P(1, pal::green, "PLAY"));
    // Here 1 is on and 0 is off, the reverse of the star pictures, where 0 is the lit one.
    t.add("dot_on", PackKind::Story, 36, 36, Recipe::Dot, P(1, pal::gold));
    t.add("dot_off", PackKind::Story, 36, 36, Recipe::Dot, P(0, pal::lilac));

    // --- Bootstrap pack (loose pictures, fixed pixel sizes) ----------------------------------------
    t.add("empty_pixel", PackKind::Bootstrap, 1, 1, Recipe::Pixel);
    // Kinds 10 to 15 give "spobbo_particle00" to "spobbo_particle05". The emitter definitions in
    // Particles.cpp name the first and the last of them as textures, so both names must stay.
    for (int i = 0; i < 6; ++i)
        t.add("spobbo_particle0" + std::to_string(i), PackKind::Bootstrap, 64, 64, Recipe::Particle,
              P(10 + i));

    // --- World packs --------------------------------------------------------------------------------
    for (int w = 0; w < kWorldCount; ++w) {
        // Names use the world counted from 1, while w stays zero-based for the theme lookup, the
        // recipe parameter and the world field. World 0 has "01" in its names.
        const std::string ww = twoDigits(w + 1);
        // Every picture of a world has to go through this helper, or set the index itself: with
        // world left at -1 the row would belong to no world. The reference from add is used before
        // another row is added, so it is still valid.
        auto world = [&](std::string name, double pw, double ph, Recipe r, Params p) {
            Picture& pic = t.add(std::move(name), PackKind::World, pw, ph, r, std::move(p));
            pic.world = w;
        };
        world("BG_earth_level" + ww, 1080, 1920, Recipe::WorldBackground, P(w));
        // The corner is in b: 0 top left, 1 top right, 2 bottom left, 3 bottom right. Adding 1
        // moves right and adding 2 moves down.
        world("overlay_top_left_earth_level" + ww, 360, 280, Recipe::WorldOverlay, P(w, pal::purple, {}, 0));
        world("overlay_top_right_earth_level" + ww, 360, 280, Recipe::WorldOverlay, P(w, pal::purple, {}, 1));
        world("overlay_bottom_left_earth_level" + ww, 360, 280, Recipe::WorldOverlay,
              P(w, pal::purple, {}, 2));
        world("overlay_bottom_right_earth_level" + ww, 360, 280, Recipe::WorldOverlay,
              P(w, pal::purple, {}, 3));
        // Six creatures per world, matching the six words and body colours of WorldTheme. Position
        // 2 of world 0 is named "earth_level01-03" followed by words[2], so editing a theme's word
        // renames the creature's two pictures.
        for (int pos = 0; pos < 6; ++pos) {
            const std::string image =
                "earth_level" + ww + "-0" + std::to_string(pos + 1) + worldTheme(w).words[pos];
            // Later positions are larger by 18 px each: 230 for position 0 and 320 for position 5.
            const double size = 230 + 18 * pos;
            world(image, size, size, Recipe::Creature, P(w, pal::purple, {}, pos));
            // Same canvas size, recipe and position as the body, so the two line up when laid over
            // each other. Only the text "eye" tells the recipe which one to draw.
            world(image + "_eye", size, size, Recipe::Creature, P(w, pal::purple, "eye", pos));
            // The "world01" part is fixed text and does not follow w; the number after "level"
            // does. World 2, position 0 gives "Store_world01_level03_01".
            world("Store_world01_level" + ww + "_0" + std::to_string(pos + 1), 164, 164, Recipe::StoreIcon,
                  P(w, pal::purple, {}, pos));
        }
    }
    // Adds a single picture to one world, for names that do not exist in the others. Here the
    // world index and the particle kind happen to be equal, but they are separate arguments and
    // need not match.
    auto worldParticle = [&](const char* name, int w, int kind) {
        Picture& pic = t.add(name, PackKind::World, 60, 60, Recipe::Particle, P(kind));
        pic.world = w;
    };
    worldParticle("Particle_leaf02", 0, 0);
    worldParticle("Particle_snow", 1, 1);
    worldParticle("Particle_star", 2, 2);

    // Names must be unique per pack: a duplicate would silently hide a picture.
    std::set<std::pair<std::string, std::string>> seen;
    // Checks the finished list, so names put together by the loops are covered as well as the
    // literal ones. Rows added after this point would escape it.
    for (const Picture& p : t.rows) {
        // The key is the pack number and the world index, "5/3" for world 3 and "0/-1" for the
        // main pack. The same name may therefore appear in two packs, or in two worlds, without an
        // error.
        const std::string packKey = std::to_string(static_cast<int>(p.pack)) + "/" + std::to_string(p.world);
        // insert reports false when the pair is already present. The exception comes out of the
        // first call of pictureTable, before a caller can get hold of the table.
        if (!seen.insert({packKey, p.name}).second) throw std::logic_error("picture listed twice: " + p.name);
    }
    return t.rows;
}

}  // namespace

// The table is built on the first call and shared by later ones, so references to its rows stay
// valid until the program's static objects are destroyed. If build throws, the static stays
// uninitialised and the next call tries again.
const std::vector<Picture>& pictureTable() {
    static const std::vector<Picture> table = build();
    return table;
}

void drawPicture(cairo_t* cr, const Picture& picture) {
    // The groups are asked in turn and the first that answers true ends the search. A recipe
    // should belong to one group only, since a later group that also knows it is not reached.
    if (drawUiRecipe(cr, picture) || drawCreatureRecipe(cr, picture) || drawEffectRecipe(cr, picture)) return;
    // Reached when all three groups answer false, for example after adding a Recipe value without
    // drawing code. The number in the message is the zero-based position in the enum, so Button
    // shows as 2.
    throw std::runtime_error("unknown picture recipe for \"" + picture.name + "\" (recipe " +
                             std::to_string(static_cast<int>(picture.recipe)) + ")");
}

}  // namespace assetgen
