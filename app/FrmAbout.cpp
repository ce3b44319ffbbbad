/*
 * A fixed-size about dialog with the program picture on the left, a rich-text block of name,
 * version and contact lines beside it, and one OK button that accepts.
 */
#include "app/FrmAbout.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于我们"));
    auto *picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/pictures/about.png")));
    picture->setAlignment(Qt::AlignTop);
    auto *text = new QLabel(this);
    text->setText(QStringLiteral(
        "<p><b style='font-size:14pt'>启衡人力资源管理软件(HRM)</b><br>版本 v2.12</p>"
        "<p>人事档案、劳动合同、工资单据、考核统计一体化管理。</p>"
        "<p>技术支持：启衡软件工作室<br>"
        "联系电话：010-00000000<br>"
        "电子邮箱：support@example.com<br>"
        "网　　站：https://www.example.com/</p>"));
    // The text can be selected and copied with mouse or keyboard, so the contact lines can be
    // pasted elsewhere.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addWidget(picture);
    row->addSpacing(12);
    row->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
