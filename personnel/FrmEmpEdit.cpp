/*
 * Builds the employee record dialog over the Employee table and saves it, photo included. The
 * constructor lays out three tabbed pages and the code box beneath them, then binds each input to
 * its column through the fields() chain, which later yields the SQL, the parameters and the
 * captions for a save. PrepareEdit, called on its own or through EditRecord around a modal exec,
 * loads or clears the form before it is shown, and ShowRecord also takes a snapshot of the loaded
 * row into m_guard. The photo is held as a path in m_photoPath and a picture in m_picture;
 * btnAddClick copies it into PhotoFolder under a free name through the save's beforeCommit hook.
 */
#include "personnel/FrmEmpEdit.h"

#include "data/DataDm.h"
#include "rules/EmployeeRules.h"
#include "storage/DbError.h"
#include "storage/DataDir.h"
#include "data/GuardedSave.h"
#include "widgets/Desktop.h"
#include "widgets/ShowMsg.h"
#include "storage/SqlDialect.h"
#include "personnel/RecordFormNavigator.h"
#include "widgets/Caption.h"
#include "widgets/DateCheckEdit.h"
#include "storage/RecordSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

// Set by SetProgramDir for the whole process; while it is empty, PhotoFolder starts from
// ProgramDataDir.
QString g_programDir;

// The folder `images` in the directory, made when missing; empty when it cannot be made or
// written.
QString writableImages(const QString &dir)
{
    // QDir of an empty string is the current directory, so an empty dir is refused rather than
    // making images there.
    if (dir.isEmpty())
        return {};
    const QString folder = QDir(dir).absoluteFilePath(QStringLiteral("images"));
    // The folder must be a directory after mkpath, whether it was made now or was already there.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return {};
    // Creating a temporary file proves the folder can be written; the probe deletes itself when it
    // goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.write-XXXXXX"));
    if (!probe.open())
        return {};
    return folder;
}

// The file name part of a path written with either separator.
QString fileNamePart(const QString &path)
{
    // lastIndexOf gives -1 when there is no separator, so cut + 1 is 0 and the whole text is kept;
    // for pics\a.jpg the backslash gives the cut and a.jpg is returned.
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// Shown whenever no picture is loaded; the double click and the menu it mentions are set up in the
// constructor.
const QString kNoPhotoText = QStringLiteral("无照片\n\n双击此处或右击选\n“载入图片”添加");

// A field the employee cannot be saved without: its caption stands out and its box says so.
void markRequired(QLabel *label, QLineEdit *edit)
{
    label->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; }"));
    label->setToolTip(QStringLiteral("必填"));
    edit->setPlaceholderText(QStringLiteral("必填"));
}

} // namespace

