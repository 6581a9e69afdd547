/*
 * Tests the colour arithmetic in layers: the conversion between sRGB and LchColor, then the tones
 * of a TonalPalette, then whole schemes made from a seed. The palette and seed tests measure their
 * results with LchColor::fromColor, so when the round trip fails, look there first. The contrast
 * test doesn't depend on it: the two helper functions work out luminance straight from the sRGB
 * channels.
 */
#include "toolkit/color_scheme.h"
#include "toolkit/lch_color.h"
#include "toolkit/tonal_palette.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance as WCAG defines it: 0 for black and 1 for white, since the three weights add
// up to 1. Green counts most and blue least.
double relativeLuminance(const QColor &color)
{
    // Undoes the sRGB transfer curve, which is a straight line near black and a power curve above;
    // the weights hold for linear light only.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// Gives the same result whichever colour comes first. It runs from 1 for equal colours to 21 for
// black and white, (1 + 0.05) / (0 + 0.05); the added 0.05 also keeps the divisor above zero.
double contrastRatio(const QColor &first, const QColor &second)
{
    const double lighter = std::max(relativeLuminance(first), relativeLuminance(second));
    const double darker = std::min(relativeLuminance(first), relativeLuminance(second));
    return (lighter + 0.05) / (darker + 0.05);
}

} // namespace

class TestColorScheme : public QObject
{
    Q_OBJECT

private slots:
    void lchRoundTripsSrgb_data();
    void lchRoundTripsSrgb();
    void tonesFollowLightness_data();
    void tonesFollowLightness();
    void seedSchemeKeepsTheSeedHue_data();
    void seedSchemeKeepsTheSeedHue();
    void textColoursContrastWithTheirBackgrounds_data();
    void textColoursContrastWithTheirBackgrounds();
};

void TestColorScheme::lchRoundTripsSrgb_data()
{
    QTest::addColumn<QColor>("color");

    QTest::newRow("indigo seed") << QColor(0x3F, 0x51, 0xB5);
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("pure red") << QColor(255, 0, 0);
    QTest::newRow("pure blue") << QColor(0, 0, 255);
    QTest::newRow("mid grey") << QColor(119, 119, 119);
}

void TestColorScheme::lchRoundTripsSrgb()
{
    QFETCH(QColor, color);
    const QColor back = LchColor::fromColor(color).toColor();
    // Allows one step of 255 per channel for rounding on the way back to 8 bits.
    QVERIFY2(std::abs(back.red() - color.red()) <= 1 &&
                 std::abs(back.green() - color.green()) <= 1 &&
                 std::abs(back.blue() - color.blue()) <= 1,
             qPrintable(back.name() + QStringLiteral(" from ") + color.name()));
}

void TestColorScheme::tonesFollowLightness_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");

    QTest::newRow("indigo, vivid") << 293.0 << 60.0;
    // sRGB has no green this strong, so the palette must give up chroma and still hit the
    // lightness asked for.
    QTest::newRow("green, beyond the gamut") << 135.0 << 120.0;
    QTest::newRow("neutral") << 293.0 << 3.0;
    QTest::newRow("error red") << 35.0 << 72.0;
}

void TestColorScheme::tonesFollowLightness()
{
    QFETCH(double, hue);
    QFETCH(double, chroma);
    const TonalPalette palette(hue, chroma);

    // Lies below any lightness, so that black at tone 0 passes the strict comparison.
    double previous = -1;
    for (int tone = 0; tone <= 100; tone += 5) {
        const LchColor measured = LchColor::fromColor(palette.tone(tone));
        QVERIFY2(measured.lightness > previous, qPrintable(QString::number(tone)));
        QVERIFY2(
            std::abs(measured.lightness - tone) < 1.0,
            qPrintable(QStringLiteral("tone %1 measured %2").arg(tone).arg(measured.lightness)));
        previous = measured.lightness;
    }
    // The ends must be exact, not just within the tolerance above, whatever hue and chroma the
    // palette has.
    QCOMPARE(palette.tone(100), QColor(Qt::white));
    QCOMPARE(palette.tone(0), QColor(Qt::black));
}

void TestColorScheme::seedSchemeKeepsTheSeedHue_data()
{
    QTest::addColumn<QColor>("seed");

    QTest::newRow("indigo") << QColor::fromRgba(0xFF3F51B5);
    QTest::newRow("teal") << QColor(0x00, 0x96, 0x88);
    QTest::newRow("orange") << QColor(0xFF, 0x98, 0x00);
}

void TestColorScheme::seedSchemeKeepsTheSeedHue()
{
    QFETCH(QColor, seed);
    const ColorScheme scheme = ColorScheme::fromSeed(seed);
    const double seedHue = LchColor::fromColor(seed).hue;

    for (const QColor &accent : {scheme.primary, scheme.primaryContainer, scheme.secondary}) {
        QVERIFY2(hueDistance(LchColor::fromColor(accent).hue, seedHue) < 8,
                 qPrintable(accent.name()));
    }
    // The tones are fixed at 40 and 90, so a light and a dark seed lead to equally light roles;
    // the seed gives the hue.
    QVERIFY(std::abs(LchColor::fromColor(scheme.primary).lightness - 40) < 1);
    QVERIFY(std::abs(LchColor::fromColor(scheme.primaryContainer).lightness - 90) < 1);
    QVERIFY(LchColor::fromColor(scheme.surface).chroma < 5);
    // The error colour keeps its red hue near 35 instead of following the seed.
    QVERIFY(hueDistance(LchColor::fromColor(scheme.error).hue, 35) < 8);
}

void TestColorScheme::textColoursContrastWithTheirBackgrounds_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");

    // The second seed is a light yellow: white text on it would reach a contrast of only about
    // 1.2. It shows that readable text comes from the chosen tones and not from a dark seed.
    for (const QColor &seed : {QColor::fromRgba(0xFF3F51B5), QColor(0xFF, 0xEB, 0x3B)}) {
        const ColorScheme scheme = ColorScheme::fromSeed(seed);
        const QByteArray name = seed.name().toLatin1();
        QTest::addRow("%s primary", name.constData()) << scheme.onPrimary << scheme.primary;
        QTest::addRow("%s primary container", name.constData())
            << scheme.onPrimaryContainer << scheme.primaryContainer;
        QTest::addRow("%s secondary container", name.constData())
            << scheme.onSecondaryContainer << scheme.secondaryContainer;
        QTest::addRow("%s surface", name.constData()) << scheme.onSurface << scheme.surface;
        QTest::addRow("%s surface variant", name.constData())
            << scheme.onSurfaceVariant << scheme.surfaceVariant;
        QTest::addRow("%s error", name.constData()) << scheme.onError << scheme.error;
        QTest::addRow("%s inverse surface", name.constData())
            << scheme.onInverseSurface << scheme.inverseSurface;
    }
}

void TestColorScheme::textColoursContrastWithTheirBackgrounds()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    // WCAG's level for body text.
    QVERIFY2(contrastRatio(text, background) >= 4.5,
             qPrintable(QString::number(contrastRatio(text, background))));
}

QTEST_MAIN(TestColorScheme)
#include "tst_color_scheme.moc"
