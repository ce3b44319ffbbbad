#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;
class TRecordSet;

// The navigator of the edit forms: first, prior, next and last row of a record set. Buttons
// that cannot move are disabled.
class TRecordFormNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit TRecordFormNavigator(QWidget *parent = nullptr);

    void SetDataSet(TRecordSet *dataSet);
    TRecordSet *DataSet() const { return m_rows; }

    QToolButton *btnFirst = nullptr;
    QToolButton *btnPrior = nullptr;
    QToolButton *btnNext = nullptr;
    QToolButton *btnLast = nullptr;

private:
    void updateButtons();

    QPointer<TRecordSet> m_rows;
    QList<QMetaObject::Connection> m_links;
};
