/*
 * Packs rectangles into one page by tracking the space that is still free. The list starts as the
 * whole page and may hold overlapping rectangles, each a maximal empty area. An insert picks the
 * free rectangle with the least leftover on its tighter side, places the piece at its top-left
 * corner, then calls split and prune before the next search. Placed pieces are not stored; only
 * the free list and the used extent remember them.
 */
#include "MaxRects.h"

#include <algorithm>
#include <climits>

namespace assetgen {

namespace {
bool contains(const PackRect& a, const PackRect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}
}  // namespace

MaxRects::MaxRects(int width, int height) : width_(width), height_(height) {
    free_.push_back({0, 0, width, height});
}

std::optional<PackRect> MaxRects::insert(int w, int h) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
    int bestShort = INT_MAX, bestLong = INT_MAX;
    PackRect best;
    bool found = false;
    for (const PackRect& f : free_) {
        if (f.w < w || f.h < h) continue;
        const int dw = f.w - w, dh = f.h - h;
        const int s = std::min(dw, dh), l = std::max(dw, dh);
        // Prefer snug fits, then positions near the top-left so pages stay compact.
        if (s < bestShort || (s == bestShort && l < bestLong) ||
            (s == bestShort && l == bestLong && (f.y < best.y || (f.y == best.y && f.x < best.x)))) {
            bestShort = s;
            bestLong = l;
            best = {f.x, f.y, w, h};
            found = true;
        }
    }
    if (!found) return std::nullopt;
    split(best);
    prune();
    usedW_ = std::max(usedW_, best.x + best.w);
    usedH_ = std::max(usedH_, best.y + best.h);
    return best;
}

// Cuts the placed piece out of every free rectangle it overlaps, leaving up to four strips that
// keep the full height or width. A 30 x 20 piece at the origin of a 100 x 100 page leaves {30, 0,
// 70, 100} and {0, 20, 100, 80}, which overlap on purpose.
void MaxRects::split(const PackRect& u) {
    std::vector<PackRect> next;
    next.reserve(free_.size() * 2);
    for (const PackRect& f : free_) {
        if (u.x >= f.x + f.w || u.x + u.w <= f.x || u.y >= f.y + f.h || u.y + u.h <= f.y) {
            next.push_back(f);
            continue;
        }
        if (u.x > f.x) next.push_back({f.x, f.y, u.x - f.x, f.h});
        if (u.x + u.w < f.x + f.w) next.push_back({u.x + u.w, f.y, f.x + f.w - (u.x + u.w), f.h});
        if (u.y > f.y) next.push_back({f.x, f.y, f.w, u.y - f.y});
        if (u.y + u.h < f.y + f.h) next.push_back({f.x, u.y + u.h, f.w, f.y + f.h - (u.y + u.h)});
    }
    free_ = std::move(next);
}

void MaxRects::prune() {
    for (size_t i = 0; i < free_.size(); ++i) {
        for (size_t j = i + 1; j < free_.size();) {
            if (contains(free_[i], free_[j])) {
                free_.erase(free_.begin() + static_cast<long>(j));
            } else if (contains(free_[j], free_[i])) {
                free_.erase(free_.begin() + static_cast<long>(i));
                // The next entry has moved into slot i, so i must be visited again. At 0 the
                // unsigned value wraps and the loop's ++i brings it back to 0.
                --i;
                break;
            } else {
                ++j;
            }
        }
    }
}

}  // namespace assetgen
