/*
 * Composes popup pictures from pieces of the main atlas and lays texts over them. A getter looks
 * for its picture under a key and draws frame and art into a render texture only when none is
 * usable; savePopupTexture then files the result for the next call. Texts and titles are never
 * part of that picture: they are added to `content` as child entities on each call, so a getter
 * should be given a fresh `content`. The atlas must be loaded before a picture is drawn, and the
 * fonts before a text is added, or std::logic_error is thrown.
 */
#include "game/PopUpComposer.h"

#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "additions/FontPlus.h"
#include "additions/Helpers.h"
#include "core/Log.h"
#include "engine/DrawingSurface.h"
#include "engine/ImageSprite.h"
#include "engine/RenderError.h"
#include "engine/Renderer.h"
#include "engine/TextSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using engine::TexturePtr;
using FontPtr = std::shared_ptr<FontPlus>;

// Design pixels to layout units.
// A whole number of layout units, cut toward zero, for texture sizes.
int wholePx(double designPixels) { return static_cast<int>(designPixels * Consts::SIZE_MULTIPLIER); }

// Atlas names of the three pieces that drawFrame stacks, with the size of the finished panel. The
// width is fixed; the height is only used when the caller gives none.
struct Frame {
    const char* top;
    const char* fill;
    const char* bottom;
    int width;  // design pixels
    int defaultHeight;
};

constexpr Frame kHeaderFrame{"popup_bg_top_purple", "popup_bg_fill_purple", "popup_bg_bottom_purple", 901,
                             984};
constexpr Frame kPlainFrame{"popup_bg_top_white", "popup_bg_fill_white", "popup_bg_bottom_white", 816, 900};

// Returns a reference, so callers need no null test; a popup asked for too early fails here with a
// clear message.
TexturePackerAssetPack& atlas() {
    if (!GameContext::atlas)
        throw std::logic_error("Popup pictures need the main atlas, which is not loaded");
    return *GameContext::atlas;
}

TexturePtr art(const std::string& name) { return atlas().getTexture(name); }

// The renderer that owns the art is preferred, so that the composed picture lives beside its
// pieces; the current one is only the fallback.
engine::Renderer& rendererOf(const engine::Texture& texture) {
    engine::Renderer* renderer = texture.renderer() ? texture.renderer() : engine::Renderer::current();
    if (!renderer) throw engine::RenderError("Cannot compose a popup picture without a renderer");
    return *renderer;
}

// Hands the same pointer back once it is known to be set. The name serves the error message alone.
const FontPtr& font(const FontPtr& font, const char* name) {
    if (!font)
        throw std::logic_error(std::string("Popup texts need the font ") + name + ", which is not loaded");
    return font;
}
const FontPtr& headlineFont() { return font(GameContext::fontLuckiestGuyNumbers, "fontLuckiestGuyNumbers"); }
const FontPtr& mainFont() {
    return font(GameContext::fontLuckiestGuyPopupMainDark, "fontLuckiestGuyPopupMainDark");
}
const FontPtr& secondaryFont() {
    return font(GameContext::fontLuckiestGuySecondaryText, "fontLuckiestGuySecondaryText");
}
const FontPtr& amountFont() {
    return font(GameContext::fontLuckiestGuyNumbersBig, "fontLuckiestGuyNumbersBig");
}

