#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>

class IconButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// A text field in an outlined box whose label sits inside the box while the field is empty and
// unfocused, and floats onto the border otherwise. A validation message shows under the box.
class OutlinedTextField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OutlinedTextField)

public:
    enum class InputKind
    {
        Plain,
        Email,
        Phone,
        WebAddress,
        Number,    // marked for numeric entry; the text is not checked
        MultiLine, // several visible lines, scrolling beyond; Enter inserts a line break
    };

    // The message for a text that fails; nothing for one that passes.
    using Validator = std::function<std::optional<QString>(const QString &text)>;

    explicit OutlinedTextField(const QString &label, InputKind kind = InputKind::Plain,
                               QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QString label() const;
    void setLabel(const QString &label);
    // Shown in the empty field while the label floats (or always when there is no label).
    void setHint(const QString &hint);
    InputKind inputKind() const { return m_kind; }

    // The height of a multi-line field, in lines of text (5 unless set).
    void setVisibleLines(int lines);

    void setLeadingIcon(const QIcon &icon);
    // Shown at the right end while the clear button is not.
    void setTrailingIcon(const QIcon &icon);
    // A cross at the right end, present while the field holds text, that empties it.
    void setClearButtonEnabled(bool enabled);

    void setValidator(Validator validator);
    // Runs the validator and shows its message under the field, or clears it; true when passed.
    bool validate();
    QString errorText() const;
    void setErrorText(const QString &message);

    // The inner editor (a QLineEdit, or a QPlainTextEdit for MultiLine), for focus and tests.
    QWidget *editor() const;

signals:
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool isLabelFloating() const;
    bool editorHasFocus() const;
    void refresh();
    void updateAccessibleName();

    InputKind m_kind;
    QString m_label;
    QString m_hint;
    QWidget *m_box;
    QLineEdit *m_lineEdit = nullptr;
    QPlainTextEdit *m_plainTextEdit = nullptr;
    QLabel *m_leadingIcon;
    QLabel *m_trailingIcon;
    IconButton *m_clearButton;
    QLabel *m_message;
    Validator m_validator;
    bool m_clearButtonEnabled = false;
};
