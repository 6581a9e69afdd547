#pragma once

#include <QCoroTask>
#include <QWidget>

#include <functional>

class Animal;
class DatabaseHelper;
class EditorLauncher;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
struct RegisterFindings;

// What the register check finds, grouped under headings with counts, each row naming the
// animals and what is wrong with them. A row opens its animal in the editor (click or Enter);
// the check runs again once the editor is closed, so a mended problem goes from the list.
class RegisterCheckPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RegisterCheckPage)

public:
    // Builds the animal editor page for an animal.
    using EditorFactory = std::function<QWidget *(const Animal *animal)>;

    // Without an editor factory the rows only tell what is wrong.
    RegisterCheckPage(DatabaseHelper &database, EditorFactory editorFactory,
                      QWidget *parent = nullptr);
    ~RegisterCheckPage() override;

    // Whether a check has not finished yet; true from creation until the first one ends.
    bool isChecking() const { return m_checksRunning > 0; }

signals:
    // A check has ended, whether it found something, nothing, or failed.
    void checkFinished();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildCheckingView();
    QLabel *buildMessage(const QString &objectName);
    void showFindings(const RegisterFindings &found);
    void recheck();
    QCoro::Task<> _check();
    QCoro::Task<> _openAnimal(qint64 animalId);
    void openRow(QListWidgetItem *item);

    DatabaseHelper &m_database;
    EditorFactory m_editorFactory;
    EditorLauncher *m_editorLauncher;
    int m_checksRunning = 0;
    bool m_opening = false;

    QStackedWidget *m_body;
    QWidget *m_checkingView;
    QLabel *m_cleanText;
    QLabel *m_failureText;
    QListWidget *m_list;
};
