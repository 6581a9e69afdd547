#pragma once

#include "toolkit/button.h"
#include "toolkit/completion.h"

#include <QCoroTask>
#include <QIcon>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

class DialogScrim;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// A dialog drawn inside the window, over a scrim that covers the window, that yields an answer.
// A click on the scrim, Escape or dismiss() close it with no answer. The dialog belongs to the
// window, so it stays open if the page that opened it goes away; it deletes itself once closed.
//
//     auto *dialog = new ModalDialog(this);
//     dialog->setTitle(QStringLiteral("Pedigree Options"));
//     dialog->addEntry(icon, QStringLiteral("Generate Pedigree"), {}, QVariant(1));
//     const std::optional<QVariant> answer = co_await dialog->exec();
class ModalDialog final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModalDialog)

public:
    // `anchor` is any widget of the window to cover.
    explicit ModalDialog(QWidget *anchor);
    ~ModalDialog() override;

    // Wide enough for the title on one line, while that fits the widest dialog.
    QSize sizeHint() const override;

    void setTitle(const QString &title);
    // For a dialog whose content needs more than the usual 560 pixels (a table, say): how wide it
    // may grow where the window has the room.
    void setMaximumDialogWidth(int width);
    // Running text under the title; line breaks in it are kept.
    void setText(const QString &text);
    // Takes ownership of `content`, shown under the text; it scrolls when the window is too short.
    void setContent(QWidget *content);
    // A row of the dialog's list, with a leading icon and an optional second line; a click on it
    // closes the dialog with `answer`.
    QWidget *addEntry(const QIcon &icon, const QString &title, const QString &subtitle,
                      const QVariant &answer);
    // A button at the bottom right (after those added before) that does nothing by itself: the
    // caller decides when to finish, so that e.g. a failed save can keep the dialog open.
    Button *addButton(const QString &text, Button::Kind kind = Button::Kind::Text);
    // A button that closes the dialog with `answer`.
    Button *addAnswerButton(const QString &text, const QVariant &answer,
                            Button::Kind kind = Button::Kind::Text);

    // Shows the dialog and completes when it closes: with the answer, or with none.
    QCoro::Task<std::optional<QVariant>> exec();

    void finish(const QVariant &answer);
    void dismiss();
    bool isOpen() const;

protected:
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void close(const std::optional<QVariant> &answer);
    void keepFocusInside(QWidget *now);
    QWidget *firstFocusable() const;

    DialogScrim *m_scrim;
    // Ended first thing on destruction: focus moves while the children go.
    QMetaObject::Connection m_focusWatch;
    QLabel *m_title;
    QLabel *m_text;
    QScrollArea *m_scrollArea;
    QVBoxLayout *m_body;
    QHBoxLayout *m_buttons;
    Completion<std::optional<QVariant>> m_answer;
    QPointer<QWidget> m_focusBefore;
    bool m_open = false;
};
