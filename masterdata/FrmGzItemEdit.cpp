/*
 * Edits the pay items of table GzXm in a grid. The radio group picks the rows with F_ID below 6 or
 * above 5, openItems rebuilds the model from the query, and lockCells opens the name, use and
 * amount cells only while the browse/edit state says editing. The model's itemChanged handler
 * marks each cell the user changes under kChangedRole. Saving sends one update per marked row
 * inside a single transaction and then reloads, which drops every mark. Loading and relocking run
 * with the model's signals blocked, so neither of them marks a cell.
 */
#include "masterdata/FrmGzItemEdit.h"

#include "data/DataDm.h"
#include "storage/DbError.h"
#include "widgets/BrowseEditState.h"
#include "widgets/ListToolBar.h"
#include "widgets/ShowMsg.h"
#include "storage/RecordSet.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The column order matches the four header labels and the order in which openItems appends a row's
// items.
enum Column { ColId, ColName, ColFlag, ColPrice };
// A per-cell flag, set once the user changes the cell; btnSaveClick collects the rows to write by
// it.
const int kChangedRole = Qt::UserRole + 1;

// Money with up to four decimals, shown with at least two.
QString moneyText(double value)
{
    // Four decimals are formatted first, then trailing zeros are chopped while more than two
    // digits follow the point: 12.5 gives "12.5000", then "12.500", then "12.50" and stops there,
    // while 3.1416 stays as it is.
    QString t = QString::number(value, 'f', 4);
    while (t.endsWith(QLatin1Char('0')) && t.indexOf(QLatin1Char('.')) < t.size() - 3)
        t.chop(1);
    return t;
}

// Names of at most 50 characters, amounts as decimal numbers.
class TItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The default editor is adjusted only when it is a line edit: a name gets the 50-character
    // cap, and an amount gets a validator allowing an optional minus, up to 15 integer digits and
    // up to 4 decimals.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (index.column() == ColName)
                edit->setMaxLength(50);
            if (index.column() == ColPrice) {
                edit->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("-?\\d{0,15}(\\.\\d{0,4})?")), edit));
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        return w;
    }
    // Amounts are stored in moneyText form. Text that does not parse, such as an empty box or a
    // lone "-", is stored as "0.00". Every other column keeps the default behaviour.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (index.column() == ColPrice) {
            if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
                bool ok = false;
                const double v = edit->text().toDouble(&ok);
                model->setData(index, moneyText(ok ? v : 0.0));
                return;
            }
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

