#include "widgets/FrmPrintTitle.h"

#include "widgets/Caption.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmPrintTitle::TFrmPrintTitle(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPrintTitle"));
    setWindowTitle(QStringLiteral("打印表头设置"));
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
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(edttitle);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    connect(Button1, &QPushButton::clicked, this, &TFrmPrintTitle::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmPrintTitle::Button2Click);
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
    edttitle->setFocus();
}

QString AskPrintHeading(TFrmPrintTitle *dialog, const QString &initial)
{
    QString answer = initial;
    if (!dialog)
        return QStringLiteral("-1");
    dialog->edttitle->clear();
    if (dialog->exec() == QDialog::Accepted)
        answer = dialog->edttitle->text();
    else
        answer = QStringLiteral("-1");
    return answer;
}
