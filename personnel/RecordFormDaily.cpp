/*
 * Implements the shared dialog behind the daily record forms. The constructor binds the table and
 * creates an empty tabbed page whose grid a derived form fills, and finishLayout then adds the
 * read-only record number. EditRecord calls PrepareEdit. In modify mode that locates the row by
 * edtCode in QryTable and loads it; in add mode it empties the fields, presets department and
 * person and proposes nextCode. btnAddClick checks the number against the table again and builds
 * the insert or update from fields(). It then runs writeRecord under RunGuardedSave with the guard
 * that showFields captured. After a save, modify closes the dialog while add clears the form for
 * the next record.
 */
#include "personnel/RecordFormDaily.h"

#include "data/DataDm.h"
#include "data/GuardedSave.h"
#include "storage/DbError.h"
#include "widgets/ShowMsg.h"
#include "storage/SqlDialect.h"
#include "personnel/RecordFormNavigator.h"
#include "widgets/Caption.h"
#include "storage/RecordSet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TRecordFormDaily::TRecordFormDaily(const QString &caption, const QString &table, QWidget *parent)
    : TRecordForm(parent), m_table(table)
{
    // Binds fields() to the table this form writes; the insert and update statements built in
    // btnAddClick come from fields().
    fields().SetTable(table);
    setWindowTitle(caption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/edit.png")));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    // The page and its grid start empty; a derived form adds its fields through fieldGrid() and
    // then calls finishLayout.
    m_page = new QWidget(PageControl1);
    m_grid = new QGridLayout(m_page);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(6);
    PageControl1->addTab(m_page, QStringLiteral("基本资料"));

}

void TRecordFormDaily::finishLayout()
{
    // Two caption/input column pairs: the inputs take the width.
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);
    // Columns 1 and 3 hold the inputs; the 170-pixel minimum keeps them usable when the page is
    // narrow.
    m_grid->setColumnMinimumWidth(1, 170);
    m_grid->setColumnMinimumWidth(3, 170);

    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    // The number is proposed by nextCode or loaded from the row, never typed; ClickFocus keeps it
    // out of the tab order.
    edtCode->setReadOnly(true);
    edtCode->setFocusPolicy(Qt::ClickFocus);
    QPalette p = edtCode->palette();
    p.setColor(QPalette::Base, QColor(148, 185, 254));
    edtCode->setPalette(p);
    edtCode->setFixedWidth(90);
    layOut(PageControl1, QStringLiteral("记录编号："), edtCode, false);
}

void TRecordFormDaily::showEvent(QShowEvent *event)
{
    TRecordForm::showEvent(event);
    // Each showing starts on the first tab with the focus on firstField, which by default is the
    // department combo.
    PageControl1->setCurrentIndex(0);
    if (QWidget *w = firstField())
        w->setFocus(Qt::OtherFocusReason);
}

QWidget *TRecordFormDaily::firstField() const
{
    return departmentCombo();
}

QString TRecordFormDaily::nextCode() const
{
    // dmData->NextCode gets the max(f_code) query and the width 4; it can throw TDbError, which
    // PrepareEdit and btnAddClick catch.
    return dmData->NextCode(QStringLiteral("select max(f_code) from ") + m_table, 4);
}

