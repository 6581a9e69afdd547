/*
 * Builds a settings form whose controls start from the stored pedigree options and write each user
 * change straight back to m_preferences. The logo takes a longer path: _chooseLogo awaits
 * pickAndKeepLogo, which asks for a file, then checks and copies it on another thread and yields
 * the path of the copy. Only after that is the path stored. showLogo then reads the preference
 * back, so the label and the remove button follow what is stored, not what was picked.
 */
#include "pedigree_section.h"

#include "database/off_thread.h"
#include "pages/animal_details/photo_storage.h"
#include "platform/image_picker.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/button.h"
#include "toolkit/detached_task.h"
#include "toolkit/dropdown_field.h"
#include "toolkit/page_work.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>
#include <stdexcept>

namespace {

// Checks that source is an image before it is copied beside the photos; the copy is what the
// pedigrees print, so a later change to the original does not reach them.
QString keepLogo(const QString &source, const QString &documents, const PhotoCopyName &name)
{
    // canRead tests whether Qt has a reader for the data, and size() asks that reader for the
    // dimensions, so a format that cannot tell its size is refused as well. Both tests come before
    // the copy, so a refused file leaves nothing behind in the photo folder.
    QImageReader reader(source);
    if (!reader.canRead() || !reader.size().isValid()) {
        throw PhotoStorageError(
            QStringLiteral("\"%1\" is not an image Kestrova can read").arg(source));
    }
    return copyIntoPhotoFolder(source, documents, name);
}

// Yields the path of the kept copy, or nothing when the user picks no file. A missing picker and a
// file that is no image surface as exceptions from the awaited task instead, so the caller can
// tell a cancelled choice from a failure.
QCoro::Task<std::optional<QString>> pickAndKeepLogo(QWidget *parent)
{
    ImagePicker *picker = PlatformServices::imagePicker();
    if (!picker)
        throw std::runtime_error("no image picker is available");
    const std::optional<QString> source = co_await picker->pickImage(parent);
    if (!source)
        co_return std::nullopt;
    StandardFolders *folders = PlatformServices::standardFolders();
    const QString documents = folders ? folders->documentsFolder() : QString();
    const PhotoCopyName name =
        PhotoCopyName::forSource(*source, [] { return std::chrono::system_clock::now(); });
    // The closure holds its own copies of the path, folder and name because it runs on another
    // thread; it shares no variable with this coroutine.
    auto keeping = offThread(
        [source = *source, documents, name] { return keepLogo(source, documents, name); });
    co_return co_await std::move(keeping);
}

} // namespace

