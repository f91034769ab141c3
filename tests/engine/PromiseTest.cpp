/*
 * Checks that copies of a promise share one result, that the first answer stands, and that a
 * continuation may drop copies or add continuations while it runs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Promise.h"

namespace engine {
namespace {

TEST(Promise, FirstResolveSettlesAndEveryContinuationRunsOnceWithIt) {
    Promise<int> promise;
    std::string log;
    promise.then([&log](int v) { log += "a" + std::to_string(v); });
    EXPECT_FALSE(promise.settled());
    Promise<int> copy = promise;  // copies share the result
    EXPECT_TRUE(copy.resolve(3));
    EXPECT_FALSE(promise.resolve(4)) << "a later answer changes nothing";
    promise.then([&log](int v) { log += "b" + std::to_string(v); });
    EXPECT_EQ(log, "a3b3") << "a continuation added after the answer runs at once";
    EXPECT_EQ(promise.value(), std::optional<int>(3));
}

TEST(Promise, AContinuationMayDropTheLastCopyOrAddAnother) {
    auto promise = std::make_optional<Promise<int>>();
    std::string log;
    Promise<int> held = *promise;
    // The callback destroys the optional's copy in the middle of the call, so `held` keeps the
    // result reachable for the inner then(), which runs at once with 7.
    promise->then([&](int) {
        promise.reset();
        held.then([&log](int v) { log += "inner" + std::to_string(v); });
    });
    held.resolve(7);
    EXPECT_EQ(log, "inner7");
}

}  // namespace
}  // namespace engine