TFrmEmpEdit::TFrmEmpEdit(QWidget *parent)
    : TRecordForm(parent)
{
    fields().SetTable(QStringLiteral("Employee"));
    setObjectName(QStringLiteral("FrmEmpEdit"));
    setWindowTitle(QStringLiteral("员工档案编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/edit.png")));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    // Each call adds a tab with a four-column grid: columns 1 and 3 take the extra width and are
    // at least 170 pixels wide.
    auto page = [this](const QString &caption) {
        auto *w = new QWidget(PageControl1);
        auto *g = new QGridLayout(w);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(6);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        g->setColumnMinimumWidth(1, 170);
        g->setColumnMinimumWidth(3, 170);
        PageControl1->addTab(w, caption);
        return g;
    };
    // Lookup combos list the f_name column of the named table.
    auto combo = [this](const char *name, const char *table) {
        return newCombo(name, QStringLiteral("select f_name from ") + QLatin1String(table));
    };

    // 基本资料 -------------------------------------------------------------------------------
    QGridLayout *g1 = page(QStringLiteral("基本资料"));
    edtName = newEdit("edtName");
    cbbDept = combo("cbbDept", "DepartMent");
    cbbSex = new QComboBox(this);
    cbbSex->setObjectName(QStringLiteral("cbbSex"));
    cbbSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // No sex is preselected, so a new employee starts with none.
    cbbSex->setCurrentIndex(-1);
    cbbZw = combo("cbbZw", "zw");
    cbbrsbz = combo("cbbrsbz", "rsbz");
    cbbeducation = combo("cbbeducation", "education");
    cbbxltype = combo("cbbxltype", "xltype");
    cbbForeign = combo("cbbForeign", "Foreigns");
    edtcollege = newEdit("edtcollege");
    edtzy = newEdit("edtzy");
    dtpByDate = newDate("dtpByDate");
    // Years of service, 0 to 999.
    rceGl = new QSpinBox(this);
    rceGl->setObjectName(QStringLiteral("rceGl"));
    rceGl->setRange(0, 999);
    rceGl->setSuffix(QStringLiteral(" 年"));
    rceGl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbbGrade = combo("cbbGrade", "Grade");
    dtpBegDate = newDate("dtpBegDate");
    dtpzzdate = newDate("dtpzzdate");
    dtpEndDate = newDate("dtpEndDate");
    CheckBox1 = newCheck("CheckBox1", QStringLiteral("离职"));
    Mem1 = newMemo("Mem1");
    Mem1->setFixedHeight(60);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::StyledPanel);
    Panel3->setFrameShadow(QFrame::Sunken);
    Image1 = new QLabel(Panel3);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Scaled contents stretch any picture to the fixed 120×150 frame without keeping its aspect
    // ratio.
    Image1->setScaledContents(true);
    Image1->setFixedSize(120, 150);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setWordWrap(true);
    Image1->setStyleSheet(QStringLiteral("QLabel { color: #707070; }"));
    Image1->setText(kNoPhotoText);
    Image1->setToolTip(QStringLiteral("双击载入图片"));
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    // eventFilter catches the double click on the photo, since QLabel has no signal for it.
    Image1->installEventFilter(this);
    auto *panelLayout = new QVBoxLayout(Panel3);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(Image1);
    PopupMenu1 = new QMenu(this);
    N2 = PopupMenu1->addAction(QStringLiteral("载入图片"), this, &TFrmEmpEdit::Image1DblClick);
    N1 = PopupMenu1->addAction(QStringLiteral("清空显示"), this, &TFrmEmpEdit::N1Click);
    // The menu opens at the click point, mapped from label coordinates to screen coordinates.
    connect(Image1, &QLabel::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->exec(Image1->mapToGlobal(at)); });

    markRequired(addField(g1, 0, 0, QStringLiteral("姓  名："), edtName), edtName);
    addField(g1, 0, 1, QStringLiteral("部  门："), cbbDept);
    addField(g1, 1, 0, QStringLiteral("性  别："), cbbSex);
    addField(g1, 1, 1, QStringLiteral("职  务："), cbbZw);
    addField(g1, 2, 0, QStringLiteral("人事编制："), cbbrsbz);
    addField(g1, 2, 1, QStringLiteral("学  历："), cbbeducation);
    addField(g1, 3, 0, QStringLiteral("学历类别："), cbbxltype);
    addField(g1, 3, 1, QStringLiteral("掌握外语："), cbbForeign);
    addField(g1, 4, 0, QStringLiteral("毕业院校："), edtcollege);
    addField(g1, 4, 1, QStringLiteral("专  业："), edtzy);
    addField(g1, 5, 0, QStringLiteral("毕业时间："), dtpByDate);
    addField(g1, 5, 1, QStringLiteral("工  龄："), rceGl);
    addField(g1, 6, 0, QStringLiteral("技术职称："), cbbGrade);
    addField(g1, 6, 1, QStringLiteral("入职时间："), dtpBegDate);
    addField(g1, 7, 0, QStringLiteral("转正日期："), dtpzzdate);
    addField(g1, 7, 1, QStringLiteral("离职时间："), dtpEndDate);
    addField(g1, 8, 0, QStringLiteral("获专业证书："), Mem1, 1, 2);
    // The photo spans rows 0 to 5 of a fifth column, with 离职 below it in row 7.
    g1->addWidget(Panel3, 0, 4, 6, 1, Qt::AlignTop | Qt::AlignHCenter);
    g1->addWidget(CheckBox1, 7, 4);
    g1->setColumnMinimumWidth(4, 128);

    // 私人资料 -------------------------------------------------------------------------------
    QGridLayout *g2 = page(QStringLiteral("私人资料"));
    dtpBirthday = newDate("dtpBirthday");
    edtSfz = newEdit("edtSfz");
    cbbFolk = combo("cbbFolk", "Folk");
    cbbZzmm = combo("cbbZzmm", "ZzMm");
    cbbDeGree = combo("cbbDeGree", "DeGree");
    cbbContext = combo("cbbContext", "Context");
    edtAddress = newEdit("edtAddress");
    edtPhone = newEdit("edtPhone");
    edtNative = newEdit("edtNative");
    edtHandPhone = newEdit("edtHandPhone");
    edtPostCode = newEdit("edtPostCode");
    cbMarryIF = newCheck("cbMarryIF", QStringLiteral("婚否"));
    CheckBox2 = newCheck("CheckBox2", QStringLiteral("有无子女"));
    Mem2 = newMemo("Mem2");
    Mem3 = newMemo("Mem3");
    Mem2->setFixedHeight(60);
    Mem3->setFixedHeight(60);
    addField(g2, 0, 0, QStringLiteral("出生日期："), dtpBirthday);
    addField(g2, 0, 1, QStringLiteral("身份证号："), edtSfz);
    addField(g2, 1, 0, QStringLiteral("民  族："), cbbFolk);
    addField(g2, 1, 1, QStringLiteral("政治面貌："), cbbZzmm);
    addField(g2, 2, 0, QStringLiteral("本人身份："), cbbDeGree);
    addField(g2, 2, 1, QStringLiteral("户口性质："), cbbContext);
    addField(g2, 3, 0, QStringLiteral("籍  贯："), edtAddress);
    addField(g2, 3, 1, QStringLiteral("家庭电话："), edtPhone);
    addField(g2, 4, 0, QStringLiteral("家庭住址："), edtNative, 1, 2);
    addField(g2, 5, 0, QStringLiteral("手  机："), edtHandPhone);
    addField(g2, 5, 1, QStringLiteral("邮  编："), edtPostCode);
    auto *checks = new QHBoxLayout;
    checks->addWidget(cbMarryIF);
    checks->addSpacing(24);
    checks->addWidget(CheckBox2);
    checks->addStretch(1);
    g2->addLayout(checks, 6, 1, 1, 3);
    addField(g2, 7, 0, QStringLiteral("性  恪："), Mem2, 1, 2);
    addField(g2, 8, 0, QStringLiteral("子女状况："), Mem3, 1, 2);
    g2->setRowStretch(9, 1);

    // 备注信息 -------------------------------------------------------------------------------
    QGridLayout *g3 = page(QStringLiteral("备注信息"));
    ceJbGz = newMoneyEdit("ceJbGz");
    Mem4 = newMemo("Mem4");
    mem5 = newMemo("mem5");
    Mem6 = newMemo("Mem6");
    Mem7 = newMemo("Mem7");
    for (QPlainTextEdit *m : {Mem4, mem5, Mem6, Mem7})
        m->setFixedHeight(60);
    addField(g3, 0, 0, QStringLiteral("基本工资："), ceJbGz);
    addField(g3, 1, 0, QStringLiteral("人生信条："), Mem4, 1, 2);
    addField(g3, 2, 0, QStringLiteral("其他技能："), mem5, 1, 2);
    addField(g3, 3, 0, QStringLiteral("特  长："), Mem6, 1, 2);
    addField(g3, 4, 0, QStringLiteral("备  注："), Mem7, 1, 2);
    g3->setRowStretch(5, 1);

    // below the pages ----------------------------------------------------------------------
    edtCode = newEdit("edtCode");
    edtCode->setFixedWidth(120);
    // textChanged fires on setText as well as on typing, so m_typedCode follows every change.
    connect(edtCode, &QLineEdit::textChanged, this, &TFrmEmpEdit::edtCodeChange);
    markRequired(layOut(PageControl1, QStringLiteral("员工编号："), edtCode, true), edtCode);

    // The columns of Employee; longer texts are cut to the column's size when saved.
    fields()
        .Text(edtCode, QStringLiteral("F_Code"), 50, true).Param(QStringLiteral("code"))
        .Text(edtName, QStringLiteral("F_Name"), 50, true)
        .Text(cbbDept, QStringLiteral("F_Bm"), 50, true)
        .Choice(cbbSex, QStringLiteral("F_Sex"))
        .Text(cbbZw, QStringLiteral("F_Zw"), 50, true)
        .Text(cbbrsbz, QStringLiteral("F_RsBz"), 255, true)
        .Text(cbbeducation, QStringLiteral("F_Educate"), 50, true)
        .Text(cbbxltype, QStringLiteral("F_XlType"), 255, true)
        .Text(cbbForeign, QStringLiteral("F_Foreign"), 50, true)
        .Text(edtcollege, QStringLiteral("F_College"), 255, true)
        .Text(edtzy, QStringLiteral("F_Zy"), 50, true)
        // 毕业时间 and 入职时间 are dates from 1901-08-14 on; the others only after it.
        .Date(dtpByDate, QStringLiteral("F_ByDate"))
        .Integer(rceGl, QStringLiteral("F_Gl"))
        .Text(cbbGrade, QStringLiteral("F_Grade"), 50)
        .Date(dtpBegDate, QStringLiteral("F_BegDate"))
        .Date(dtpzzdate, QStringLiteral("F_ZzDate"), true)
        .Text(Mem1, QStringLiteral("F_ZyZs"), 100)
        .Date(dtpEndDate, QStringLiteral("F_EndDate"), true)
        .Check(CheckBox1, QStringLiteral("F_Flag"))
        .Date(dtpBirthday, QStringLiteral("F_Birthday"), true)
        .Text(edtSfz, QStringLiteral("F_Sfz"), 50)
        .Text(cbbFolk, QStringLiteral("F_Folk"), 50)
        .Text(cbbZzmm, QStringLiteral("F_ZzMm"), 50)
        .Text(cbbDeGree, QStringLiteral("F_DeGree"), 50)
        .Text(edtAddress, QStringLiteral("F_Address"), 255)
        .Text(edtNative, QStringLiteral("F_Native"), 50)
        .Text(cbbContext, QStringLiteral("F_Context"), 50)
        .Text(edtHandPhone, QStringLiteral("F_HandPhone"), 50)
        .Text(edtPhone, QStringLiteral("F_Phone"), 50)
        .Text(edtPostCode, QStringLiteral("F_PostCode"), 50)
        .Text(Mem2, QStringLiteral("F_Character"), 200)
        .Check(cbMarryIF, QStringLiteral("F_MarryIF"))
        .Check(CheckBox2, QStringLiteral("F_IfChild"))
        .Text(Mem3, QStringLiteral("F_Child"), 255)
        .Money(ceJbGz, QStringLiteral("F_JbGz"))
        .Text(Mem4, QStringLiteral("F_Relation"), 255)
        .Text(mem5, QStringLiteral("F_ZhPj"), 255)
        .Text(Mem6, QStringLiteral("F_Speciality"), 200)
        .Text(Mem7, QStringLiteral("F_Mem"), 255)
        // The photo's path in the folder it is copied to on saving.
        .Value(QStringLiteral("F_PhotoPath"), [this] { return QVariant(m_storedPhoto); });
}