PedigreeSection::PedigreeSection(PedigreePreferences preferences, QWidget *parent)
    : QWidget(parent), m_preferences(std::move(preferences)),
      m_paperField(new DropdownField(QStringLiteral("Paper"))),
      m_generationsField(new DropdownField(QStringLiteral("Generations"))), m_logoLabel(new QLabel),
      m_chooseLogoButton(new Button(QStringLiteral("Choose Logo…"), Button::Kind::Tonal)),
      m_removeLogoButton(new Button(QStringLiteral("Remove Logo"), Button::Kind::Outlined))
{
    setObjectName(QStringLiteral("pedigreeSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *heading = new QLabel(QStringLiteral("Pedigree"));
    heading->setFont(Typography::font(Typography::Role::TitleLarge));
    layout->addWidget(heading);

    // One snapshot of the stored options fills all the controls below. Each control gets its value
    // before its signal is connected, so building the form writes nothing back.
    const PedigreeOptions options = m_preferences.options();
    m_paperField->setObjectName(QStringLiteral("paperField"));
    QComboBox *paper = m_paperField->comboBox();
    paper->addItem(QStringLiteral("Letter (11 × 8.5 in)"), int(PaperSize::Letter));
    paper->addItem(QStringLiteral("A4 (297 × 210 mm)"), int(PaperSize::A4));
    // The index is looked up by the item's data, not its position, so entries may be reordered
    // freely. A stored value with no entry gives -1, which leaves the box without a selection.
    paper->setCurrentIndex(paper->findData(int(options.paper)));
    // activated fires only for a choice made by the user, unlike currentIndexChanged, which also
    // follows changes made in code.
    connect(paper, &QComboBox::activated, this,
            [this, paper] { m_preferences.setPaper(PaperSize(paper->currentData().toInt())); });

    m_generationsField->setObjectName(QStringLiteral("generationsField"));
    QComboBox *generations = m_generationsField->comboBox();
    generations->addItem(QStringLiteral("3 (to the great-grandparents)"), 3);
    generations->addItem(QStringLiteral("4"), 4);
    generations->addItem(QStringLiteral("5"), 5);
    generations->setCurrentIndex(generations->findData(options.generations));
    connect(generations, &QComboBox::activated, this, [this, generations] {
        m_preferences.setGenerations(generations->currentData().toInt());
    });
    layout->addWidget(m_paperField);
    layout->addWidget(m_generationsField);

    auto *coi = new QCheckBox(QStringLiteral("Print COI on the pedigree"));
    coi->setObjectName(QStringLiteral("printCoiBox"));
    coi->setChecked(options.printCoi);
    connect(coi, &QCheckBox::toggled, this,
            [this](bool checked) { m_preferences.setPrintCoi(checked); });
    layout->addWidget(coi);

    auto *logoRow = new QHBoxLayout;
    m_logoLabel->setObjectName(QStringLiteral("logoLabel"));
    m_logoLabel->setWordWrap(true);
    m_chooseLogoButton->setObjectName(QStringLiteral("chooseLogoButton"));
    m_removeLogoButton->setObjectName(QStringLiteral("removeLogoButton"));
    logoRow->addWidget(m_logoLabel, 1);
    logoRow->addWidget(m_chooseLogoButton);
    logoRow->addWidget(m_removeLogoButton);
    layout->addLayout(logoRow);
    connect(m_chooseLogoButton, &QPushButton::clicked, this,
            [this] { runDetached(_chooseLogo(), QStringLiteral("Choosing the kennel logo")); });
    connect(m_removeLogoButton, &QPushButton::clicked, this, &PedigreeSection::removeLogo);
    showLogo();
}

QCoro::Task<> PedigreeSection::_chooseLogo()
{
    if (m_isBusy)
        co_return;
    // The section can be destroyed while the picker is open or the copy runs; self turns null
    // then, and no member may be touched after the await.
    QPointer self(this);
    auto kept = whileBusy(this, QStringLiteral("Error choosing logo: "), pickAndKeepLogo(this),
                          [this](bool busy) {
                              m_isBusy = busy;
                              m_chooseLogoButton->setEnabled(!busy);
                          });
    const std::optional<std::optional<QString>> logo = co_await std::move(kept);
    // Two layers of optional: the outer one comes from whileBusy, the inner one is empty when the
    // user picked no file. Either way the stored logo stays as it was.
    if (!self || !logo || !*logo)
        co_return;
    m_preferences.setLogoPath(**logo);
    showLogo();
    showTransientMessage(this, QStringLiteral("Logo saved"));
}

// Clears only the stored path; the copied image file is not deleted here.
void PedigreeSection::removeLogo()
{
    m_preferences.setLogoPath(QString());
    showLogo();
}

void PedigreeSection::showLogo()
{
    const QString logo = m_preferences.options().logoPath;
    // Only the file name is shown: a logo kept as "/photos/crest.png" reads "Kennel logo:
    // crest.png".
    m_logoLabel->setText(logo.isEmpty()
                             ? QStringLiteral("Kennel logo: none")
                             : QStringLiteral("Kennel logo: ") + QFileInfo(logo).fileName());
    m_removeLogoButton->setVisible(!logo.isEmpty());
}