TFrmGzItemEdit::TFrmGzItemEdit(QWidget *parent)
    : QDialog(parent), QryTable(new TRecordSet(&dmData->adoCnn, this))
{
    setObjectName(QStringLiteral("FrmGzItemEdit"));
    setWindowTitle(QStringLiteral("工资项目"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/payitems.png")));

    rgItem = new QGroupBox(QStringLiteral("项目类别"), this);
    rbInc = new QRadioButton(QStringLiteral("增加项"), rgItem);
    rbDec = new QRadioButton(QStringLiteral("应扣项"), rgItem);
    // The increments button is checked from the start, so ItemGroup() gives 0 before any click.
    rbInc->setChecked(true);
    // The ids 0 and 1 are the values ItemGroup() returns and openItems tests.
    m_group = new QButtonGroup(this);
    m_group->addButton(rbInc, 0);
    m_group->addButton(rbDec, 1);
    auto *radios = new QHBoxLayout(rgItem);
    radios->addWidget(rbInc);
    radios->addWidget(rbDec);
    radios->addStretch();

    Model = new QStandardItemModel(0, 4, this);
    Model->setHorizontalHeaderLabels({QStringLiteral("序"), QStringLiteral("项目名称"), QStringLiteral("启用否"),
                                      QStringLiteral("金额")});
    for (int c = 0; c < 4; ++c)
        Model->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(QStringLiteral("工资项目列表"));
    DBGridEh1->setModel(Model);
    DBGridEh1->setItemDelegate(new TItemDelegate(DBGridEh1));
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setColumnWidth(ColId, 40);
    DBGridEh1->setColumnWidth(ColName, 180);
    DBGridEh1->setColumnWidth(ColFlag, 70);
    DBGridEh1->setColumnWidth(ColPrice, 120);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->setMinimumSize(440, 190);

    btnEdit = NewFormButton(this, "btnEdit", QStringLiteral("编辑"), QStringLiteral("edit"));
    btnSave = NewFormButton(this, "btnSave", QStringLiteral("保存"), QStringLiteral("save"));
    btnCancel = NewFormButton(this, "btnCancel", QStringLiteral("取消"), QStringLiteral("cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rgItem);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);

    connect(m_group, &QButtonGroup::idClicked, this, &TFrmGzItemEdit::rgItemClick);
    connect(btnEdit, &QPushButton::clicked, this, &TFrmGzItemEdit::btnEditClick);
    connect(btnSave, &QPushButton::clicked, this, &TFrmGzItemEdit::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmGzItemEdit::btnCancelClick);
    // A changed cell is marked once. Setting the mark raises itemChanged again, and the check
    // above makes that second call return at once.
    connect(Model, &QStandardItemModel::itemChanged, this, [](QStandardItem *item) {
        if (item->data(kChangedRole).toBool())
            return;
        item->setData(true, kChangedRole);
    });
    m_state = new TBrowseEditState(this);
    // Each switch between browsing and editing relocks the cells with the new state.
    m_state->Commands({btnEdit}).SaveCancel(btnSave, btnCancel).OnSwitch([this](bool editing) { lockCells(editing); });
    // The dialog starts in browsing, with every cell read-only.
    m_state->SetBrowsing();
}

bool TFrmGzItemEdit::Editing() const
{
    return m_state->Editing();
}

void TFrmGzItemEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Rows load on the first show only; later shows keep what the grid already holds.
    if (!m_shown) {
        m_shown = true;
        openItems();
    }
}

int TFrmGzItemEdit::ItemGroup() const
{
    return m_group->checkedId();
}

void TFrmGzItemEdit::openItems()
{
    // checkedId is 1 only for the deductions. Any other value, including -1 when no button is
    // checked, loads the rows with F_ID below 6.
    const QString sql = ItemGroup() == 1 ? QStringLiteral("select * from GzXm Where F_ID > 5 order by F_ID")
                                         : QStringLiteral("select * from GzXm Where F_ID < 6 order by F_ID");
    // Blocking the model's signals keeps the rebuild from marking cells. The view gets no notice
    // either, so the viewport is repainted explicitly at both exits.
    const QSignalBlocker block(Model);
    Model->removeRows(0, Model->rowCount());
    // If the query fails, the grid stays empty.
    if (!dmData->OpenSql(sql, QryTable)) {
        DBGridEh1->viewport()->update();
        return;
    }
    for (int r = 0; r < QryTable->RecordCount(); ++r) {
        QryTable->SetRecNo(r);
        auto *id = new QStandardItem(QryTable->AsString(QStringLiteral("F_ID")));
        id->setTextAlignment(Qt::AlignCenter);
        id->setBackground(QColor(148, 185, 254));
        auto *name = new QStandardItem(QryTable->AsString(QStringLiteral("F_Name")));
        auto *flag = new QStandardItem;
        flag->setCheckable(true);
        flag->setCheckState(QryTable->FieldValue(QStringLiteral("F_Flag")).toBool() ? Qt::Checked : Qt::Unchecked);
        auto *price = new QStandardItem(moneyText(QryTable->FieldValue(QStringLiteral("F_Price")).toDouble()));
        price->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Model->appendRow({id, name, flag, price});
    }
    // A reload during editing, such as a group switch, keeps the new rows editable.
    lockCells(m_state->Editing());
    DBGridEh1->viewport()->update();
}

void TFrmGzItemEdit::lockCells(bool editing)
{
    for (int r = 0; r < Model->rowCount(); ++r) {
        for (int c = 0; c < 4; ++c) {
            QStandardItem *item = Model->item(r, c);
            // Every cell stays enabled and selectable. Only the name and the amount become
            // editable, and only the use flag becomes checkable, and both only while editing; the
            // number cell never does.
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (editing && c == ColName)
                f |= Qt::ItemIsEditable;
            if (editing && c == ColPrice)
                f |= Qt::ItemIsEditable;
            if (c == ColFlag)
                f |= editing ? Qt::ItemIsUserCheckable : Qt::NoItemFlags;
            // setFlags raises itemChanged; with the signals blocked, the relock marks nothing.
            const QSignalBlocker block(Model);
            item->setFlags(f);
        }
    }
    DBGridEh1->setEditTriggers(editing ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TFrmGzItemEdit::rgItemClick()
{
    // Switching groups drops what was not saved; the editing state stays.
    openItems();
}

void TFrmGzItemEdit::btnEditClick()
{
    m_state->SetEditing(true);
    // With no rows, index(0, ColName) is invalid and no cell becomes current.
    DBGridEh1->setFocus();
    DBGridEh1->setCurrentIndex(Model->index(0, ColName));
}

bool TFrmGzItemEdit::btnSaveClick()
{
    // Leaving the cell being edited posts it: it is part of the save.
    DBGridEh1->setCurrentIndex(QModelIndex());
    DBGridEh1->clearFocus();
    // Collects the rows with a mark in name, use or amount; the break keeps each row in the list
    // once.
    QList<int> changed;
    for (int r = 0; r < Model->rowCount(); ++r) {
        for (int c = ColName; c <= ColPrice; ++c) {
            if (Model->item(r, c)->data(kChangedRole).toBool()) {
                changed << r;
                break;
            }
        }
    }
    try {
        // When nothing changed, the database is not touched and the save still counts as done.
        if (!changed.isEmpty()) {
            // All updates share one transaction, which is committed only after the last row.
            TTransaction trans(dmData->adoCnn);
            TRecordSet update(&dmData->adoCnn);
            update.SetSQL(QStringLiteral("Update GzXm Set F_Name = :Name, F_Flag = :Flag, F_Price = :Price Where F_ID = :ID"));
            for (int r : std::as_const(changed)) {
                update.SetParam(QStringLiteral("Name"), Model->item(r, ColName)->text());
                update.SetParam(QStringLiteral("Flag"), Model->item(r, ColFlag)->checkState() == Qt::Checked);
                // The amount is written as the grid's text, which the delegate keeps in moneyText
                // form.
                update.SetParam(QStringLiteral("Price"), Model->item(r, ColPrice)->text());
                // The row's key is read back from its number cell.
                update.SetParam(QStringLiteral("ID"), Model->item(r, ColId)->text().toInt());
                update.ExecSQL();
            }
            trans.Commit();
        }
    } catch (const TDbError &) {
        // On a database error the state stays editing and the marks stay, so the same changes can
        // be saved again.
        ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), 3);
        return false;
    }
    // Back to browsing, then a reload that clears every mark.
    m_state->SetBrowsing();
    openItems();
    return true;
}

void TFrmGzItemEdit::btnCancelClick()
{
    // Ends any cell edit before the reload, which rebuilds the rows from the table and so drops
    // the unsaved values and marks.
    DBGridEh1->setCurrentIndex(QModelIndex());
    m_state->SetBrowsing();
    openItems();
}
