// What the currencies need of the top bar: its shown counts and its texts. The top bar implements it
// and registers itself in Resources::topBar while it exists.
#pragma once

namespace plimora {

class CurrencyDisplay {
  public:
    virtual ~CurrencyDisplay() = default;
    virtual void setCoinsDisplay(double coins) = 0;
    virtual void setStarsDisplay(double stars) = 0;
    [[nodiscard]] virtual double coinsShown() const = 0;
    [[nodiscard]] virtual double starsShown() const = 0;
    virtual void updateText() = 0;
};

}  // namespace plimora
