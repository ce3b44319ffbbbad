/*
 * Builds a fixed-size dialog that lists grid columns as checkable items beside OK and Cancel
 * buttons. The caller adds one item per column with AddColumn, runs the dialog, and then reads
 * ResultList. OK fills it with "1" or "0" for each item in list order, and Cancel leaves it empty.
 */
#include "widgets/FrmDispFieldXZ.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFrmDispFieldXZ::TFrmDispFieldXZ(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmDispFieldXZ"));
    setWindowTitle(QStringLiteral("字段列表"));

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setAccessibleName(QStringLiteral("字段列表"));

    BitBtn1 = new QPushButton(QIcon(QStringLiteral(":/icons/16/save.png")), QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter confirms the choice.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QIcon(QStringLiteral(":/icons/16/cancel.png")), QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/icons/32/columns.png")));
    Image1->setAlignment(Qt::AlignRight | Qt::AlignBottom);

    auto *right = new QVBoxLayout;
    right->addWidget(BitBtn1);
    right->addWidget(BitBtn2);
    right->addStretch(1);
    right->addWidget(Image1, 0, Qt::AlignRight | Qt::AlignBottom);

    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->addWidget(CheckListBox1, 1);
    top->addLayout(right);

    setFixedSize(289, 322);

    connect(BitBtn1, &QPushButton::clicked, this, &TFrmDispFieldXZ::BitBtn1Click);
    // Esc rejects the dialog as well: the same as 取消.
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmDispFieldXZ::BitBtn2Click);
}

void TFrmDispFieldXZ::AddColumn(const QString &title, bool shown)
{
    auto *item = new QListWidgetItem(title, CheckListBox1);
    // Checkable and selectable but not editable, so titles cannot be renamed.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
}

bool TFrmDispFieldXZ::Checked(int index) const
{
    const QListWidgetItem *item = CheckListBox1->item(index);
    // An index outside the list has no item and reads as unticked.
    return item && item->checkState() == Qt::Checked;
}

void TFrmDispFieldXZ::SetChecked(int index, bool on)
{
    // Out-of-range indexes are ignored.
    if (QListWidgetItem *item = CheckListBox1->item(index))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TFrmDispFieldXZ::BitBtn1Click()
{
    // Cleared first so a second run does not append to the first result.
    ResultList.clear();
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ResultList << (Checked(i) ? QStringLiteral("1") : QStringLiteral("0"));
    accept();
}

void TFrmDispFieldXZ::BitBtn2Click()
{
    ResultList.clear();
    reject();
}
