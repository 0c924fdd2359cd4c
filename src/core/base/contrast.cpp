/*
 * Computes WCAG 2 luminance and contrast from sRGB channels and picks text colours that reach
 * kMinimumTextContrast. ReadableText composites each candidate on the background and returns the
 * first that reads, then the better of black or white. DimmedText starts from the dimmed colour
 * and walks towards ReadableText's result until the contrast is enough.
 */
#include "core/base/contrast.h"

#include <algorithm>
#include <cmath>

namespace tq47 {

namespace {

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    // The sRGB transfer curve: channels up to 0.04045 are scaled linearly, brighter ones raised to
    // the power 2.4.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Rounds to the nearest integer and clamps to 0..255.
std::uint8_t Channel(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

bool Reads(Rgb text, Rgb background) { return ContrastRatio(text, background) >= kMinimumTextContrast; }

}  // namespace

double RelativeLuminance(Rgb colour) {
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

double ContrastRatio(Rgb one, Rgb other) {
    const double a = RelativeLuminance(one);
    const double b = RelativeLuminance(other);
    // Example: black and white give (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb Composite(Rgb over, Rgb under) {
    // Example: white with a = 128 over black gives 255 * 128 / 255 = 128 in each channel.
    const double alpha = over.a / 255.0;
    return {Channel(over.r * alpha + under.r * (1 - alpha)), Channel(over.g * alpha + under.g * (1 - alpha)),
            Channel(over.b * alpha + under.b * (1 - alpha)), 255};
}

Rgb Mix(Rgb from, Rgb to, double fraction) {
    const auto mix = [fraction](std::uint8_t a, std::uint8_t b) { return Channel(a + (b - a) * fraction); };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), 255};
}

Rgb ReadableText(Rgb preferred, Rgb background, std::initializer_list<Rgb> fallbacks) {
    // The background counts as opaque whatever its alpha, so compositing onto it is well defined.
    background.a = 255;
    const Rgb first = Composite(preferred, background);
    if (Reads(first, background)) return first;
    for (const Rgb fallback : fallbacks) {
        const Rgb painted = Composite(fallback, background);
        if (Reads(painted, background)) return painted;
    }
    const Rgb black{0, 0, 0, 255};
    const Rgb white{255, 255, 255, 255};
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

Rgb DimmedText(Rgb dimmed, Rgb text, Rgb background) {
    background.a = 255;
    const Rgb start = Composite(dimmed, background);
    const Rgb target = ReadableText(text, background);
    // The first step towards the readable text that reads; the last step is
    // the readable text itself.
    constexpr int kSteps = 64;
    // Step 0 is the dimmed colour itself, so it comes back unchanged when it already reads. The
    // largest fraction tried is 63/64, and target is returned when no step reads.
    for (int step = 0; step < kSteps; ++step) {
        const Rgb mixed = Mix(start, target, static_cast<double>(step) / kSteps);
        if (Reads(mixed, background)) return mixed;
    }
    return target;
}

}  // namespace tq47
