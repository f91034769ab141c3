#include <gtest/gtest.h>

#include "common/CurrencySignMap.h"

namespace plimora {
namespace {

TEST(CurrencySignMapTest, HoldsTheWholeTable) { EXPECT_EQ(CurrencySignMap::size(), 116u); }

TEST(CurrencySignMapTest, SignsByCode) {
    const std::pair<const char*, const char*> cases[] = {
        {"USD", "$"},
        {"usd", "?"},
        {"TRY", ""},
        {"XXX", "?"},
        {"", "?"},
        {"GBP", "\u00A3"},
        {"EUR", "\u20AC"},
        {"JPY", "\u00A5"},
        {"SAR", "\uFDFC"},
        {"CZK", "K\u010D"},
        {"RSD", "\u0414\u0438\u043D."},
        {"MKD", "\u0434\u0435\u043D"},
        {"PLN", "z\u0142"},
        {"BYR", "p."},
        {"PAB", "B/."},
        {"UYU", "$U"},
        {"ZWD", "Z$"},
        {"THB", "\u0E3F"},
    };
    for (const auto& [code, sign] : cases) EXPECT_EQ(CurrencySignMap::getSign(code), sign) << code;
}

}  // namespace
}  // namespace plimora
