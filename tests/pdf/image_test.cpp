/*
 * Renders small PDFs that contain images and checks them from the outside. bands paints a test
 * picture, square places its file in a 40-point box and render lays that out on a single page and
 * returns the bytes. PdfProbe then either lists the embedded images with their pixel sizes or
 * draws the page at 72 dots per inch, where one pixel is one point. Pictures are written into a
 * temporary folder that lasts for the whole run.
 */
#include "pedigree/pdf/document.h"
#include "pedigree/pdf/flex.h"
#include "pedigree/pdf/image.h"
#include "pedigree/pdf/pdf_error.h"
#include "pedigree/pdf/sized.h"

#include "pdf_probe.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace pdf;

namespace {

// A 40-point square at 300 dots per inch.
constexpr int printPixels = 167;

QByteArray render(const ElementPtr &content)
{
    Document document;
    // A landscape Letter page with margins of 32 points. Content starts at (32, 32), so a lone
    // square covers 32 to 72 in both directions, and the sampled pixels below depend on that.
    document.addPage({{792, 612}, {32, 32, 32, 32}}, content);
    return document.toBytes();
}

ElementPtr square(const QString &path)
{
    return sized({40, 40}, image(path));
}

// Three upright bands, red, green and blue, so a crop shows which part of the image was kept.
QImage bands(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int third = size.width() / 3;
    painter.fillRect(0, 0, third, size.height(), Qt::red);
    // The middle band takes what the division leaves over: at a width of 64 the bands are 21, 22
    // and 21 pixels wide.
    painter.fillRect(third, 0, size.width() - 2 * third, size.height(), Qt::green);
    painter.fillRect(size.width() - third, 0, third, size.height(), Qt::blue);
    return picture;
}

} // namespace

class PdfImageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void embedsEveryPhotoFormat_data();
    void embedsEveryPhotoFormat();
    void largePhotoIsEmbeddedAtPrintResolution_data();
    void largePhotoIsEmbeddedAtPrintResolution();
    void coverKeepsTheCentreAndFillsTheBox();
    void sidewaysCameraPhotoIsTurnedUpright();
    void imageDrawnInSeveralPlacesIsEmbeddedOnce();
    void unreadableImageFailsNamingTheFile_data();
    void unreadableImageFailsNamingTheFile();

private:
    QTemporaryDir _folder;
};

void PdfImageTest::initTestCase()
{
    QVERIFY(_folder.isValid());
}

void PdfImageTest::embedsEveryPhotoFormat_data()
{
    QTest::addColumn<QByteArray>("format");
    for (const char *format : {"jpeg", "png", "bmp", "gif", "webp", "tiff"}) {
        QTest::newRow(format) << QByteArray(format);
    }
}

void PdfImageTest::embedsEveryPhotoFormat()
{
    QFETCH(QByteArray, format);
    QString path = _folder.filePath(QStringLiteral("photo.") + QString::fromLatin1(format));
    if (format == "gif") {
        // Qt reads GIF but cannot write it: a small committed file stands in.
        path = QStringLiteral(KESTROVA_PDF_FIXTURES "/bands.gif");
    } else if (!QImageWriter::supportedImageFormats().contains(format)) {
        // Skips this format only. A missing plugin says nothing about the PDF code, so it is not
        // counted as a failure.
        QSKIP("Qt has no writer for this format here; scripts/setup.sh installs the plugins");
    } else {
        QVERIFY(bands({64, 48}).save(path, format.constData()));
    }

    const PdfProbe probe = PdfProbe::inspect(render(square(path)));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.images().size(), 1);
    // Smaller than the print size: cropped to a square, never enlarged.
    QCOMPARE(probe.images().first().width, 48);
    QCOMPARE(probe.images().first().height, 48);
}

void PdfImageTest::largePhotoIsEmbeddedAtPrintResolution_data()
{
    QTest::addColumn<QSize>("photo");
    // Both shapes are much larger than the print size on their shorter side, so each has to be
    // cropped to a square and scaled down.
    QTest::newRow("landscape camera photo") << QSize(4000, 3000);
    QTest::newRow("portrait") << QSize(900, 1600);
}

void PdfImageTest::largePhotoIsEmbeddedAtPrintResolution()
{
    QFETCH(QSize, photo);
    const QString path = _folder.filePath(QStringLiteral("large.jpg"));
    QVERIFY(bands(photo).save(path, "jpeg"));
    const QByteArray pdf = render(square(path));
    const PdfProbe probe = PdfProbe::inspect(pdf);
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.images().size(), 1);
    // 40 points are 40/72 of an inch; at 300 dots per inch that is 166.7, hence 167 pixels.
    QCOMPARE(probe.images().first().width, printPixels);
    QCOMPARE(probe.images().first().height, printPixels);
    // The limit is for the whole document. The pixels alone, 167 × 167 at three bytes each, would
    // be 83,667 bytes, so they have to be stored compressed.
    QVERIFY2(pdf.size() < 30 * 1024, qPrintable(QString::number(pdf.size())));
}

