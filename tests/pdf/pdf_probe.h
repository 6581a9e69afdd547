#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// What a PDF reader finds in a document, as poppler's command-line tools report it: pages, the
// words on them with their boxes (from the top left corner, in points), and the embedded images.
class PdfProbe
{
public:
    struct Word
    {
        QString text;
        QRectF box;
    };
    struct Page
    {
        QSizeF size;
        QList<Word> words; // in poppler's reading order
    };
    struct Image
    {
        int page = 0;
        int width = 0;
        int height = 0;
        int object = 0; // the PDF object holding the pixels; shared when an image is reused
    };

    struct Font
    {
        QString name;
        QString type;
        bool embedded = false;
    };

    // Runs poppler's pdftotext, pdfimages, pdffonts and pdftoppm and qpdf's check over the
    // document; the error text tells of a tool that cannot run, fails, or prints anything on
    // standard error, so a test asserting an empty error asserts a clean document.
    static PdfProbe inspect(const QByteArray &pdf);

    QString error() const { return _error; }
    const QList<Page> &pages() const { return _pages; }
    const QList<Image> &images() const { return _images; }
    const QList<Font> &fonts() const { return _fonts; }

    // Words of the first page whose text equals text, in reading order.
    QList<Word> words(const QString &text) const;
    // The first page's text, words joined by spaces in reading order.
    QString text() const;

    // The document's first page drawn by pdftoppm at dpi; a null image when that fails.
    static QImage renderFirstPage(const QByteArray &pdf, int dpi);

private:
    QString _error;
    QList<Page> _pages;
    QList<Image> _images;
    QList<Font> _fonts;
};