// Applies to every form, since the directory is a static at namespace level.
void TFrmEmpEdit::SetProgramDir(const QString &dir)
{
    g_programDir = dir;
}

QString TFrmEmpEdit::PhotoFolder()
{
    // First choice: the program directory, or ProgramDataDir when none was set.
    const QString programDir = g_programDir.isEmpty() ? ProgramDataDir() : g_programDir;
    QString folder = writableImages(programDir);
    if (!folder.isEmpty())
        return folder;
    // The program's directory is read-only (an installed program): beside the database.
    const TConnSpec &target = dmData->adoCnn.Target();
    // For SQLite with a known file, the folder goes next to the database file; any other engine
    // uses the per-user AppDataLocation. An empty result means no folder could be made or written.
    const QString databaseDir = target.engine == TEngine::Sqlite && !target.file.isEmpty()
        ? QFileInfo(target.file).absolutePath()
        : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return writableImages(databaseDir);
}

QString TFrmEmpEdit::EditRecord(TEditMode mode)
{
    // Modal: the result is the trimmed code only when the dialog is accepted, otherwise an empty
    // string.
    PrepareEdit(mode);
    if (exec() == QDialog::Accepted)
        return edtCode->text().trimmed();
    return {};
}

void TFrmEmpEdit::PrepareEdit(TEditMode mode)
{
    if (mode == TEditMode::Modify) {
        beginEdit(mode, QStringLiteral(" - 修改记录"));
        // The row is found by the code already in edtCode, so that box must hold it before this
        // call.
        QryTable->Locate(QStringLiteral("F_Code"), edtCode->text());
        ShowRecord(true);
    } else {
        beginEdit(mode, QStringLiteral(" - 添加记录"));
        ShowRecord(false);
        // A new employee starts in the department passed to ProposeDepartment, if there is one.
        cbbDept->setEditText(m_proposedDept);
    }
}

