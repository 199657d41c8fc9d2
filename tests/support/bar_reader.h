#pragma once
#include <QImage>
#include <QRect>
#include <algorithm>
#include <vector>

namespace kavon::test {

// Element widths in modules (1 narrow, 3 wide), bars and spaces alternating
// from the first bar, read from the scan line through the middle of `area`
// of `img`, as a barcode reader sees drawn bars.
inline std::vector<int> scan_bars(const QImage& img, const QRect& area)
{
    std::vector<int> runs;
    bool dark = true;
    int run = 0;
    const int y = area.center().y();
    for (int x = area.left(); x <= area.right() && x < img.width(); ++x) {
        const bool d = qGray(img.pixel(x, y)) < 128;
        if (runs.empty() && run == 0 && !d)
            continue;
        if (d == dark) {
            ++run;
        } else {
            runs.push_back(run);
            run = 1;
            dark = d;
        }
    }
    if (dark && run > 0)
        runs.push_back(run);
    while (!runs.empty() && runs.size() % 2 == 0)
        runs.pop_back();   // a trailing light run
    if (runs.empty())
        return {};
    const int narrow = *std::min_element(runs.begin(), runs.end());
    std::vector<int> modules;
    for (int r : runs)
        modules.push_back(r > 2 * narrow ? 3 : 1);
    return modules;
}

} // namespace kavon::test
