/*
 * Checks that pictures are refused by the size their header states, both when one image is decoded
 * and when a folder is loaded as a pack. The helpers build PNG bytes in memory, either genuine or
 * with an altered size and a matching checksum. Refusals are confirmed through the captured log as
 * well as the result.
 */
#include <gtest/gtest.h>

#include "core/Log.h"
#include "engine/AssetError.h"
#include "engine/AssetPack.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "support/HeadlessWindow.h"
#include "support/TempDir.h"

namespace {

// The picture goes through a file because savePng writes to a path. The bytes are copied out
// before the temporary folder goes out of scope.
std::vector<std::uint8_t> pngOf(int width, int height) {
    support::TempDir dir;
    engine::Image picture(width, height);
    picture.fill({10, 200, 30, 255});
    const auto file = dir.path() / "picture.png";
    picture.savePng(file);
    const std::string bytes = support::readFile(file);
    return {bytes.begin(), bytes.end()};
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when that bit is set, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    // Highest byte first, as PNG stores numbers: 60000 is written as 00 00 EA 60. The vector must
    // already reach to at + 3.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A real PNG whose header (with a valid checksum) claims another size than its pixels have.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    auto bytes = pngOf(2, 2);
    putBigEndian(bytes, 16, width);
    putBigEndian(bytes, 20, height);
    // Has to come after both sizes are written, since the checksum covers them. The chunk type
    // starts at 12, the data runs from 16 to 28, and the checksum follows at 29.
    putBigEndian(bytes, 29, crc32(bytes.data() + 12, 17));  // over the chunk type and its 13 bytes
    return bytes;
}

}  // namespace

TEST(Image, SidesBeyondTheLimitAreRefusedAndTheLimitItselfDecodes) {
    struct Case {
        int width;
        int height;
        int maxSide;
        bool decodes;
    };
    // Both sides count: the third row passes on its width of 10 and fails on its height of 20.
    const Case cases[] = {
        {20, 10, 20, true},
        {20, 10, 19, false},
        {10, 20, 19, false},
        {1, 1, 1, true},
    };
    for (const auto& c : cases) {
        const auto bytes = pngOf(c.width, c.height);
        ASSERT_EQ(engine::Image::pngSize(bytes)->width, static_cast<std::uint32_t>(c.width));
        // A new capture for each row, so the error of an earlier row cannot satisfy a later check.
        core::LogCapture log;
        if (c.decodes) {
            const auto image = engine::Image::decode(bytes, "pic.png", c.maxSide);
            EXPECT_EQ(image.width(), c.width);
            EXPECT_EQ(image.height(), c.height);
        } else {
            EXPECT_THROW((void)engine::Image::decode(bytes, "pic.png", c.maxSide), engine::AssetError);
            EXPECT_TRUE(log.contains("pic.png is " + std::to_string(c.width) + "x" + std::to_string(c.height),
                                     core::LogLevel::Error));
        }
    }
    EXPECT_FALSE(engine::Image::pngSize(std::vector<std::uint8_t>{'n', 'o', 't'}));
}

// A header claiming 60000 x 60000 would have the decoder allocate some 14 GB before failing: the pack
// leaves the file out on its header alone, whatever page (picture, atlas page, font page) it was meant to be.
TEST(Image, PackRefusesAPictureClaimingMoreThanTheLargestTexture) {
    support::HeadlessWindow window(8, 8);
    support::TempDir assets;
    assets.write("ui/huge.png", pngClaiming(60000, 60000));
    assets.write("ui/fine.png", pngOf(3, 3));
    core::LogCapture log;
    const auto pack = engine::AssetPack::load(assets.path(), "ui");
    EXPECT_EQ(pack->texture("huge", false), nullptr);
    // One refused picture does not cost the pack its other files.
    EXPECT_NE(pack->texture("fine", false), nullptr);
    EXPECT_TRUE(
        log.contains("ui/huge.png is 60000x60000, larger than the largest texture", core::LogLevel::Error));
    ASSERT_NE(engine::Renderer::current(), nullptr);
    EXPECT_GT(engine::Renderer::current()->maxTextureSide(), 0);
}