void TFrmEmpEdit::ProposeDepartment(const QString &department)
{
    m_proposedDept = department;
}

void TFrmEmpEdit::showEvent(QShowEvent *event)
{
    // Each showing starts on the first page with the cursor in 姓名.
    TRecordForm::showEvent(event);
    PageControl1->setCurrentIndex(0);
    edtName->setFocus(Qt::OtherFocusReason);
}

bool TFrmEmpEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        Image1DblClick();
        // The double click is consumed; every other event goes on to the base class.
        return true;
    }
    return TRecordForm::eventFilter(watched, event);
}

void TFrmEmpEdit::edtCodeChange(const QString &text)
{
    m_typedCode = text;
}

void TFrmEmpEdit::ShowRecord(bool load)
{
    // The guard is reset on every call, so a cleared form carries no old row into a save.
    m_guard = TRowGuard();
    if (!load) {
        fields().Clear();
        m_photoPath.clear();
        clearPicture();
        return;
    }
    // With an inactive or empty table the form keeps what it showed, with a fresh guard.
    if (!QryTable->Active() || QryTable->IsEmpty())
        return;
    fields().Load(*QryTable);
    // Snapshot of the loaded columns; btnAddClick hands it to RunGuardedSave in Modify mode.
    m_guard.loaded = LoadedRow(*QryTable, fields().Columns());
    // The stored path is kept even when its file is missing, so a save leaves F_PhotoPath as it
    // was.
    m_photoPath = QryTable->AsString(QStringLiteral("F_PhotoPath"));
    clearPicture();
    // A path whose file is missing shows the no-photo text.
    if (!m_photoPath.trimmed().isEmpty() && QFileInfo::exists(m_photoPath))
        loadPicture(m_photoPath);
}