void PdfImageTest::coverKeepsTheCentreAndFillsTheBox()
{
    // A wide picture in a square keeps its green middle third, edge to edge.
    const QString path = _folder.filePath(QStringLiteral("wide.png"));
    // The centred square of a 300 × 100 picture is columns 100 to 199, exactly the green band. A
    // picture squeezed to fit would show red and blue as well.
    QVERIFY(bands({300, 100}).save(path, "png"));
    const QImage page = PdfProbe::renderFirstPage(render(square(path)), 72);
    QVERIFY(!page.isNull());
    // One pixel inside the top left corner, the centre, and just inside the bottom right corner of
    // the box.
    for (const QPoint &point : {QPoint(33, 33), QPoint(52, 52), QPoint(70, 70)}) {
        const QColor pixel = page.pixelColor(point);
        QVERIFY2(pixel.green() > 200 && pixel.red() < 60 && pixel.blue() < 60,
                 qPrintable(pixel.name()));
    }
    // Two points outside the box on either side: what the crop cuts off must not be painted beyond
    // it.
    QCOMPARE(page.pixelColor(30, 50), QColor(Qt::white));
    QCOMPARE(page.pixelColor(74, 50), QColor(Qt::white));
}

void PdfImageTest::sidewaysCameraPhotoIsTurnedUpright()
{
    // A camera stores a portrait photo as landscape pixels with an EXIF orientation of 6 (turn
    // 90 degrees clockwise). Stored: left half red, right half blue; upright: red above blue.
    QImage stored(200, 100, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    // The temporary painter ends with this statement, so the image is complete before it is saved.
    QPainter(&stored).fillRect(0, 0, 100, 100, Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && stored.save(&buffer, "jpeg"));
    // The segment's length, hex 22 or 34, counts its own two bytes, the six of the Exif header and
    // the 26 that follow. That header contains zero bytes, so its size is given explicitly; as a
    // plain string it would end after "Exif".
    const QByteArray exif = QByteArray::fromHex("FFE10022") + QByteArray("Exif\0\0", 6) +
                            QByteArray::fromHex("4D4D002A00000008"         // big-endian TIFF header
                                                "0001"                     // one entry
                                                "011200030000000100060000" // orientation 6
                                                "00000000");               // no next directory
    jpeg.insert(2, exif); // right after the start-of-image marker
    const QString path = _folder.filePath(QStringLiteral("sideways.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size());
    file.close();

    const QImage page = PdfProbe::renderFirstPage(render(square(path)), 72);
    QVERIFY(!page.isNull());
    // Upright, the box is red above y = 52 and blue below. The two points lie in the corners where
    // a picture left sideways would show the opposite colour: blue at the top right and red at the
    // bottom left.
    const QColor topRight = page.pixelColor(62, 36);
    const QColor bottomLeft = page.pixelColor(42, 68);
    QVERIFY2(topRight.red() > 200 && topRight.blue() < 60, qPrintable(topRight.name()));
    QVERIFY2(bottomLeft.blue() > 200 && bottomLeft.red() < 60, qPrintable(bottomLeft.name()));
}

void PdfImageTest::imageDrawnInSeveralPlacesIsEmbeddedOnce()
{
    const QString shared = _folder.filePath(QStringLiteral("shared.png"));
    const QString other = _folder.filePath(QStringLiteral("other.png"));
    QVERIFY(bands({120, 120}).save(shared, "png"));
    QVERIFY(bands({90, 120}).save(other, "png"));
    const ElementPtr content = column(
        {square(shared), gap(4), square(other), gap(4), square(shared), gap(4), square(shared)});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    // The probe lists an image for each place it is drawn, four here; the object numbers tell how
    // many were really embedded.
    QCOMPARE(probe.images().size(), 4);
    QSet<int> objects;
    for (const PdfProbe::Image &image : probe.images()) {
        objects.insert(image.object);
    }
    // Two files, two objects: the three uses of the shared picture point to the same one.
    QCOMPARE(objects.size(), 2);
}

void PdfImageTest::unreadableImageFailsNamingTheFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("name");
    QTest::newRow("not an image") << QByteArray("this is not a picture") << "notes.jpg";
    // The signature, the length of the first chunk and its type, cut off before the image's
    // dimensions. It passes for a PNG by its first bytes and fails only when decoded. The explicit
    // 16 is needed because of the zero bytes.
    QTest::newRow("truncated PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "cut.png";
    QTest::newRow("empty file") << QByteArray() << "empty.png";
    // Without a name no file is written, and the path stays at gone.jpg, which no test creates.
    QTest::newRow("no file") << QByteArray() << QString();
}

void PdfImageTest::unreadableImageFailsNamingTheFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, name);
    QString path = _folder.filePath(QStringLiteral("gone.jpg"));
    if (!name.isEmpty()) {
        path = _folder.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }
    try {
        render(square(path));
        QFAIL("rendering an unreadable image succeeded");
    } catch (const PdfError &error) {
        // The whole path has to be in the message, so that a user with many photos can find the
        // one that failed.
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
    }
}

// A core application is enough: QImage, and QPainter on an image, need no window system as long as
// no text is drawn.
QTEST_GUILESS_MAIN(PdfImageTest)
#include "image_test.moc"
