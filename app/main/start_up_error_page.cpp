/*
 * Builds the page shown in place of the shell as one column: a heading, then the file, the error
 * and the advice. The constructor sets every text once.
 */
#include "start_up_error_page.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

StartUpErrorPage::StartUpErrorPage(const QString &databasePath, const QString &error,
                                   const QString &advice, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("startUpErrorPage"));
    setWindowTitle(QStringLiteral("Kestrova"));

    auto *heading = new QLabel(QStringLiteral("The database could not be opened"));
    QFont headingFont = heading->font();
    // Scaled from the label's own font, so it follows the system's size: 10 points become 15.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    // In the form the system shows paths in (backslashes on Windows).
    auto *file = new QLabel(QStringLiteral("File: %1").arg(QDir::toNativeSeparators(databasePath)));
    file->setObjectName(QStringLiteral("databasePath"));
    auto *details = new QLabel(QStringLiteral("Error: %1").arg(error));
    details->setObjectName(QStringLiteral("error"));
    auto *whatToDo = new QLabel(advice);
    whatToDo->setObjectName(QStringLiteral("advice"));
    // A path or an error may hold characters such as < that a label could take for rich text;
    // plain text shows them as they are. Selectable text can be copied.
    for (QLabel *label : {file, details, whatToDo}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 48, 48, 48);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addWidget(file);
    layout->addWidget(details);
    layout->addWidget(whatToDo);
    // Takes the spare height, so the labels stay together at the top.
    layout->addStretch();
}