bool TFrmEmpEdit::loadPicture(const QString &path)
{
    QImageReader reader(path);
    // The format is taken from the bytes, so a picture with a wrong extension still loads.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    // An unreadable file leaves the shown picture and m_picture untouched.
    if (image.isNull())
        return false;
    m_picture = image;
    Image1->setPixmap(QPixmap::fromImage(image));
    return true;
}

void TFrmEmpEdit::clearPicture()
{
    m_picture = QImage();
    Image1->clear();
    // Without a photo the frame says how to add one.
    Image1->setText(kNoPhotoText);
}

void TFrmEmpEdit::Image1DblClick()
{
    const QString path = Desktop().GetOpenFileName(
        this, QStringLiteral("载入图片"), QString(),
        QStringLiteral("Image Files (*.bmp *.jpg *.jpeg *.gif *.ico *.png);;Bitmap Files (*.jpg *.jpeg);;"
                       "Bitmap Files (*.gif);;Bitmap Files (*.bmp);;Icons (*.ico);;PNG Files (*.png);;"
                       "All files (*)"));
    if (path.isEmpty())
        return;
    // Stored as an absolute path, so later checks and the copy do not depend on the working
    // directory.
    const QString full = QFileInfo(path).absoluteFilePath();
    // A file that is no picture leaves the photo as it was.
    if (loadPicture(full))
        m_photoPath = full;
}

