/*
 * Builds the print heading dialog: a heading box, OK and Cancel, and a group of three ways to fit
 * a list. The group stays hidden until SetListColumns finds the columns wider than
 * TQrCYBB::kBandWidth. SetListColumns then fills the group's texts and preselects a choice. Fit
 * reads that choice back after the dialog closes and gives AsIs whenever the group is hidden.
 * AskPrintHeading clears the box, runs the dialog and returns the typed text or "-1".
 */
#include "widgets/FrmPrintTitle.h"

#include "widgets/Caption.h"
#include "widgets/QrCYBB.h"
#include "widgets/ReportTypes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmPrintTitle::TFrmPrintTitle(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPrintTitle"));
    setWindowTitle(QStringLiteral("打印表头设置"));
    // Drops the title bar's help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = new QLabel(QStringLiteral("请输入要打印的表头："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edttitle = new QLineEdit(this);
    edttitle->setObjectName(QStringLiteral("edttitle"));
    edttitle->setMinimumWidth(280);
    SetCaption(Label1, edttitle);

    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);           // Enter in the box confirms
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    GroupFit = new QGroupBox(QStringLiteral("列表宽于纸张"), this);
    GroupFit->setObjectName(QStringLiteral("GroupFit"));
    LabelFit = new QLabel(GroupFit);
    LabelFit->setObjectName(QStringLiteral("LabelFit"));
    LabelFit->setWordWrap(true);
    rbFitWidth = new QRadioButton(QStringLiteral("缩小到页宽"), GroupFit);
    rbFitWidth->setObjectName(QStringLiteral("rbFitWidth"));
    rbLandscape = new QRadioButton(QStringLiteral("横向打印"), GroupFit);
    rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    rbAsIs = new QRadioButton(QStringLiteral("不调整（右边超出的列打印不出）"), GroupFit);
    rbAsIs->setObjectName(QStringLiteral("rbAsIs"));
    rbFitWidth->setChecked(true);
    auto *fitLayout = new QVBoxLayout(GroupFit);
    fitLayout->addWidget(LabelFit);
    fitLayout->addWidget(rbFitWidth);
    fitLayout->addWidget(rbLandscape);
    fitLayout->addWidget(rbAsIs);
    GroupFit->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(edttitle);
    layout->addWidget(GroupFit);
    layout->addLayout(buttons);
    // The dialog's size follows its layout, so it grows and shrinks as the fit group is shown or
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TFrmPrintTitle::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmPrintTitle::Button2Click);
}

void TFrmPrintTitle::SetListColumns(const QList<TGridColumn> &columns)
{
    const double table = TQrCYBB::TableRight(columns);
    if (table <= TQrCYBB::kBandWidth) {
        GroupFit->hide();
        return;
    }
    const double scale = TQrCYBB::FitScale(columns, TQrCYBB::kBandWidth);
    // The font size the list would print at once scaled, shown in the first choice's text.
    const double fittedPt = TQrCYBB::kBaseFontPt * scale;
    LabelFit->setText(QStringLiteral("当前列表宽%1毫米，纸张可打印的宽度只有%2毫米，右边的列会打印不出。")
                          .arg(qRound(ReportPxToMm(table)))
                          .arg(qRound(ReportPxToMm(TQrCYBB::kBandWidth))));
    // Each width is scaled and truncated to an int to test whether the scaled list still overflows
    // the band.
    QList<TGridColumn> fitted = columns;
    for (TGridColumn &column : fitted)
        column.Width = int(column.Width * scale);
    const bool stillWide = TQrCYBB::TableRight(fitted) > TQrCYBB::kBandWidth;
    rbFitWidth->setText(stillWide ? QStringLiteral("缩小到页宽（字号缩到%1磅，仍有列放不下）").arg(fittedPt, 0, 'f', 1)
                                  : QStringLiteral("缩小到页宽（字号%1磅）").arg(fittedPt, 0, 'f', 1));
    // Landscape is judged on the unscaled width against the landscape band; when neither choice
    // fits, the button ticked before stays ticked.
    const bool landscapeFits = table <= QrCYBB().LandscapeBandWidth();
    // The choice that prints every column: the narrower page when the text stays readable.
    if (!stillWide)
        rbFitWidth->setChecked(true);
    else if (landscapeFits)
        rbLandscape->setChecked(true);
    GroupFit->show();
}

TListFit TFrmPrintTitle::Fit() const
{
    // A hidden group means the list fits, whatever button is still ticked.
    if (GroupFit->isHidden())
        return TListFit::AsIs;
    if (rbFitWidth->isChecked())
        return TListFit::FitWidth;
    if (rbLandscape->isChecked())
        return TListFit::Landscape;
    return TListFit::AsIs;
}

void TFrmPrintTitle::Button1Click()
{
    accept();
}

void TFrmPrintTitle::Button2Click()
{
    reject();
}

void TFrmPrintTitle::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing puts the cursor in the heading box.
    edttitle->setFocus();
}

QString AskPrintHeading(TFrmPrintTitle *dialog, const QString &initial)
{
    QString answer = initial;
    // A null dialog answers "-1", the same as Cancel.
    if (!dialog)
        return QStringLiteral("-1");
    // The box is emptied before each run, so a heading from an earlier run is not offered again.
    dialog->edttitle->clear();
    if (dialog->exec() == QDialog::Accepted)
        answer = dialog->edttitle->text();
    else
        answer = QStringLiteral("-1");
    return answer;
}
