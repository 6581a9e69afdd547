/*
 * Paints a single row into an image, without showing a window, and reads pixels back to see that
 * an animal without a usable photo still gets a filled square with a mark in it. A missing path
 * and a path to a missing file must give the same kind of result.
 */
#include "pages/animals/animal_row_delegate.h"

#include "pages/animals/animal_list_model.h"
#include "pages/animals/photo_thumbnails.h"
#include "toolkit/theme.h"

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

class TestAnimalRowDelegate : public QObject
{
    Q_OBJECT

private slots:
    void rowWithoutAPhotoShowsAPlaceholder_data();
    void rowWithoutAPhotoShowsAPlaceholder();
};

void TestAnimalRowDelegate::rowWithoutAPhotoShowsAPlaceholder_data()
{
    QTest::addColumn<QString>("photoPath");

    QTest::newRow("no photo") << QString();
    QTest::newRow("photo gone from the disk") << QStringLiteral("/nonexistent/bella.jpg");
}

void TestAnimalRowDelegate::rowWithoutAPhotoShowsAPlaceholder()
{
    QFETCH(QString, photoPath);
    // A plain item model is enough, since the delegate gets its texts and the photo path through
    // the model's roles.
    QStandardItemModel model;
    auto *item = new QStandardItem(QStringLiteral("Bella 482"));
    item->setData(QStringLiteral("Female, 03-07-2021"), AnimalListModel::SubtitleRole);
    item->setData(photoPath, AnimalListModel::PhotoPathRole);
    model.appendRow(item);
    PhotoThumbnails thumbnails(AnimalRowDelegate::photoSide, 8);
    AnimalRowDelegate delegate(&thumbnails);
    QListView view;

    const QColor background = Theme::scheme().surface;
    QImage image(400, AnimalRowDelegate::rowHeight, QImage::Format_ARGB32);
    // A known colour everywhere, so that a pixel that differs must have been painted by the
    // delegate.
    image.fill(background);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = image.rect();
        option.state = QStyle::State_Enabled;
        delegate.paint(&painter, option, model.index(0, 0));
    }

    // The photo's square is filled, and something is drawn in its middle.
    const QRect photo = AnimalRowDelegate::photoRect(image.rect());
    QVERIFY(image.pixelColor(photo.left() + 10, photo.top() + 10) != background);
    bool markInTheMiddle = false;
    // The colour near the corner serves as the reference. One differing pixel in the 17 by 17
    // square around the centre is enough to count as a mark.
    const QColor fill = image.pixelColor(photo.left() + 10, photo.top() + 10);
    for (int x = photo.center().x() - 8; x <= photo.center().x() + 8; ++x) {
        for (int y = photo.center().y() - 8; y <= photo.center().y() + 8; ++y)
            markInTheMiddle = markInTheMiddle || image.pixelColor(x, y) != fill;
    }
    QVERIFY(markInTheMiddle);
}

QTEST_MAIN(TestAnimalRowDelegate)
#include "tst_animal_row_delegate.moc"
