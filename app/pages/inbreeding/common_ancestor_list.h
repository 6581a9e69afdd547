#pragma once

#include <QList>
#include <QString>
#include <QTreeWidget>

// One common ancestor of a sire and a dam and its share of their litter's coefficient.
struct AncestorShare
{
    qint64 id = 0;
    QString name;
    // A fraction 0…1 of the litter's coefficient's own scale.
    double contribution = 0;
};

// The common ancestors of a pair, largest contribution first, one row each with the name and the
// contribution as a percentage. A click, Enter or a double click on a row asks to open it.
class CommonAncestorList final : public QTreeWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommonAncestorList)

public:
    explicit CommonAncestorList(QWidget *parent = nullptr);

    // Shown in the order given after a stable sort by contribution, largest first.
    void setAncestors(QList<AncestorShare> ancestors);
    const QList<AncestorShare> &ancestors() const { return m_ancestors; }
    QSize sizeHint() const override;

signals:
    void animalChosen(qint64 id);

private:
    QList<AncestorShare> m_ancestors;
};
