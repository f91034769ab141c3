// The popup backgrounds drawn at run time: a frame stacked from its top, fill and bottom pieces into a
// render texture with the popup's art drawn in, cached by key and kept across a loss of the GPU context;
// each getter also adds the popup's title and texts to a content entity the caller provides.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/Entity.h"
#include "engine/RenderTexture.h"
#include "engine/Texture.h"

namespace engine {
class ImageSprite;
}

namespace plimora {

class PopUpComposer {
  public:
    PopUpComposer() = delete;

    // ---- Building blocks: new frames that belong to the caller (not cached, not kept for restore).
    // A height in layout units; -1 is the frame's default (984 / 900 design pixels).
    [[nodiscard]] static engine::RenderTexturePtr createHeaderPopup(int height = -1);
    [[nodiscard]] static engine::RenderTexturePtr createNoHeaderPopup(int height = -1);
    [[nodiscard]] static engine::RenderTexturePtr cloneHeaderPopUpTexture();
    // A title over its darker shadow (3 design pixels left of it, 6 above); x and y in layout units.
    // The picture as the panel of a popup's entity: centred on the entity and at scale 0, where the popups'
    // opening animations start.
    static engine::ImageSprite& putPanel(engine::Entity& popupEntity, engine::TexturePtr picture);
    [[nodiscard]] static engine::EntityPtr createPopUpTitle(const std::string& text, float x = 0,
                                                            float y = 0);
    // Caches the picture under the key and keeps a copy of its pixels for a restore of the GPU context.
    // A picture it replaces leaves the cache only: a sprite may still show it, so it stays restorable
    // until its last holder lets go, and is freed then. False (nothing cached) while the context is lost,
    // when no copy can be read: the next call of the getter draws the picture again.
    [[nodiscard]] static bool savePopupTexture(const std::string& key, const engine::TexturePtr& texture);

    // ---- Getters: the cached picture (drawn on first use); the texts are added to `content` each call.
    static engine::TexturePtr getRate3StarsTexture(engine::Entity& content);
    static engine::TexturePtr getWorldIsFullTexture(engine::Entity& content);
    static engine::TexturePtr getHalfTimeTexture(engine::Entity& content);
    // Drawn anew when the cached picture has the other height (the flag changed since).
    static engine::TexturePtr getSettingsTexture(engine::Entity& content, bool rated);
    static engine::TexturePtr getExitAdTexture(engine::Entity& content);
    // One picture per level; the creature passed at a level's first call is the one drawn in.
    static engine::TexturePtr getClaimPobboTexture(int level, const engine::TexturePtr& creature,
                                                   engine::Entity& content);
    // One picture for every level; the creature stands in the content.
    static engine::TexturePtr getGetPobboTexture(int level, const engine::TexturePtr& creature,
                                                 engine::Entity& content);
    static engine::TexturePtr getGetStarsTexture(engine::Entity& content, std::int64_t amount,
                                                 const std::string& message);
    static engine::TexturePtr getGetRefillTexture(engine::Entity& content);
    static engine::TexturePtr getClaimRefillTexture(engine::Entity& content);
    // The title comes with noHeader, the lines with noMoreWorlds; the picture is the same either way.
    static engine::TexturePtr getCongratsTexture(engine::Entity& content, bool noMoreWorlds = true,
                                                 bool noHeader = true);
    static engine::TexturePtr getAreYouSureTexture(engine::Entity& content);
    static engine::TexturePtr getNoInternetTexture(engine::Entity& content);
    static engine::TexturePtr getAlreadyPlayedTexture(engine::Entity& content);

    // The cached pictures by key.
    [[nodiscard]] static const std::map<std::string, engine::TexturePtr>& popupMap() { return popupMap_; }
    // An empty cache, as at the start of a run.
    static void reset() { popupMap_.clear(); }

  private:
    static inline std::map<std::string, engine::TexturePtr> popupMap_;
};

}  // namespace plimora
