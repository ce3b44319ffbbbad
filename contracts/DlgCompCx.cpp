/*
 * Builds a modal contract query dialog: four editable combo boxes, filled from the department
 * names, the employee names (used twice) and the distinct contract types, plus an optional
 * contract date, laid out two inputs per row. BuildQuery runs the dialog and, only on acceptance,
 * hands back the select statement that Statement assembles from the inputs through TCriteria.
 * Enter only moves focus between inputs, so accepting takes a click on the OK button.
 */
#include "contracts/DlgCompCx.h"

#include "data/DataDm.h"
#include "storage/Clock.h"
#include "storage/Criteria.h"
#include "storage/DbError.h"
#include "widgets/Caption.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/EnterMovesOn.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TDlgCompCx::TDlgCompCx(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgCompCx"));
    setWindowTitle(QStringLiteral("查询对话框"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/query.png")));
    lblHeading = new QLabel(QStringLiteral("合同查询"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont f = lblHeading->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    lblHeading->setFont(f);
    lblHeading->setAlignment(Qt::AlignCenter);

    auto *panel = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(8);
    grid->setColumnMinimumWidth(1, 170);
    grid->setColumnMinimumWidth(3, 170);
    int at = 0;
    // Fills the grid in pairs: at 0 goes to row 0, columns 0 and 1; at 1 to row 0, columns 2 and
    // 3; at 2 to row 1, columns 0 and 1. So the date (at 3) ends beside the contract type, and
    // cbbFzr (at 4) starts row 2.
    auto place = [&](const QString &caption, QWidget *input) {
        auto *label = new QLabel(caption, panel);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetCaption(label, input);
        grid->addWidget(label, at / 2, (at % 2) * 2);
        grid->addWidget(input, at / 2, (at % 2) * 2 + 1);
        ++at;
    };
    auto combo = [&](const char *name, const QString &caption, const QString &listSql) {
        auto *c = new QComboBox(panel);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(20);
        c->lineEdit()->setMaxLength(50);
        try {
            dmData->FillCombo(listSql, c);
        } catch (const TDbError &) {
            // An empty list: any text can still be typed.
        }
        // Cleared after filling, so every box opens empty rather than showing its first list item.
        c->setEditText(QString());
        place(caption, c);
        return c;
    };
    cbbdepartment = combo("cbbdepartment", QStringLiteral("部门："), QStringLiteral("select f_name from DepartMent"));
    cbbDsr = combo("cbbDsr", QStringLiteral("当事人："), QStringLiteral("select f_name from employee"));
    cbbAwardLx = combo("cbbAwardLx", QStringLiteral("合同类型："), QStringLiteral("select Distinct f_CompactType from Compact"));
    dtpDate = new TDateCheckEdit(panel);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->SetDate(HrmToday());
    // Unchecked at the start, so Statement adds no date condition unless the user ticks it.
    dtpDate->SetChecked(false);
    place(QStringLiteral("合同日期："), dtpDate);
    cbbFzr = combo("cbbFzr", QStringLiteral("负责人："), QStringLiteral("select f_name from employee"));

    Button1 = new QPushButton(QIcon(QStringLiteral(":/icons/16/find.png")), QStringLiteral("确定"), this);
    Button2 = new QPushButton(QIcon(QStringLiteral(":/icons/16/cancel.png")), QStringLiteral("取消"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    // With autoDefault off neither button becomes the default, so Enter cannot press one.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // Fixes the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Enter moves on everywhere and never presses a button.
    TEnterMovesOn::Install(this, TEnterMovesOn::FocusOnly);
}

void TDlgCompCx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the available area of the primary screen after the base show, when the dialog's
    // size is known; without a primary screen it stays where it was placed.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Clearing first means a cancelled dialog leaves text empty as well as returning false.
bool TDlgCompCx::BuildQuery(QString &text)
{
    text.clear();
    if (exec() != QDialog::Accepted)
        return false;
    text = Statement();
    return true;
}

QString TDlgCompCx::Statement() const
{
    TCriteria where;
    // An empty box still asks for a value: a contract without one is not listed.
    auto prefix = [&where](const QString &column, const QComboBox *box) {
        const QString text = box->currentText();
        if (text.isEmpty())
            where.Raw(column + QStringLiteral(" like '%'"));
        else
            where.Prefix(column, text);
    };
    prefix(QStringLiteral("f_dept"), cbbdepartment);
    prefix(QStringLiteral("f_dsr"), cbbDsr);
    prefix(QStringLiteral("f_fzr"), cbbFzr);
    prefix(QStringLiteral("f_Compacttype"), cbbAwardLx);
    // The date condition is added only when the box is ticked, with the date written as yyyy-MM-dd
    // between # marks.
    if (dtpDate->Checked())
        where.Raw(QStringLiteral("(F_Date = #") + dtpDate->Date().toString(QStringLiteral("yyyy-MM-dd"))
                  + QStringLiteral("#)"));
    // The four column conditions are always present, so the where clause is never empty even with
    // every box blank.
    return QStringLiteral("select * from Compact where ") + where.And() + QLatin1Char(' ');
}