// Top piece, as many fill copies as the height needs, then the bottom piece over whatever reaches into it.
engine::RenderTexturePtr drawFrame(const Frame& frame, int height) {
    const TexturePtr top = art(frame.top), fill = art(frame.fill), bottom = art(frame.bottom);
    const int w = wholePx(frame.width);
    // A height passed in is already in layout units, while the frame's own sizes are design pixels
    // and need converting. Any negative height asks for the default.
    const int h = height < 0 ? wholePx(frame.defaultHeight) : height;
    auto picture = rendererOf(*top).createRenderTexture(w, h);
    engine::DrawingSurface& surface = picture->surface();
    surface.drawTexture(*top, 0, 0);
    const int toFill = h - top->height() - bottom->height();
    const int fillHeight = fill->height();
    // Division rounded up, so that no gap is left: 250 units to fill with a piece 100 high give
    // (250 + 99) / 100 = 3 copies, and the 50 units too many end up under the bottom piece. A
    // frame no higher than top and bottom together gets none, and the test of fillHeight prevents
    // a division by zero.
    const int copies = toFill > 0 && fillHeight > 0 ? (toFill + fillHeight - 1) / fillHeight : 0;
    for (int i = 0; i < copies; ++i) {
        surface.drawTexture(*fill, 0, static_cast<float>(top->height() + i * fillHeight));
    }
    surface.drawTexture(*bottom, 0, static_cast<float>(h - bottom->height()));
    return picture;
}

float widthOf(const engine::Texture& t) { return static_cast<float>(t.width()); }
float heightOf(const engine::Texture& t) { return static_cast<float>(t.height()); }

void drawArt(engine::RenderTexture& picture, const engine::Texture& image, float x, float y,
             engine::BlendMode mode = engine::BlendMode::Normal) {
    engine::DrawingSurface& surface = picture.surface();
    // Save and restore keep the blend mode from carrying over to whatever is drawn on this surface
    // next.
    surface.save();
    surface.setBlendMode(mode);
    surface.drawTexture(image, x, y);
    surface.restore();
}

// Centred on the picture, raised by `raise` layout units.
void drawArtCentred(engine::RenderTexture& picture, const std::string& name, float raise) {
    const TexturePtr image = art(name);
    // On a picture of 800 by 900, art of 400 by 300 raised by 100 lands at x = 400 - 200 = 200 and
    // y = 450 - 150 - 100 = 200.
    drawArt(picture, *image, widthOf(picture) / 2 - widthOf(*image) / 2,
            heightOf(picture) / 2 - heightOf(*image) / 2 - raise);
}

// x is the middle, the right edge or the left edge of the text, depending on `align`; y is its
// top. Both are layout units, unlike the design pixels of addTitle. The anchor is worked out from
// the width of the text given here, so a later change of text needs a new anchor.
engine::TextSprite& addText(engine::Entity& content, const FontPtr& font, std::string text, float x, float y,
                            engine::TextAlign align = engine::TextAlign::Center, float scale = 1) {
    auto entity = engine::Entity::create("text");
    auto& sprite = entity->emplace<engine::TextSprite>(font, std::move(text));
    sprite.setAlign(align);
    const float anchorX = align == engine::TextAlign::Center  ? sprite.naturalWidth() / 2
                          : align == engine::TextAlign::Right ? sprite.naturalWidth()
                                                              : 0;
    sprite.setAnchor(anchorX, 0);
    sprite.setScale(scale);
    sprite.setXY(x, y);
    // From here on `content` owns the entity and, through it, the sprite; the returned reference
    // is good only while that child exists.
    content.addChild(std::move(entity));
    return sprite;
}

void addTitle(engine::Entity& content, const std::string& text, double xPx, double yPx) {
    content.addChild(PopUpComposer::createPopUpTitle(text, px(xPx), px(yPx)));
}

void addCentredImage(engine::Entity& content, const char* name, TexturePtr texture, float x, float y) {
    auto entity = engine::Entity::create(name);
    entity->emplace<engine::ImageSprite>(std::move(texture)).centerAnchor().setXY(x, y);
    content.addChild(std::move(entity));
}

// The cached picture of a key, unless it belongs to a renderer that is gone (a former run's).
TexturePtr cachedPicture(const std::string& key) {
    const auto& map = PopUpComposer::popupMap();
    const auto found = map.find(key);
    // The entry is used without a null test because savePopupTexture refuses to store a null
    // picture.
    if (found == map.end() || !found->second->renderer()) return nullptr;
    return found->second;
}

