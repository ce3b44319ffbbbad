#pragma once

#include "widgets/DBGrid.h"
#include "widgets/ListFit.h"

#include <QDialog>
#include <QList>
#include <QString>

class QGroupBox;
class QRadioButton;
class QLabel;
class QLineEdit;
class QPushButton;

// The print heading dialog "打印表头设置": the heading for one list print. Its caller creates,
// runs and destroys it.
class TFrmPrintTitle : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPrintTitle(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *edttitle = nullptr;
    QPushButton *Button1 = nullptr;     // 确定
    QPushButton *Button2 = nullptr;     // 取消
    // Shown only for a list wider than the page: how to print it.
    QGroupBox *GroupFit = nullptr;
    QLabel *LabelFit = nullptr;
    QRadioButton *rbFitWidth = nullptr;
    QRadioButton *rbLandscape = nullptr;
    QRadioButton *rbAsIs = nullptr;

    // The columns of the list to print; a list wider than the page shows the choices.
    void SetListColumns(const QList<TGridColumn> &columns);
    TListFit Fit() const;

public slots:
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;
};

// Runs the dialog with an empty box: the text entered on OK (exactly as typed, empty
// included), "-1" on Cancel. The initial text is only the answer's starting value; it is not
// shown in the box.
QString AskPrintHeading(TFrmPrintTitle *dialog, const QString &initial);