void TFrmEmpEdit::N1Click()
{
    // The next save then writes an empty F_PhotoPath, since the photo block is skipped.
    m_photoPath.clear();
    clearPicture();
}

QString TFrmEmpEdit::freePhotoName(const QString &folder, const QString &fileName)
{
    // With no name the base is photo. completeBaseName keeps all but the last suffix: if a.b.jpg
    // exists, the loop tries a.b_2.jpg, then a.b_3.jpg.
    const QFileInfo info(fileName.isEmpty() ? QStringLiteral("photo") : fileName);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const QDir dir(folder);
    QString candidate = dir.absoluteFilePath(base + suffix);
    // Another employee's photo of the same name stays his: this one gets a name of its own.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = dir.absoluteFilePath(QStringLiteral("%1_%2%3").arg(base).arg(n).arg(suffix));
    return candidate;
}

void TFrmEmpEdit::storePhoto(const QString &target) const
{
    // Written beside its place first and renamed into it, so that no half-written photo is ever
    // found under the name.
    QTemporaryFile temp(QFileInfo(target).absolutePath() + QStringLiteral("/.photo-XXXXXX"));
    if (!temp.open())
        throw TDbError(QStringLiteral("照片保存失败：") + target);
    const QString source = QFileInfo(m_photoPath).absoluteFilePath();
    QFile in(source);
    // The chosen file's bytes are copied unchanged while it can still be read.
    if (in.open(QIODevice::ReadOnly)) {
        if (temp.write(in.readAll()) < 0)
            throw TDbError(QStringLiteral("照片复制失败：") + target);
    } else if (m_picture.isNull() || !m_picture.save(&temp, QFileInfo(target).suffix().toLatin1().constData())) {
        // The file is gone since it was chosen: the picture on the form is written in its place.
        throw TDbError(QStringLiteral("照片保存失败：") + target);
    }
    if (!temp.flush())
        throw TDbError(QStringLiteral("照片保存失败：") + target);
    temp.close();
    // Each failure throws TDbError, the type btnAddClick catches around the save.
    if (!temp.rename(target))
        throw TDbError(QStringLiteral("照片保存失败：") + target);
    // After the rename the temporary object names the target; auto-removal is turned off so its
    // destructor leaves the photo in place.
    temp.setAutoRemove(false);
}

