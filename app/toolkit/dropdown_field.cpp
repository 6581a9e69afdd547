/*
 * Puts a borderless combo box inside an outline that the field paints itself. The layout leaves
 * room above for the floating label and at the right for the arrow, and paintEvent draws around
 * the combo box's geometry with that right-hand room added back. Keyboard focus lives in the combo
 * box, so an event filter passes its changes on as repaints of the field.
 */
#include "toolkit/dropdown_field.h"

#include "toolkit/accessibility.h"
#include "toolkit/field_outline.h"
#include "toolkit/typography.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int boxHeight = 56;
constexpr int arrowRoom = 12;

} // namespace

DropdownField::DropdownField(const QString &label, QWidget *parent)
    : QWidget(parent), m_label(label), m_comboBox(new QComboBox(this)),
      m_spokenLabel(new QLabel(Accessibility::spokenLabel(label), this))
{
    m_spokenLabel->setBuddy(m_comboBox);
    m_spokenLabel->hide();
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    // Said before the choice, which Qt gives as the value.
    m_comboBox->setAccessibleName(Accessibility::spokenLabel(label));
    m_comboBox->setFont(Typography::font(Typography::Role::BodyLarge));
    // The field draws the box; the drop-down only shows its choice and arrow inside it.
    m_comboBox->setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent;"
                                             " padding: 0 4px 0 16px; min-height: %1px; }")
                                  .arg(boxHeight));
    m_comboBox->installEventFilter(this);
    // Focus given to the field lands in the combo box, whose focus state paintEvent reads.
    setFocusProxy(m_comboBox);
    auto *layout = new QVBoxLayout(this);
    // The arrow keeps clear of the border on the right.
    layout->setContentsMargins(0, FieldOutline::labelRoom, arrowRoom, 0);
    layout->addWidget(m_comboBox);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool DropdownField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_comboBox &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The outline's colour and width depend on the focus, and the combo box repaints only
        // itself when that changes.
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void DropdownField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Takes the right margin back into the box: in a field 300 wide the combo box gets 288 and the
    // outline spans all 300. The failed state is fixed to false, as this field has no validation.
    FieldOutline::paint(&painter, QRectF(m_comboBox->geometry()).adjusted(0, 0, arrowRoom, 0),
                        m_label, {m_comboBox->hasFocus(), false, isEnabled()});
}
