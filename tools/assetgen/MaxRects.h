// Rectangle packer for atlas pages (MaxRects, best short side fit); no rotation.
#pragma once

#include <optional>
#include <vector>

namespace assetgen {

struct PackRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class MaxRects {
  public:
    MaxRects(int width, int height);

    // Places a w x h rectangle, or answers nothing when it does not fit any more.
    std::optional<PackRect> insert(int w, int h);
    // Smallest width and height that hold everything placed so far.
    [[nodiscard]] int usedWidth() const { return usedW_; }
    [[nodiscard]] int usedHeight() const { return usedH_; }

  private:
    void split(const PackRect& used);
    void prune();

    int width_, height_;
    int usedW_ = 0, usedH_ = 0;
    std::vector<PackRect> free_;
};

}  // namespace assetgen
