#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

namespace pdf {

// Why a document could not be produced: a font, an image or the PDF library failed.
class PdfError : public QException
{
public:
    explicit PdfError(const QString &message);

    QString message() const { return _message; }
    const char *what() const noexcept override { return _utf8.constData(); }
    void raise() const override { throw *this; }
    PdfError *clone() const override { return new PdfError(*this); }

private:
    QString _message;
    QByteArray _utf8;
};

} // namespace pdf
