/*
 * Converts colours between sRGB and lightness, chroma and hue, passing through linear light, XYZ
 * and Lab in both directions. The curve functions come in inverse pairs and the two matrices undo
 * each other, so a change on one side needs its counterpart on the other. The way back can land
 * outside sRGB, so it is retried with less chroma until the channels fit.
 */
#include "toolkit/lch_color.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double whiteX = 0.95047;
constexpr double whiteY = 1.0;
constexpr double whiteZ = 1.08883;
constexpr double epsilon = 6.0 / 29.0;

struct Rgb
{
    double red, green, blue;
};

double toLinear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double fromLinear(double channel)
{
    return channel <= 0.0031308 ? channel * 12.92 : 1.055 * std::pow(channel, 1.0 / 2.4) - 0.055;
}

// Uses the cube root above 6/29 cubed (about 0.008856) and a straight line below; both give 6/29
// there, so the curve has no jump.
double labF(double t)
{
    return t > epsilon * epsilon * epsilon ? std::cbrt(t)
                                           : t / (3 * epsilon * epsilon) + 4.0 / 29.0;
}

double labFInverse(double t)
{
    return t > epsilon ? t * t * t : 3 * epsilon * epsilon * (t - 4.0 / 29.0);
}

// Gamma-encoded sRGB channels of an L*C*h colour; outside the gamut they leave 0..1.
Rgb toRgb(double lightness, double chroma, double hue)
{
    const double radians = hue * std::numbers::pi / 180.0;
    const double fy = (lightness + 16) / 116;
    const double fx = fy + chroma * std::cos(radians) / 500;
    const double fz = fy - chroma * std::sin(radians) / 200;
    const double x = whiteX * labFInverse(fx);
    const double y = whiteY * labFInverse(fy);
    const double z = whiteZ * labFInverse(fz);
    return {fromLinear(3.2404542 * x - 1.5371385 * y - 0.4985314 * z),
            fromLinear(-0.9692660 * x + 1.8760108 * y + 0.0415560 * z),
            fromLinear(0.0556434 * x - 0.2040259 * y + 1.0572252 * z)};
}

bool inGamut(const Rgb &rgb)
{
    // Rounded matrix coefficients can push white or a pure primary slightly past 0..1; without
    // this slack such a colour would lose chroma for nothing.
    constexpr double tolerance = 1e-4;
    const auto fits = [](double channel) {
        return channel >= -tolerance && channel <= 1 + tolerance;
    };
    return fits(rgb.red) && fits(rgb.green) && fits(rgb.blue);
}

} // namespace

LchColor LchColor::fromColor(const QColor &color)
{
    const double red = toLinear(color.redF());
    const double green = toLinear(color.greenF());
    const double blue = toLinear(color.blueF());
    const double x = (0.4124564 * red + 0.3575761 * green + 0.1804375 * blue) / whiteX;
    const double y = (0.2126729 * red + 0.7151522 * green + 0.0721750 * blue) / whiteY;
    const double z = (0.0193339 * red + 0.1191920 * green + 0.9503041 * blue) / whiteZ;
    const double a = 500 * (labF(x) - labF(y));
    const double b = 200 * (labF(y) - labF(z));
    double hue = std::atan2(b, a) * 180.0 / std::numbers::pi;
    // atan2 answers in -180..180, so -90 becomes 270 to keep the hue in 0..360.
    if (hue < 0) {
        hue += 360;
    }
    return {116 * labF(y) - 16, std::hypot(a, b), hue};
}

QColor LchColor::toColor() const
{
    const double clampedLightness = std::clamp(lightness, 0.0, 100.0);
    double fitting = 0;
    double tooMuch = std::max(chroma, 0.0);
    if (inGamut(toRgb(clampedLightness, tooMuch, hue))) {
        fitting = tooMuch;
    } else {
        // Bisection: the gamut boundary along chroma is found to well below one 8-bit step.
        for (int step = 0; step < 24; ++step) {
            // `fitting` starts at grey and moves up to chromas that fit, `tooMuch` stays at one
            // that does not; 24 halvings shrink a gap of 120 to about 0.000007.
            const double middle = (fitting + tooMuch) / 2;
            (inGamut(toRgb(clampedLightness, middle, hue)) ? fitting : tooMuch) = middle;
        }
    }
    const Rgb rgb = toRgb(clampedLightness, fitting, hue);
    const auto to8Bit = [](double channel) {
        return static_cast<int>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
    };
    return QColor(to8Bit(rgb.red), to8Bit(rgb.green), to8Bit(rgb.blue));
}

double hueDistance(double first, double second)
{
    // 350 and 10 differ by 340, which is 20 the other way round.
    const double difference = std::fmod(std::abs(first - second), 360.0);
    return difference > 180 ? 360 - difference : difference;
}
