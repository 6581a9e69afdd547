#pragma once

#include <QWidget>

class QLabel;

// A band across the top of the window that stays for the rest of the run once the database has
// been found damaged: what that means for the breeder's records, what to do about it, and what
// SQLite found.
class DatabaseDamageBanner final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DatabaseDamageBanner)

public:
    explicit DatabaseDamageBanner(QWidget *parent = nullptr);

    // Shows the banner with SQLite's findings.
    void showDamage(const QString &databaseFile, const QString &findings);

    // Takes the text colour of the scheme now applied; the shell calls it after a theme change.
    void applyTextColour();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_text;
    QLabel *m_findings;
};
