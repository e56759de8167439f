/*
 * Measures the contrast between colours, and moves a text colour toward a fallback until it
 * reaches a contrast of at least 3 on its background.
 */
#include "toolkit/ReadableColour.h"

#include <cmath>

namespace toolkit {

namespace {

constexpr double LeastContrast = 3.0; // large or bold text's least, and what a list row needs

double luminance(const QColor &c)
{
    // Each channel is linearised from its gamma-encoded value before the weighted sum.
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor mixed(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

} // namespace

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Example: white on black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &text, const QColor &background, const QColor &fallback)
{
    for (int step = 0; step <= 4; ++step) {
        // Tries shares of 0, 0.25, 0.5, 0.75 and 1 and takes the first mix that can be read, so
        // the unchanged colour is tried first.
        const QColor tried = mixed(text, fallback, step / 4.0);
        if (contrast(tried, background) >= LeastContrast)
            return tried;
    }
    return fallback;
}

} // namespace toolkit
