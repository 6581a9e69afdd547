#pragma once

#include <QHash>
#include <QSize>
#include <QString>

#include <hpdf.h>

namespace pdf {

class HaruDocument;

// Embeds images in the document, each file once per pixel size however often it is drawn.
class ImageStore
{
public:
    explicit ImageStore(HaruDocument &document);

    HPDF_Image image(const QString &path, QSize pixels);

private:
    HaruDocument &_document;
    QHash<QString, HPDF_Image> _embedded;
};

} // namespace pdf
