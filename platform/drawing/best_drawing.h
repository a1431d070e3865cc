// Which of a picture's drawings shows it best at a size; shared by the window's icons and the
// build tool that draws the desktop's icon sizes, so both pick alike.
#pragma once

// The smallest drawing at least `wanted` pixels, so that a size without a drawing of its own is
// sampled down from a finer drawing rather than blown up from a coarser one; the largest drawing
// when none is big enough; nullptr when there are none. `sizeOf` gives a drawing's size.
template <typename Drawings, typename SizeOf>
auto BestDrawing(Drawings& drawings, int wanted, SizeOf sizeOf) -> decltype(&*drawings.begin()) {
    decltype(&*drawings.begin()) best = nullptr;
    for (auto& drawing : drawings) {
        const int size = sizeOf(drawing);
        if (!best) {
            best = &drawing;
        } else if (size >= wanted ? sizeOf(*best) < wanted || size < sizeOf(*best)
                                  : sizeOf(*best) < wanted && size > sizeOf(*best)) {
            best = &drawing;
        }
    }
    return best;
}