// `build` runs only when no usable picture is found. The key must therefore name everything that
// changes the drawing, since on a hit whatever `build` captured is ignored. If `build` throws,
// nothing is stored and the next call tries again.
template <typename Build>
TexturePtr cached(const std::string& key, Build&& build) {
    if (TexturePtr picture = cachedPicture(key)) return picture;
    TexturePtr picture = std::forward<Build>(build)();
    // A refusal is logged; the picture still serves this call.
    static_cast<void>(PopUpComposer::savePopupTexture(key, picture));
    return picture;
}

// A plain frame of the default height with its art centred and raised, a headline and a message: the
// ad outcomes and the restore screen's questions differ only in these.
struct PlainPopup {
    const char* key;
    const char* art;
    float raise;  // layout units
    const char* headline;
    double headlineY;  // design pixels
    float headlineScale;
    const char* message;
    double messageY;
};

// Only frame and art go into the kept picture. The key does not cover the texts, and need not, as
// they are laid out anew from the recipe each time.
TexturePtr composePlain(const PlainPopup& recipe, engine::Entity& content) {
    TexturePtr picture = cached(recipe.key, [&] {
        auto frame = PopUpComposer::createNoHeaderPopup();
        drawArtCentred(*frame, recipe.art, recipe.raise);
        return frame;
    });
    const float centre = widthOf(*picture) / 2;
    addText(content, headlineFont(), recipe.headline, centre, px(recipe.headlineY), engine::TextAlign::Center,
            recipe.headlineScale);
    addText(content, secondaryFont(), recipe.message, centre, px(recipe.messageY));
    return picture;
}

}  // namespace

// ---- building blocks

engine::RenderTexturePtr PopUpComposer::createHeaderPopup(int height) {
    return drawFrame(kHeaderFrame, height);
}

engine::RenderTexturePtr PopUpComposer::createNoHeaderPopup(int height) {
    return drawFrame(kPlainFrame, height);
}

// Despite the name nothing is copied: a new frame of the default height is drawn, so the caller
// can paint on it without marking another popup's picture.
engine::RenderTexturePtr PopUpComposer::cloneHeaderPopUpTexture() { return createHeaderPopup(); }

engine::ImageSprite& PopUpComposer::putPanel(engine::Entity& popupEntity, engine::TexturePtr picture) {
    auto& panel = popupEntity.emplace<engine::ImageSprite>(std::move(picture));
    panel.centerAnchor();
    // Scale 0 leaves the panel unseen until something scales it up.
    panel.setScale(0);
    return panel;
}

engine::EntityPtr PopUpComposer::createPopUpTitle(const std::string& text, float x, float y) {
    auto title = engine::Entity::create("popup_title");
    const auto addLayer = [&](const char* name, const FontPtr& font, float lx, float ly) {
        auto layer = engine::Entity::create(name);
        layer->emplace<engine::TextSprite>(font, text).setXY(lx, ly);
        title->addChild(std::move(layer));
    };
    // The same text twice: the shadow goes in first, to lie beneath the title, and is shifted 3
    // design pixels left and 6 up from it.
    addLayer("shadow", font(GameContext::newFontLuckiestGuyTitleShadow, "newFontLuckiestGuyTitleShadow"),
             x - px(3), y - px(6));
    addLayer("title", font(GameContext::newFontLuckiestGuyTitle, "newFontLuckiestGuyTitle"), x, y);
    return title;
}

// There are three outcomes: a null picture throws, a picture whose renderer is gone or cannot
// render gives false, and otherwise it is stored and true returned. On false an older entry under
// the key stays in place.
bool PopUpComposer::savePopupTexture(const std::string& key, const TexturePtr& texture) {
    if (!texture) throw std::invalid_argument("No popup picture to keep under \"" + key + "\"");
    engine::Renderer* renderer = texture->renderer();
    if (!renderer || !renderer->canRender()) {
        core::Log::warning("Popup picture \"" + key +
                           "\" not kept: the GPU context is lost; it is drawn again on its next use");
        return false;
    }
    // Saved before it enters the map, so if this throws the former entry is still there.
    renderer->saveTexture(*texture);
    // The entry it replaces is only let go: whoever still shows it keeps it, restorable, until done.
    popupMap_[key] = texture;
    return true;
}

