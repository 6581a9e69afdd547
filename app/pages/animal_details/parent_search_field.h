#pragma once

#include "database/models/animal.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class OutlinedTextField;
class QListWidget;

// A text field that looks up animals as the user types and offers them in a box below it; one
// choice makes that animal the parent. The editor's sire and dam fields are two of these, each
// with a search of its own sex. The field keeps no chosen id: ParentFields does.
class ParentSearchField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ParentSearchField)

public:
    // The animals whose name matches the text, in the order to offer them. The field keeps a copy
    // of the function alive while each call runs.
    using Search = std::function<QCoro::Task<QList<Animal>>(QString)>;

    ParentSearchField(QString label, Search search, QWidget *parent = nullptr);

    // Shows text as the editor's own (a parent's name); it starts no search and closes the list.
    void setText(const QString &text);
    QString text() const;
    // The animals offered under the field; empty while no list is shown.
    QList<Animal> results() const;

signals:
    void parentChosen(const Animal &animal);
    // The user changed the text: by typing, or by emptying it with the clear button.
    void textEdited(const QString &text);
    void resultsChanged(const QList<Animal> &results);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scrollIntoView();
    void userChangedText(const QString &text);
    QCoro::Task<> runSearch(QString text, quint64 generation);
    void setResults(QList<Animal> results);
    void closeResults();
    void choose(int row);

    OutlinedTextField *m_field;
    QListWidget *m_list;
    Search m_search;
    QList<Animal> m_results;
    // Counts the changes of the text; a search that ends after a later change is dropped.
    quint64 m_generation = 0;
    bool m_settingText = false;
};