void TRecordFormDaily::PrepareEdit(TEditMode mode, const QString &department, const QString &person)
{
    // Modify needs edtCode set by the caller beforehand: Locate moves QryTable to that row, so
    // ShowRecord loads it and captures the guard.
    if (mode == TEditMode::Modify) {
        beginEdit(mode, QStringLiteral(" - 记录修改"));
        QryTable->Locate(QStringLiteral("F_Code"), edtCode->text());
        ShowRecord(true);
        return;
    }
    // Add clears the fields, and with them the guard, before beginEdit; department and person are
    // then preset as edit text.
    ShowRecord(false);
    beginEdit(mode, QStringLiteral(" - 记录添加"));
    departmentCombo()->setEditText(department);
    personCombo()->setEditText(person);
    try {
        edtCode->setText(nextCode());
    } catch (const TDbError &) {
        edtCode->clear();
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
}

QString TRecordFormDaily::EditRecord(TEditMode mode, const QString &department, const QString &person)
{
    PrepareEdit(mode, department, person);
    // Accepted only by btnAddClick after a save in modify mode; an add keeps the form open, so
    // closing it after adds returns empty text.
    if (exec() == QDialog::Accepted)
        return edtCode->text().trimmed();
    return {};
}

void TRecordFormDaily::ShowRecord(bool load)
{
    if (!load) {
        showFields(false);
        return;
    }
    // With QryTable closed or empty, a load leaves the form, including its guard, as it was.
    if (!QryTable->Active() || QryTable->IsEmpty())
        return;
    edtCode->setText(QryTable->AsString(QStringLiteral("F_Code")));
    showFields(true);
}

void TRecordFormDaily::showFields(bool load)
{
    // The guard is reset first, so clearing for add leaves no row for a later save to be compared
    // with.
    m_guard = TRowGuard();
    if (load) {
        fields().Load(*QryTable);
        // The guard keeps the row as loaded plus F_Code, which fields() does not carry;
        // RunGuardedSave later receives it.
        m_guard.loaded = LoadedRow(*QryTable, fields().Columns() << QStringLiteral("F_Code"));
    } else {
        fields().Clear();
    }
}

void TRecordFormDaily::refillPersons(QComboBox *department, QComboBox *person)
{
    try {
        // The department text is quoted into the query with QuotedStr; on a database error only a
        // message is shown.
        dmData->FillCombo(QStringLiteral("select f_name from employee where f_bm = ")
                              + QuotedStr(department->currentText()) + QStringLiteral(" "),
                          person);
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
}

bool TRecordFormDaily::writeRecord(const TRecordSave &record, QString *savedCode)
{
    *savedCode = SaveRecordRow(dmData->adoCnn, record).code;
    return true;
}

bool TRecordFormDaily::btnAddClick()
{
    fitTexts();
    const bool modify = EditMode() == TEditMode::Modify;
    int id = 0;
    try {
        // The number is escaped with SqlText inside the quotes; in add mode any row holding it
        // means the proposal is no longer free.
        const QString lookup = QStringLiteral("select f_id from %1 where f_code = '").arg(m_table)
            + SqlText(edtCode->text().trimmed()) + QStringLiteral("' ");
        if (modify) {
            // With ByLookup the row is found by its number; with CurrentRow, the default, id stays
            // 0 and falls to the current QryTable row below.
            id = m_updateRow == TUpdateRow::ByLookup ? dmData->GetFieldInt(lookup) : 0;
            // No record has the number (it was deleted, or the number was changed in the form):
            // the record shown is the one changed.
            if (id == 0)
                id = QryTable->FieldValue(QStringLiteral("F_ID")).toInt();
        } else if (dmData->GetFieldInt(lookup) > 0) {
            // Taken meanwhile, or saved just before in this opening: the next free number.
            edtCode->setText(nextCode());
        }
    } catch (const TDbError &) {
        // A failed lookup stops the save before anything is written.
        saveFailed();
        return false;
    }
    QString code = edtCode->text().trimmed();
    bool written = false;
    {
        // The busy cursor lives only in this block, so it is gone before saveFailed or the list
        // refresh.
        TBusyCursor busy;
        try {
            // Insert maps F_Code to the parameter code; the record also carries nextCode for
            // another number, and an add gets an empty guard.
            const QString sql = modify ? fields().UpdateSql()
                                       : fields().InsertSql({{QStringLiteral("F_Code"), QStringLiteral("code")}});
            // The number is checked again where the row is written.
            TRecordSave record{m_table, modify ? id : 0, code, sql, fields().Params(), [this] { return nextCode(); },
                               modify ? m_guard : TRowGuard()};
            bool ok = false;
            // ok tells whether writeRecord accepted the record, and code is replaced by the number
            // the row was really saved under.
            const TGuardedSave how = RunGuardedSave(record.guard, [&] { ok = writeRecord(record, &code); }, fields().Captions());
            // On Reload the row is reread, so the form shows the stored values before false is
            // returned.
            if (how == TGuardedSave::Reload)
                reloadCurrentRow();
            if (how != TGuardedSave::Saved || !ok)
                return false;
            written = true;
        } catch (const TDbError &) {
            // rolled back: nothing of the record was written
        }
    }
    // written stays false when TDbError was thrown; the failure is reported once, after the busy
    // cursor is gone.
    if (!written) {
        saveFailed();
        return false;
    }
    // The saved number can differ from the proposed one, so it is shown and used to refresh the
    // list rows.
    edtCode->setText(code);
    refreshListRows(code);
    if (modify) {
        accept();
        return true;
    }
    // After an add the form is emptied but edtCode keeps the saved number, so the next save's
    // lookup finds it taken and proposes nextCode.
    ShowRecord(false);
    PageControl1->setCurrentIndex(0);
    if (QWidget *w = firstField())
        w->setFocus(Qt::OtherFocusReason);
    return true;
}
