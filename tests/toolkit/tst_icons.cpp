/*
 * Checks the drawn icons in two ways: the vector path of a shape must fit a 24 by 24 grid, and the
 * pixmaps made from it must have the right coverage, density and colour. The pixel tests render
 * through QIcon into a QImage and either count opaque pixels or sample a single one.
 */
#include "toolkit/icons.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

// Lets a Shape travel through QVariant, which addColumn and QFETCH rely on.
Q_DECLARE_METATYPE(Icons::Shape)

namespace {

// Counts the pixels more than half opaque, so faint antialiased edges are left out.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void everyShapeIsDrawnInsideItsGrid_data();
    void everyShapeIsDrawnInsideItsGrid();
    void iconsRenderAtThePixelDensityAskedFor();
    void disabledAndSelectedModesChangeTheColour();
};

void TestIcons::everyShapeIsDrawnInsideItsGrid_data()
{
    QTest::addColumn<Icons::Shape>("shape");
    // Walks the enum by number, so Star has to stay the first value and Folder the last, with no
    // gaps between; a shape outside that range would go untested.
    for (int value = static_cast<int>(Icons::Shape::Star);
         value <= static_cast<int>(Icons::Shape::Folder); ++value) {
        QTest::addRow("%d", value) << static_cast<Icons::Shape>(value);
    }
}

void TestIcons::everyShapeIsDrawnInsideItsGrid()
{
    QFETCH(Icons::Shape, shape);
    const QPainterPath path = Icons::path(shape);
    QVERIFY(!path.isEmpty());
    const QRectF bounds = path.boundingRect();
    // Allows half a unit of overshoot, so bounds may run from -0.5 to 24.5 on both axes.
    QVERIFY2(QRectF(0, 0, 24, 24).adjusted(-0.5, -0.5, 0.5, 0.5).contains(bounds),
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(bounds.x())
                            .arg(bounds.y())
                            .arg(bounds.width())
                            .arg(bounds.height())));
    // A recognisable glyph covers a fair part of its grid but not all of it.
    const QImage image = Icons::icon(shape, Qt::black).pixmap(QSize(48, 48)).toImage();
    const int covered = opaquePixels(image);
    // Of 2304 pixels, 116 to 1727 may be covered: 2304 / 20 is 115 and 2304 * 3 / 4 is 1728, both
    // excluded.
    QVERIFY2(covered > 48 * 48 / 20 && covered < 48 * 48 * 3 / 4,
             qPrintable(QString::number(covered)));
}

void TestIcons::iconsRenderAtThePixelDensityAskedFor()
{
    const QIcon star = Icons::icon(Icons::Shape::Star, Qt::black);
    const QPixmap single = star.pixmap(QSize(24, 24), 1.0);
    const QPixmap doubled = star.pixmap(QSize(24, 24), 2.0);

    QCOMPARE(doubled.size(), QSize(48, 48));
    QCOMPARE(doubled.devicePixelRatio(), 2.0);
    // Drawn anew at the higher density rather than scaled up: the area covered grows fourfold.
    const double ratio = double(opaquePixels(doubled.toImage())) / opaquePixels(single.toImage());
    // Twice the pixels per side make four times the area; the leeway is for edge pixels that fall
    // on either side of the opacity threshold.
    QVERIFY2(ratio > 3.5 && ratio < 4.5, qPrintable(QString::number(ratio)));
}

void TestIcons::disabledAndSelectedModesChangeTheColour()
{
    const QIcon gear = Icons::icon(Icons::Shape::Gear, QColor(0, 0, 255), QColor(255, 0, 0));
    const auto centreOfTooth = [&gear](QIcon::Mode mode) {
        // The top tooth of the gear lies on the vertical centre line near the top.
        return gear.pixmap(QSize(48, 48), 1.0, mode).toImage().pixelColor(24, 4);
    };

    QCOMPARE(centreOfTooth(QIcon::Normal).rgb(), QColor(0, 0, 255).rgb());
    QCOMPARE(centreOfTooth(QIcon::Selected).rgb(), QColor(255, 0, 0).rgb());
    QVERIFY(centreOfTooth(QIcon::Disabled).alpha() < 128);
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
