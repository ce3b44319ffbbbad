#include "personnel/FrmEmpEdit.h"

#include "data/DataDm.h"
#include "rules/EmployeeRules.h"
#include "storage/DbError.h"
#include "storage/DataDir.h"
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

QString g_programDir;

// The folder `images` in the directory, made when missing; empty when it cannot be made or
// written.
QString writableImages(const QString &dir)
{
    if (dir.isEmpty())
        return {};
    const QString folder = QDir(dir).absoluteFilePath(QStringLiteral("images"));
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return {};
    QTemporaryFile probe(folder + QStringLiteral("/.write-XXXXXX"));
    if (!probe.open())
        return {};
    return folder;
}

// The file name part of a path written with either separator.
QString fileNamePart(const QString &path)
{
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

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
    setObjectName(QStringLiteral("FrmEmpEdit"));
    setWindowTitle(QStringLiteral("员工档案编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/edit.png")));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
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
    cbbSex->setCurrentIndex(-1);
    cbbZw = combo("cbbZw", "zw");
    cbbrsbz = combo("cbbrsbz", "rsbz");
    cbbeducation = combo("cbbeducation", "education");
    cbbxltype = combo("cbbxltype", "xltype");
    cbbForeign = combo("cbbForeign", "Foreigns");
    edtcollege = newEdit("edtcollege");
    edtzy = newEdit("edtzy");
    dtpByDate = newDate("dtpByDate");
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
    Image1->setScaledContents(true);
    Image1->setFixedSize(120, 150);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setWordWrap(true);
    Image1->setStyleSheet(QStringLiteral("QLabel { color: #707070; }"));
    Image1->setText(kNoPhotoText);
    Image1->setToolTip(QStringLiteral("双击载入图片"));
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    Image1->installEventFilter(this);
    auto *panelLayout = new QVBoxLayout(Panel3);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(Image1);
    PopupMenu1 = new QMenu(this);
    N2 = PopupMenu1->addAction(QStringLiteral("载入图片"), this, &TFrmEmpEdit::Image1DblClick);
    N1 = PopupMenu1->addAction(QStringLiteral("清空显示"), this, &TFrmEmpEdit::N1Click);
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
    connect(edtCode, &QLineEdit::textChanged, this, &TFrmEmpEdit::edtCodeChange);
    createCommands(true);
    auto *codeLabel = new QLabel(QStringLiteral("员工编号："), this);
    SetCaption(codeLabel, edtCode);
    markRequired(codeLabel, edtCode);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(codeLabel);
    bottom->addWidget(edtCode);
    bottom->addSpacing(8);
    bottom->addWidget(dbnLl);
    bottom->addStretch(1);
    bottom->addWidget(btnAdd);
    bottom->addWidget(btnClear);
    bottom->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Column sizes of Employee: longer texts are cut when saved.
    const struct
    {
        QWidget *control;
        const char16_t *caption;
        int size;
        bool trimmed;
    } sized[] = {
        {edtName, u"姓  名：", 50, true},         {cbbDept, u"部  门：", 50, true},
        {cbbZw, u"职  务：", 50, true},           {cbbrsbz, u"人事编制：", 255, true},
        {cbbeducation, u"学  历：", 50, true},    {cbbxltype, u"学历类别：", 255, true},
        {cbbForeign, u"掌握外语：", 50, true},    {edtcollege, u"毕业院校：", 255, true},
        {edtzy, u"专  业：", 50, true},           {cbbGrade, u"技术职称：", 50, false},
        {Mem1, u"获专业证书：", 100, false},      {edtSfz, u"身份证号：", 50, false},
        {cbbFolk, u"民  族：", 50, false},        {cbbZzmm, u"政治面貌：", 50, false},
        {cbbDeGree, u"本人身份：", 50, false},    {edtAddress, u"籍  贯：", 255, false},
        {edtNative, u"家庭住址：", 50, false},    {cbbContext, u"户口性质：", 50, false},
        {edtPhone, u"家庭电话：", 50, false},     {edtHandPhone, u"手  机：", 50, false},
        {edtPostCode, u"邮  编：", 50, false},    {Mem2, u"性  恪：", 200, false},
        {Mem3, u"子女状况：", 255, false},        {Mem4, u"人生信条：", 255, false},
        {mem5, u"其他技能：", 255, false},        {Mem6, u"特  长：", 200, false},
        {Mem7, u"备  注：", 255, false},          {edtCode, u"员工编号：", 50, true},
    };
    for (const auto &s : sized)
        limitText(s.control, QString::fromUtf16(s.caption), s.size, s.trimmed);
}