// ---- getters

TexturePtr PopUpComposer::getRate3StarsTexture(engine::Entity& content) {
    TexturePtr picture = cached("rate3stars", [] {
        // createHeaderPopup takes layout units, hence the conversion; this frame is lower than the
        // default of 984 design pixels.
        auto frame = createHeaderPopup(wholePx(850));
        const TexturePtr image = art("popup_feedback");
        drawArt(*frame, *image, widthOf(*frame) / 2 - widthOf(*image) / 2, px(200));
        return frame;
    });
    addTitle(content, "THANKS!", 175, 65);
    addText(content, secondaryFont(),
            "WE APPRECIATE YOUR OPINION.\n\t\tWOULD YOU LIKE TO SEND US\n\t\tFEEDBACK?",
            widthOf(*picture) / 2, px(475));
    return picture;
}

TexturePtr PopUpComposer::getWorldIsFullTexture(engine::Entity& content) {
    TexturePtr picture = cached("worldFull", [] {
        auto frame = cloneHeaderPopUpTexture();
        const TexturePtr image = art("popup_area_full");
        // Multiplying lets the frame show through where the art is white and darkens it elsewhere.
        // The art starts at the left edge and ends 20 design pixels above the bottom.
        drawArt(*frame, *image, 0, heightOf(*frame) - heightOf(*image) - px(20), engine::BlendMode::Multiply);
        return frame;
    });
    addTitle(content, "NO ROOM!", 175, 65);
    addText(content, mainFont(), "THERE ARE TOO\n\t\t\tMANY VEDORO IN THE\n\t\t\tAREA.",
            widthOf(*picture) / 2, px(250));
    addText(content, secondaryFont(), "YOU CAN TRY MERGING SOME", widthOf(*picture) / 2,
            heightOf(*picture) / 2 + px(15));
    return picture;
}

TexturePtr PopUpComposer::getHalfTimeTexture(engine::Entity& content) {
    TexturePtr picture = cached("halftime", [] {
        auto frame = cloneHeaderPopUpTexture();
        const TexturePtr image = art("popup_half_time");
        // The top of the art, not its middle, sits 50 design pixels above the middle of the frame.
        drawArt(*frame, *image, widthOf(*frame) / 2 - widthOf(*image) / 2, heightOf(*frame) / 2 - px(50));
        return frame;
    });
    addTitle(content, "FASTER EGGS!", 144, 65);
    addText(content, mainFont(), "BUY THIS\n\t\tFASTER-EGGS-TIMER!", widthOf(*picture) / 2, px(285));
    addText(content, secondaryFont(), "EGGS ARRIVING TOO SLOWLY?", widthOf(*picture) / 2, px(225));
    return picture;
}

TexturePtr PopUpComposer::getSettingsTexture(engine::Entity& content, bool rated) {
    // Once the game is rated the panel loses one section, which makes it 240 design pixels lower.
    const double wantedPx = rated ? 1040 : 1280;
    const int wanted = wholePx(wantedPx);
    // Both heights share one key, so cached() would return the wrong one after `rated` changes.
    // Comparing the height catches that: a kept picture of 1280 design pixels is drawn again at
    // 1040 and replaced.
    TexturePtr picture = cachedPicture("settings");
    if (!picture || picture->height() != wanted) {
        auto frame = createHeaderPopup(wanted);
        const TexturePtr sound = art("popup_sound");
        drawArt(*frame, *sound, px(40), px(260));
        // The same art serves both rows, 290 design pixels apart, as are the labels at 320 and 610
        // below; move them together.
        drawArt(*frame, *sound, px(40), px(550));
        picture = frame;
        static_cast<void>(savePopupTexture("settings", picture));
    }
    const float separatorX = (widthOf(*picture) - px(20)) / 2;
    // Separators are placed from the bottom edge. Unrated, they lie at 1280 - 460 = 820 and 1280 -
    // 210 = 1070; rated, only the second remains, at 1040 - 210 = 830.
    if (!rated)
        addCentredImage(content, "settings_separator", art("settings_separator"), separatorX,
                        px(wantedPx - 460));
    addTitle(content, "SOUND", 250, 65);
    addText(content, font(GameContext::newFontLuckiestGuyTitleShadow, "newFontLuckiestGuyTitleShadow"),
            "MUSIC", px(80), px(320), engine::TextAlign::Left);
    addText(content, font(GameContext::newFontLuckiestGuyTitleShadow, "newFontLuckiestGuyTitleShadow"), "SFX",
            px(80), px(610), engine::TextAlign::Left);
    addCentredImage(content, "settings_separator", art("settings_separator"), separatorX, px(wantedPx - 210));
    return picture;
}

