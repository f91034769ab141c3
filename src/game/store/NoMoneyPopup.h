// The not-enough-stars popup's content: the "OOPS!" texts, a close button and the star-pack row. Every
// store opens it through the top bar when the player is short of stars or coins.
#pragma once

#include <string>

#include "engine/ImageSprite.h"

namespace plimora {

class NoMoneyPopup : public engine::ImageSprite {
  public:
    // Draws the picture only; the texts and buttons come when the popup starts.
    NoMoneyPopup();

    std::string storeString;
    std::string descriptionString;
    std::string purchaseString;

  protected:
    void onStart() override;

  private:
    // Despite its name it draws nothing: it adds the texts over the picture.
    void createBgTexture();
    void addWrapper();
};

}  // namespace plimora