void TFrmEmpEdit::SetProgramDir(const QString &dir)
{
    g_programDir = dir;
}

QString TFrmEmpEdit::PhotoFolder()
{
    const QString programDir = g_programDir.isEmpty() ? ProgramDataDir() : g_programDir;
    QString folder = writableImages(programDir);
    if (!folder.isEmpty())
        return folder;
    // The program's directory is read-only (an installed program): beside the database.
    const TConnSpec &target = dmData->adoCnn.Target();
    const QString databaseDir = target.engine == TEngine::Sqlite && !target.file.isEmpty()
        ? QFileInfo(target.file).absolutePath()
        : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return writableImages(databaseDir);
}

QString TFrmEmpEdit::EditRecord(TEditMode mode)
{
    PrepareEdit(mode);
    if (exec() == QDialog::Accepted)
        return edtCode->text().trimmed();
    return {};
}

void TFrmEmpEdit::PrepareEdit(TEditMode mode)
{
    if (mode == TEditMode::Modify) {
        beginEdit(mode, QStringLiteral(" - 修改记录"));
        QryTable->Locate(QStringLiteral("F_Code"), edtCode->text());
        ShowRecord(true);
    } else {
        beginEdit(mode, QStringLiteral(" - 添加记录"));
        ShowRecord(false);
        cbbDept->setEditText(m_proposedDept);
    }
}

void TFrmEmpEdit::ProposeDepartment(const QString &department)
{
    m_proposedDept = department;
}

void TFrmEmpEdit::showEvent(QShowEvent *event)
{
    TRecordForm::showEvent(event);
    PageControl1->setCurrentIndex(0);
    edtName->setFocus(Qt::OtherFocusReason);
}

bool TFrmEmpEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        Image1DblClick();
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
    if (!load) {
        for (QLineEdit *e : {edtName, edtcollege, edtzy, edtSfz, edtAddress, edtNative, edtPhone, edtHandPhone,
                             edtPostCode, edtCode})
            e->clear();
        for (QComboBox *c : {cbbDept, cbbZw, cbbrsbz, cbbeducation, cbbxltype, cbbForeign, cbbGrade, cbbFolk,
                             cbbZzmm, cbbDeGree, cbbContext})
            c->setEditText(QString());
        cbbSex->setCurrentIndex(-1);
        for (QPlainTextEdit *m : {Mem1, Mem2, Mem3, Mem4, mem5, Mem6, Mem7})
            m->clear();
        for (TDateCheckEdit *d : {dtpByDate, dtpBegDate, dtpzzdate, dtpEndDate, dtpBirthday})
            clearDate(d);
        rceGl->setValue(0);
        setMoney(ceJbGz, 0.0);
        for (QCheckBox *c : {CheckBox1, cbMarryIF, CheckBox2})
            c->setChecked(false);
        m_photoPath.clear();
        clearPicture();
        return;
    }
    if (!QryTable->Active() || QryTable->IsEmpty())
        return;
    auto text = [this](const char *field) { return QryTable->AsString(QLatin1String(field)); };
    auto flag = [this](const char *field) { return QryTable->FieldValue(QLatin1String(field)).toBool(); };
    edtName->setText(text("F_Name"));
    cbbDept->setEditText(text("F_Bm"));
    cbbSex->setCurrentIndex(flag("F_Sex") ? 0 : 1);
    cbbZw->setEditText(text("F_Zw"));
    cbbrsbz->setEditText(text("F_RsBz"));
    cbbeducation->setEditText(text("F_educate"));
    cbbxltype->setEditText(text("F_xltype"));
    cbbForeign->setEditText(text("F_foreign"));
    edtcollege->setText(text("F_college"));
    edtzy->setText(text("F_zy"));
    rceGl->setValue(QryTable->FieldValue(QStringLiteral("F_GL")).toInt());
    cbbGrade->setEditText(text("F_Grade"));
    Mem1->setPlainText(text("F_ZyZs"));
    CheckBox1->setChecked(flag("F_Flag"));
    edtSfz->setText(text("F_sfz"));
    cbbFolk->setEditText(text("F_Folk"));
    cbbZzmm->setEditText(text("F_ZzMm"));
    cbbDeGree->setEditText(text("F_Degree"));
    edtAddress->setText(text("F_Address"));
    edtNative->setText(text("F_Native"));
    cbbContext->setEditText(text("F_Context"));
    edtPhone->setText(text("F_Phone"));
    edtHandPhone->setText(text("F_HandPhone"));
    edtPostCode->setText(text("F_PostCode"));
    Mem2->setPlainText(text("F_Character"));
    cbMarryIF->setChecked(flag("F_MarryIF"));
    CheckBox2->setChecked(flag("F_IfChild"));
    Mem3->setPlainText(text("F_Child"));
    setMoney(ceJbGz, QryTable->FieldValue(QStringLiteral("F_JbGz")));
    Mem4->setPlainText(text("F_Relation"));
    mem5->setPlainText(text("F_ZhPj"));
    Mem6->setPlainText(text("F_Speciality"));
    Mem7->setPlainText(text("F_Mem"));
    edtCode->setText(text("F_Code"));
    // 毕业时间 and 入职时间 are dates from 1901-08-14 on; the others only after it.
    loadDate(dtpByDate, QryTable->FieldValue(QStringLiteral("F_byDate")));
    loadDate(dtpBegDate, QryTable->FieldValue(QStringLiteral("F_BegDate")));
    loadDate(dtpzzdate, QryTable->FieldValue(QStringLiteral("F_zzdate")), true);
    loadDate(dtpEndDate, QryTable->FieldValue(QStringLiteral("F_EndDate")), true);
    loadDate(dtpBirthday, QryTable->FieldValue(QStringLiteral("F_Birthday")), true);
    m_photoPath = text("F_PhotoPath");
    clearPicture();
    if (!m_photoPath.trimmed().isEmpty() && QFileInfo::exists(m_photoPath))
        loadPicture(m_photoPath);
}

