/*
 * Builds a hidden band of three labels, which showDamage() fills and reveals. The background is
 * read from the scheme at each paint, but the text colour is stored in the labels' palettes, so
 * after a theme change applyTextColour() has to run again.
 */
#include "database_damage_banner.h"

#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel *makeLabel(Typography::Role role, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The findings quote names from the file: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Typography::font(role));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// The title needs no member, as its text does not change; the other two labels are kept for
// showDamage() to fill.
DatabaseDamageBanner::DatabaseDamageBanner(QWidget *parent)
    : QWidget(parent), m_text(makeLabel(Typography::Role::BodyMedium, this)),
      m_findings(makeLabel(Typography::Role::BodySmall, this))
{
    setObjectName(QStringLiteral("databaseDamageBanner"));
    auto *title = makeLabel(Typography::Role::TitleSmall, this);
    title->setText(QStringLiteral("The database is damaged"));
    m_text->setObjectName(QStringLiteral("damageAdvice"));
    m_findings->setObjectName(QStringLiteral("damageFindings"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(4);
    layout->addWidget(title);
    layout->addWidget(m_text);
    layout->addWidget(m_findings);
    // Has to follow the creation of the labels, since it colours those it finds among the
    // children.
    applyTextColour();
    // An explicit hide keeps the banner from appearing when its parent is shown; while hidden it
    // takes no room in the layout.
    hide();
}

void DatabaseDamageBanner::applyTextColour()
{
    // The search also reaches the title, which has no member of its own.
    for (QLabel *label : findChildren<QLabel *>()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Theme::scheme().onErrorContainer);
        label->setPalette(palette);
    }
}

void DatabaseDamageBanner::showDamage(const QString &databaseFile, const QString &findings)
{
    m_text->setText(
        QStringLiteral("Some records in %1 may be missing or wrong, and pedigrees may show real "
                       "ancestors as unknown. Close Kestrova and put a backup copy of the file in "
                       "its place. Until then Kestrova keeps running and changes only what you "
                       "save.")
            .arg(databaseFile));
    m_findings->setText(QStringLiteral("What SQLite found: %1").arg(findings));
    // A repeated call replaces the texts in the same banner.
    show();
}

void DatabaseDamageBanner::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::scheme().errorContainer);
}
