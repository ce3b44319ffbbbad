#pragma once

#include "rules/RowConflict.h"
#include "personnel/RecordForm.h"

#include <QImage>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class TDateCheckEdit;

// "员工档案编辑": one employee's file (a row of Employee) on three pages, with a photo that is
// copied into the folder "images" beside the program when the employee is saved.
class TFrmEmpEdit : public TRecordForm
{
    Q_OBJECT
public:
    explicit TFrmEmpEdit(QWidget *parent = nullptr);

    // Add: the empty form; the user types the employee number. Modify: QryTable holds a clone
    // of the list's employee rows and edtCode the number of the employee to show. Returns the
    // trimmed employee number when the form closed after a save in modify mode, else empty text.
    QString EditRecord(TEditMode mode);
    // Steps 1 to 3 of EditRecord without showing the form.
    void PrepareEdit(TEditMode mode);
    // The department a new employee starts in (the list's department); empty for none.
    void ProposeDepartment(const QString &department);

    void ShowRecord(bool load) override;
    bool btnAddClick() override;

    // The full path of the picture shown; empty when there is none.
    QString PhotoPath() const { return m_photoPath; }
    bool HasPicture() const { return !m_picture.isNull(); }

    // The folder the photos are copied into: "images" in the program's directory, or, where
    // that cannot be written, "images" beside the database. Empty when neither can be made.
    static QString PhotoFolder();
    // The directory whose "images" folder is tried first (the program's own unless set).
    static void SetProgramDir(const QString &dir);

    // 基本资料
    QTabWidget *PageControl1 = nullptr;
    QLineEdit *edtName = nullptr;
    QComboBox *cbbDept = nullptr;
    QComboBox *cbbSex = nullptr;
    QFrame *Panel3 = nullptr;
    QLabel *Image1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N2 = nullptr;             // 载入图片
    QAction *N1 = nullptr;             // 清空显示
    QComboBox *cbbZw = nullptr;
    QComboBox *cbbrsbz = nullptr;
    QComboBox *cbbeducation = nullptr;
    QComboBox *cbbxltype = nullptr;
    QComboBox *cbbForeign = nullptr;
    QLineEdit *edtcollege = nullptr;
    QLineEdit *edtzy = nullptr;
    TDateCheckEdit *dtpByDate = nullptr;
    QSpinBox *rceGl = nullptr;
    QComboBox *cbbGrade = nullptr;
    TDateCheckEdit *dtpBegDate = nullptr;
    TDateCheckEdit *dtpzzdate = nullptr;
    TDateCheckEdit *dtpEndDate = nullptr;
    QPlainTextEdit *Mem1 = nullptr;    // 获专业证书
    QCheckBox *CheckBox1 = nullptr;    // 离职
    // 私人资料
    TDateCheckEdit *dtpBirthday = nullptr;
    QLineEdit *edtSfz = nullptr;
    QComboBox *cbbFolk = nullptr;
    QComboBox *cbbZzmm = nullptr;
    QComboBox *cbbDeGree = nullptr;
    QLineEdit *edtAddress = nullptr;   // 籍贯 (F_Address)
    QLineEdit *edtNative = nullptr;    // 家庭住址 (F_Native)
    QComboBox *cbbContext = nullptr;
    QLineEdit *edtPhone = nullptr;
    QLineEdit *edtHandPhone = nullptr;
    QLineEdit *edtPostCode = nullptr;
    QPlainTextEdit *Mem2 = nullptr;    // 性恪
    QCheckBox *cbMarryIF = nullptr;
    QCheckBox *CheckBox2 = nullptr;    // 有无子女
    QPlainTextEdit *Mem3 = nullptr;    // 子女状况
    // 备注信息
    QLineEdit *ceJbGz = nullptr;
    QPlainTextEdit *Mem4 = nullptr;    // 人生信条
    QPlainTextEdit *mem5 = nullptr;    // 其他技能
    QPlainTextEdit *Mem6 = nullptr;    // 特长
    QPlainTextEdit *Mem7 = nullptr;    // 备注
    // below the pages
    QLineEdit *edtCode = nullptr;

public slots:
    // Picks a picture; one that cannot be read changes nothing.
    void Image1DblClick();
    void N1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edtCodeChange(const QString &text);
    bool loadPicture(const QString &path);
    void clearPicture();
    // Writes the photo to the target (a free name in the folder) through a temporary file.
    void storePhoto(const QString &target) const;
    // The file name in the folder, or the first free "name_2", "name_3" … beside it.
    static QString freePhotoName(const QString &folder, const QString &fileName);

    QString m_photoPath;
    QString m_storedPhoto;   // what the save writes to F_PhotoPath
    TRowGuard m_guard;       // the employee as shown when the change began
    QImage m_picture;
    QString m_typedCode;
    QString m_proposedDept;
};