bool TFrmEmpEdit::loadPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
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
    const QString full = QFileInfo(path).absoluteFilePath();
    // A file that is no picture leaves the photo as it was.
    if (loadPicture(full))
        m_photoPath = full;
}

void TFrmEmpEdit::N1Click()
{
    m_photoPath.clear();
    clearPicture();
}

QString TFrmEmpEdit::freePhotoName(const QString &folder, const QString &fileName)
{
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
    if (!temp.rename(target))
        throw TDbError(QStringLiteral("照片保存失败：") + target);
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
            carryRecords = ShowMsg(QStringLiteral("还有其他员工也叫“%1”，姓名为“%1”的日常记录无法分辨属于谁。\n"
                                                  "确定：这些记录一并改为“%2”；取消：记录保留原姓名。")
                                       .arg(oldName, newName),
                                   1)
                == 1;
        }
    } catch (const TDbError &) {
        saveFailed();
        return false;
    }

    const QString code = edtCode->text().trimmed();
    bool written = false;
    bool duplicate = false;
    QString storedPhoto;
    QString placedPhoto;   // a photo file this save put into the folder
    {
        TBusyCursor busy;
        try {
            TEmployeeSave save;
            save.id = editedId;
            save.carryRecords = carryRecords;
            const QString keptPhoto = modify ? QryTable->AsString(QStringLiteral("F_PhotoPath")) : QString();
            if (!m_photoPath.trimmed().isEmpty()) {
                if (modify && m_photoPath == keptPhoto && QFileInfo::exists(keptPhoto)) {
                    storedPhoto = keptPhoto;   // his own copy: kept as it is
                } else {
                    const QString folder = PhotoFolder();
                    if (folder.isEmpty())
                        throw TDbError(QStringLiteral("照片目录无法建立"));
                    storedPhoto = freePhotoName(folder, fileNamePart(m_photoPath));
                    save.beforeCommit = [this, &storedPhoto, &placedPhoto] {
                        storePhoto(storedPhoto);
                        placedPhoto = storedPhoto;
                    };
                }
            }
            if (modify) {
                save.sql = QStringLiteral(
                    "Update Employee Set F_name = :Name,F_bm = :bm,f_sex = :sex,f_zw = :zw, f_Rsbz = :Rsbz,"
                    "F_educate = :educate,F_xltype = :xltype,F_foreign = :foreign, F_college = :college,"
                    "F_Zy = :Zy,F_byDate = :ByDate,F_gl = :gl,f_grade = :grade, f_begdate = :begdate,"
                    "f_zzdate = :zzdate,F_zyzs = :zyzs,F_enddate = :enddate, f_flag = :flag,F_Birthday = :Birthday,"
                    "F_sfz = :sfz,F_folk = :folk, F_zzmm = :zzmm,F_degree = :degree,F_address = :address,"
                    "f_native = :native, F_Context = :Context,F_Handphone = :Handphone,f_phone = :phone,"
                    "F_postcode = :postcode, F_character = :character,F_MarryIf = :MarryIf,f_ifChild = :ifChild, "
                    "f_child = :Child,f_JbGz = :JbGz,f_Relation = :Relation,f_Zhpj = :zhpj, "
                    "f_speciality = :speciality,f_mem = :mem,f_code = :code,F_PhotoPath = :PhotoPath "
                    "Where f_ID = :ID ");
            } else {
                save.sql = QStringLiteral(
                    "Insert into Employee(f_code,f_Name,f_bm,f_sex,f_zw,f_rsbz, f_educate,f_xltype,f_foreign,"
                    "f_college,f_zy,f_byDate,f_Gl, f_grade,f_begdate,f_zzdate,F_zyzs,f_enddate,f_flag, F_BirthDay,"
                    "F_sfz,f_Folk,f_ZzMm,f_DeGree,f_address,F_Native, f_Context,F_HandPhone,F_Phone,F_PostCode,"
                    "F_character, F_MarryIF,f_ifchild,f_child, F_JbGz,F_Relation,f_ZhPj,f_Speciality,F_Mem,"
                    "F_photoPath) Values(:code,:Name,:bm,:sex,:zw,:rsbz, :educate,:xltype,:foreign,:college,:zy,"
                    ":bydate,:Gl, :grade,:begdate,:zzdate,:zyzs,:enddate,:flag, :Birthday,:sfz,:folk,:zzMm,"
                    ":deGree,:address,:Native, :Context,:HandPhone,:Phone,:Postcode,:Character, :MarryIf,:ifChild,"
                    ":Child, :JbGz,:Relation,:zhpj,:speciality,:Mem,:PhotoPath) ");
            }
            TParams &params = save.params;
            auto set = [&params](const char *name, const QVariant &value) { params.insert(QLatin1String(name), value); };
            set("Name", edtName->text().trimmed());
            set("bm", cbbDept->currentText().trimmed());
            set("sex", cbbSex->currentIndex() == 0);
            set("zw", cbbZw->currentText().trimmed());
            set("rsbz", cbbrsbz->currentText().trimmed());
            set("educate", cbbeducation->currentText().trimmed());
            set("xltype", cbbxltype->currentText().trimmed());
            set("foreign", cbbForeign->currentText().trimmed());
            set("college", edtcollege->text().trimmed());
            set("zy", edtzy->text().trimmed());
            set("bydate", dateParam(dtpByDate));
            set("Gl", rceGl->value());
            set("grade", cbbGrade->currentText());
            set("begdate", dateParam(dtpBegDate));
            set("zzdate", dateParam(dtpzzdate));
            set("enddate", dateParam(dtpEndDate));
            set("zyzs", Mem1->toPlainText());
            set("flag", CheckBox1->isChecked());
            set("Birthday", dateParam(dtpBirthday));
            set("sfz", edtSfz->text());
            set("folk", cbbFolk->currentText());
            set("zzMm", cbbZzmm->currentText());
            set("deGree", cbbDeGree->currentText());
            set("address", edtAddress->text());
            set("Native", edtNative->text());
            set("Context", cbbContext->currentText());
            set("Phone", edtPhone->text());
            set("HandPhone", edtHandPhone->text());
            set("Postcode", edtPostCode->text());
            set("Character", Mem2->toPlainText());
            set("MarryIf", cbMarryIF->isChecked());
            set("ifChild", CheckBox2->isChecked());
            set("Child", Mem3->toPlainText());
            set("JbGz", moneyText(ceJbGz));
            set("Relation", Mem4->toPlainText());
            set("zhpj", mem5->toPlainText());
            set("speciality", Mem6->toPlainText());
            set("Mem", Mem7->toPlainText());
            set("code", code);
            set("PhotoPath", storedPhoto);
            const TEmployeeSaveResult result = SaveEmployee(dmData->adoCnn, save);
            duplicate = result.duplicateCode;
            written = !duplicate;
        } catch (const TDbError &) {
            // rolled back; a photo placed for this save goes again
            if (!placedPhoto.isEmpty())
                QFile::remove(placedPhoto);
        }
    }
    if (duplicate) {
        ShowMsg(QStringLiteral("员工编号重复，请重新输入！"), 0);
        edtCode->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!written) {
        saveFailed();
        return false;
    }
    m_photoPath = storedPhoto;
    refreshListRows(code);
    if (modify) {
        accept();
        return true;
    }
    ShowRecord(false);
    cbbDept->setEditText(m_proposedDept);
    PageControl1->setCurrentIndex(0);
    edtName->setFocus(Qt::OtherFocusReason);
    return true;
}