TexturePtr PopUpComposer::getClaimPobboTexture(int level, const TexturePtr& creature,
                                               engine::Entity& content) {
    // The creature is painted into the picture, so the level is part of the key, as in
    // "claimPobbo7". On a hit `creature` is not looked at, which is why its null test sits inside
    // the builder.
    TexturePtr picture = cached("claimPobbo" + std::to_string(level), [&] {
        if (!creature)
            throw std::invalid_argument("No creature picture for the claim of level " +
                                        std::to_string(level));
        auto frame = createNoHeaderPopup();
        // Subtracting half the creature's size centres it on the point 420, 390 in design pixels,
        // whatever its dimensions.
        drawArt(*frame, *creature, px(420) - widthOf(*creature) / 2, px(390) - heightOf(*creature) / 2);
        return frame;
    });
    // Smaller, as the other long headlines: at full size it meets both sides of the frame.
    addText(content, headlineFont(), "GET YOUR VEDORO!", widthOf(*picture) / 2, px(90),
            engine::TextAlign::Center, 0.75f);
    addText(content, secondaryFont(), "WATCHING THE AD EARNED YOU\n\t\tA VEDORO. CLAIM IT NOW!",
            widthOf(*picture) / 2, px(615));
    return picture;
}

TexturePtr PopUpComposer::getGetPobboTexture(int level, const TexturePtr& creature, engine::Entity& content) {
    static_cast<void>(level);  // one picture serves every level
    // Here the creature is a child entity placed over the picture, so the kept frame stays bare
    // and needs no level in its key.
    TexturePtr picture = cached("standard_bg", [] { return createNoHeaderPopup(); });
    addText(content, headlineFont(), "GET A VEDORO!", widthOf(*picture) / 2, px(100));
    addText(content, secondaryFont(), "WATCH AN AD TO GET THIS VEDORO?", widthOf(*picture) / 2, px(660));
    addCentredImage(content, "creature", creature, px(420), px(430));
    return picture;
}

TexturePtr PopUpComposer::getGetStarsTexture(engine::Entity& content, std::int64_t amount,
                                             const std::string& message) {
    TexturePtr picture = cached("getStars", [] {
        auto frame = createNoHeaderPopup();
        drawArt(*frame, *art("popup_ad_stars"), px(400), px(300));
        return frame;
    });
    std::string amountText = Helpers::formatNumber(static_cast<double>(amount), 1);
    // std::toupper is undefined for negative values, which a plain char can hold, hence the detour
    // through unsigned char.
    for (char& c : amountText) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    engine::TextSprite& amountSprite =
        addText(content, amountFont(), std::move(amountText), px(380), px(420), engine::TextAlign::Right);
    // Replaces the top anchor set by addText with the vertical middle, while the right edge stays
    // at 380. Longer amounts thus grow to the left, and the star art, which starts at 400, keeps
    // its gap of 20 design pixels.
    amountSprite.setAnchor(amountSprite.naturalWidth(), amountSprite.naturalHeight() / 2);
    addText(content, headlineFont(), "GET STARS!", widthOf(*picture) / 2, px(120));
    addText(content, secondaryFont(), message, widthOf(*picture) / 2, px(600));
    return picture;
}

