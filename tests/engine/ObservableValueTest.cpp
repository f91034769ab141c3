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
    text.changed.connect(
        [&](const std::string& now, const std::string& before) { seen.emplace_back(now, before); });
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

// A text handed to every listener is one object, not a copy per listener; and a listener that sets
// the value again does not change what the later listeners of the first change hear.
TEST(ObservableValue, ListenersShareOneArgumentThatLaterSetsLeaveAlone) {
    ObservableString text("a");
    std::vector<const std::string*> addresses;
    std::vector<std::string> heard;
    text.changed.connect([&](const std::string& now, const std::string&) {
        addresses.push_back(&now);
        if (now == "b") text.set("c");
    });
    text.changed.connect([&](const std::string& now, const std::string& before) {
        addresses.push_back(&now);
        heard.push_back(before + ">" + now);
    });
    text.set("b");
    ASSERT_EQ(addresses.size(), 4u);
    EXPECT_EQ(addresses[0], addresses[1]);
    EXPECT_EQ(heard, (std::vector<std::string>{"a>b", "b>c"}));
    EXPECT_EQ(text.get(), "c");
}

}  // namespace
}  // namespace engine