bool TFrmEmpEdit::btnAddClick()
{
    // A number of blanks is no number.
    if (edtCode->text().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("员工编号不能为空！"), 1);
        edtCode->setFocus(Qt::OtherFocusReason);
        return false;
    }
    fitTexts();
    const bool modify = EditMode() == TEditMode::Modify;
    // Add mode uses id 0 and an empty old name.
    const int editedId = modify ? QryTable->FieldValue(QStringLiteral("F_ID")).toInt() : 0;
    const QString oldName = modify ? QryTable->AsString(QStringLiteral("F_Name")) : QString();
    const QString newName = edtName->text().trimmed();
    bool carryRecords = true;
    try {
        // Records find their employee by name: a second employee of a name makes them ambiguous.
        if (!newName.isEmpty() && newName != oldName && EmployeesNamed(dmData->adoCnn, newName, editedId) > 0)
            ShowMsg(QStringLiteral("已有员工叫“%1”。日常记录按姓名归属，同名员工的记录将无法分辨。").arg(newName), 2);
        if (modify && newName != oldName && !oldName.trimmed().isEmpty()
            && EmployeesNamed(dmData->adoCnn, oldName, editedId) > 0) {
            // ShowMsg returning 1 means 确定: the records under the old name follow the rename, and
            // any other answer keeps their name.
            carryRecords = ShowMsg(QStringLiteral("还有其他员工也叫“%1”，姓名为“%1”的日常记录无法分辨属于谁。\n"
                                                  "确定：这些记录一并改为“%2”；取消：记录保留原姓名。")
                                       .arg(oldName, newName),
                                   1)
                == 1;
        }
    } catch (const TDbError &) {
        // A database error during these checks stops the save before this method writes anything.
        saveFailed();
        return false;
    }

    const QString code = edtCode->text().trimmed();
    bool written = false;
    bool duplicate = false;
    // Starts as Saved: if an exception ends the try before RunGuardedSave sets it, written stays
    // false and the save ends in saveFailed.
    TGuardedSave how = TGuardedSave::Saved;
    QString storedPhoto;
    QString placedPhoto;   // a photo file this save put into the folder
    {
        TBusyCursor busy;
        try {
            TEmployeeSave save;
            save.id = editedId;
            save.carryRecords = carryRecords;
            // The photo path the row holds now, compared with the form's path to see whether the
            // photo changed.
            const QString keptPhoto = modify ? QryTable->AsString(QStringLiteral("F_PhotoPath")) : QString();
            if (!m_photoPath.trimmed().isEmpty()) {
                const bool nothingToCopy = !QFileInfo::exists(m_photoPath) && m_picture.isNull();
                // Re-saving with the same photo, whose file still exists, keeps its path. A newly
                // chosen file is copied, and so is a row whose file is gone while a picture is
                // still on screen; that picture is written from m_picture.
                if ((modify && m_photoPath == keptPhoto && QFileInfo::exists(keptPhoto)) || nothingToCopy) {
                    // His own copy is kept as it is; a file gone from the disk stays named.
                    storedPhoto = m_photoPath;
                } else {
                    const QString folder = PhotoFolder();
                    if (folder.isEmpty())
                        throw TDbError(QStringLiteral("照片目录无法建立"));
                    storedPhoto = freePhotoName(folder, fileNamePart(m_photoPath));
                    // The copy is put off to the save's beforeCommit hook; placedPhoto records the
                    // file once it is written, so the catch below can remove it. Both are captured
                    // by reference and live until the block ends.
                    save.beforeCommit = [this, &storedPhoto, &placedPhoto] {
                        storePhoto(storedPhoto);
                        placedPhoto = storedPhoto;
                    };
                }
            }
            if (modify) {
                save.sql = fields().UpdateSql();
            } else {
                save.sql = fields().InsertSql();
            }
            // Must come before Params: the F_PhotoPath value reads m_storedPhoto when the
            // parameters are taken.
            m_storedPhoto = storedPhoto;
            save.params = fields().Params();
            // Only a modified row is checked against its loaded snapshot; a new row keeps the
            // default guard.
            if (modify)
                save.guard = m_guard;
            how = RunGuardedSave(save.guard, [&] {
                const TEmployeeSaveResult result = SaveEmployee(dmData->adoCnn, save);
                duplicate = result.duplicateCode;
                // A duplicate code counts as not written and is reported below instead of through
                // saveFailed.
                written = !duplicate;
            }, fields().Captions());
        } catch (const TDbError &) {
            // rolled back; a photo placed for this save goes again
            if (!placedPhoto.isEmpty())
                QFile::remove(placedPhoto);
        }
    }
    // Reload refreshes the current row from the table; any outcome but Saved ends here.
    if (how == TGuardedSave::Reload)
        reloadCurrentRow();
    if (how != TGuardedSave::Saved)
        return false;
    if (duplicate) {
        ShowMsg(QStringLiteral("员工编号重复，请重新输入！"), 0);
        edtCode->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!written) {
        saveFailed();
        return false;
    }
    // The form now refers to the stored copy, not to the file first chosen.
    m_photoPath = storedPhoto;
    refreshListRows(code);
    if (modify) {
        // A modified employee closes the dialog as accepted, which makes EditRecord return the
        // code.
        accept();
        return true;
    }
    // Add mode stays open for the next employee: the form is cleared, the proposed department is
    // restored, the first page is shown and the cursor goes to 姓名.
    ShowRecord(false);
    cbbDept->setEditText(m_proposedDept);
    PageControl1->setCurrentIndex(0);
    edtName->setFocus(Qt::OtherFocusReason);
    return true;
}
