// The sign shown after a store price, by ISO 4217 currency code.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace plimora {

class CurrencySignMap {
  public:
    CurrencySignMap() = delete;

    // Fills the table; harmless to call again. getSign fills it on first use too.
    static void init();
    // The sign of an exact upper-case code; "?" for a code that is not in the table.
    static std::string getSign(std::string_view code);
    static std::size_t size();
    // Every code with its sign (the asset checks read it to find the characters the price font needs).
    static const std::unordered_map<std::string, std::string>& currenctToSignMap();
};

}  // namespace plimora
