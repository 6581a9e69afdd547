#include "toolkit/date_field.h"

#include "toolkit/accessibility.h"
#include "toolkit/field_outline.h"
#include "toolkit/icons.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QPainter>

namespace {

constexpr int boxHeight = 56;
constexpr int padding = 16;
constexpr int iconSide = 24;

} // namespace

DateField::DateField(const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_label(label)
{
    setObjectName(QStringLiteral("dateField"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(Accessibility::spokenLabel(label));
}

void DateField::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    updateAccessibleDescription();
    update();
}

void DateField::setDisplayText(const QString &text)
{
    setText(text);
    updateAccessibleDescription();
}

// The name is the label; what the field shows is read after it.
void DateField::updateAccessibleDescription()
{
    setAccessibleDescription(text().isEmpty() ? m_placeholder : text());
}

QSize DateField::sizeHint() const
{
    return {200, FieldOutline::labelRoom + boxHeight};
}

void DateField::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    const QRectF box(0, FieldOutline::labelRoom, width(), height() - FieldOutline::labelRoom);
    QPainter painter(this);
    FieldOutline::paint(&painter, box, m_label, {hasFocus() || isDown(), false, isEnabled()});

    const QRectF iconRect(box.right() - padding + 4 - iconSide, box.center().y() - iconSide / 2.0,
                          iconSide, iconSide);
    Icons::paint(&painter, Icons::Shape::Calendar, iconRect, scheme.onSurfaceVariant);

    const bool empty = text().isEmpty();
    painter.setFont(Typography::font(Typography::Role::BodyLarge));
    painter.setPen(empty ? scheme.onSurfaceVariant : scheme.onSurface);
    painter.drawText(box.adjusted(padding, 0, -(2 * padding + iconSide), 0),
                     Qt::AlignLeft | Qt::AlignVCenter, empty ? m_placeholder : text());
}
