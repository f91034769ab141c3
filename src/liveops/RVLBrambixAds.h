// The calls of the native extension's cross-promotion ads module; its notifications arrive on RaveloNE.
#pragma once

#include <memory>
#include <string>

namespace plimora {

class RVLBrambixAds {
  public:
    static constexpr const char* ON_LOADED = "RVLBrambixAdsOnLoaded";
    static constexpr const char* ON_AD_READY = "RVLBrambixAdsOnReady";
    static constexpr const char* ON_AD_SHOWN = "RVLBrambixAdsOnShown";
    static constexpr const char* ON_AD_CLICKED = "RVLBrambixAdsOnClicked";
    static constexpr const char* ON_AD_CLOSED = "RVLBrambixAdsOnClosed";

    // The one instance; its making starts the module ("RVLBrambixAdsInit" with the debug flag off),
    // which then loads an ad by itself.
    static RVLBrambixAds& getInstance();
    static void reset();

    RVLBrambixAds(const RVLBrambixAds&) = delete;
    RVLBrambixAds& operator=(const RVLBrambixAds&) = delete;

    void requestAd();
    void displayAd(const std::string& placement = "");

  private:
    RVLBrambixAds() = default;
    void init(bool isDebug = false);
};

}  // namespace plimora
