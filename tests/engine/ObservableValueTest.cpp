#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ObservableValue.h"

namespace engine {
namespace {

TEST(ObservableValue, EmitsNewAndOldOnlyOnRealChange) {
    ObservableString text("a");
    std::vector<std::pair<std::string, std::string>> seen;
    text.changed.connect([&](std::string now, std::string before) { seen.emplace_back(now, before); });
    text = "a";
    text = "b";
    text.set("b");
    text.set("c");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("b"), std::string("a")));
    EXPECT_EQ(seen[1], std::make_pair(std::string("c"), std::string("b")));
    EXPECT_EQ(text.get(), "c");

    ObservableBool flag;
    int flips = 0;
    flag.changed.connect([&](bool, bool) { ++flips; });
    flag = false;
    flag = true;
    EXPECT_EQ(flips, 1);
}

}  // namespace
}  // namespace engine
