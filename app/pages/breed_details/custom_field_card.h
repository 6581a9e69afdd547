#pragma once

#include <QWidget>

class CustomField;

// A card of the breed editor's custom field list: the field's name, under it the kind's label
// (followed by " • In Pedigree" when the field is printed on pedigrees), and at its end an edit
// and a red delete button. A click anywhere else on the card edits the field as well.
class CustomFieldCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomFieldCard)

public:
    explicit CustomFieldCard(const CustomField &field, QWidget *parent = nullptr);

    QWidget *editButton() const { return _editButton; }
    QWidget *deleteButton() const { return _deleteButton; }

signals:
    void editRequested();
    void deleteRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *_editButton;
    QWidget *_deleteButton;
};