TexturePtr PopUpComposer::getCongratsTexture(engine::Entity& content, bool noMoreWorlds, bool noHeader) {
    TexturePtr picture = cached("congrats", [] { return createNoHeaderPopup(wholePx(650)); });
    // The headline is added when `noHeader` is true, not left out. The two flags are independent;
    // with both false `content` gets nothing.
    if (noHeader) {
        addText(content, headlineFont(), "CONGRATULATIONS!", widthOf(*picture) / 2, px(70),
                engine::TextAlign::Center, 0.7f);
    }
    if (noMoreWorlds) {
        addText(content, secondaryFont(),
                "WE'RE WORKING HARD ON\n\t\t\tMAKING NEW WORLDS.\n\t\t\tCHECK BACK SOON!",
                widthOf(*picture) / 2, px(250));
    }
    return picture;
}

TexturePtr PopUpComposer::getExitAdTexture(engine::Entity& content) {
    // `raise` is in layout units and so converted here, while the 90 and 550 are design pixels
    // that composePlain converts.
    return composePlain({"exitAd", "popup_ad_oops", px(100), "OOPS!", 90, 1,
                         "YOU HAVE TO WATCH THE\n\t\tENTIRE AD TO BE ABLE TO\n\t\tCLAIM YOUR PRIZE...", 550},
                        content);
}

TexturePtr PopUpComposer::getGetRefillTexture(engine::Entity& content) {
    // The headline at 0.75: at full size its long line nearly meets the frame's sides and the art.
    return composePlain({"getRefill", "popup_ad_supers", 0, "CHARGE\n\t\t\tSUPERVEDORO", 90, 0.75f,
                         "WATCH AN AD TO CHARGE YOUR\n\t\t\tSUPERVEDORO?", 600},
                        content);
}

TexturePtr PopUpComposer::getClaimRefillTexture(engine::Entity& content) {
    // Raised by 40 layout units at every scale step.
    return composePlain(
        {"claimRefill", "popup_ad_supers", 40, "CHARGE\n\t\t\tSUPERVEDORO", 70, 0.75f,
         "WATCHING THE AD EARNED YOU\n\t\t\tA FULL CHARGE FOR YOUR\n\t\t\tSUPERVEDORO. CLAIM IT NOW!", 560},
        content);
}

TexturePtr PopUpComposer::getAreYouSureTexture(engine::Entity& content) {
    // The art "popup_error" also serves getNoInternetTexture, raised by 80 instead of 100 design
    // pixels; a common key would show one of them at the wrong height.
    return composePlain({"areYouSure", "popup_error", px(100), "ARE YOU SURE?", 70, 0.7f,
                         "STARTING A NEW GAME WILL\n\t\tDELETE ALL PREVIOUSE PROGRESS.", 540},
                        content);
}

TexturePtr PopUpComposer::getNoInternetTexture(engine::Entity& content) {
    return composePlain({"noInternet", "popup_error", px(80), "ERROR LOADING\n\t\tGAME", 70, 0.7f,
                         "CAN'T CONNECT TO PLIMORA\n\t\tSERVER. CHECK YOUR INTERNET\n\t\tCONNECTION.", 540},
                        content);
}

TexturePtr PopUpComposer::getAlreadyPlayedTexture(engine::Entity& content) {
    // The two-line headline starts higher than in the other plain popups, at 50 design pixels.
    return composePlain(
        {"alreadyPlayed", "popup_already_played", px(80), "HEY,YOU ALREADY\n\t\tPLAYED PLIMORA!", 50, 0.7f,
         "WOULD YOU LIKE TO\n\t\tCONTINUE PLAYING FROM\n\t\tWHERE YOU LEFT OFF?", 580},
        content);
}

}  // namespace plimora
