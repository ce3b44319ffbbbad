#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TRecordSet;

// "用户权限" / "角色权限": edits one operator, or one role with the permissions it holds. A new
// entry leaves the editor open and empty for the next one; a modified one closes it.
class TFrmLimitGl : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLimitGl(QWidget *parent = nullptr);

    // Both return the trimmed code when the editor closes with OK, otherwise empty text.
    QString EditOperator(const QString &code, bool modify);
    QString EditRole(const QString &code, bool modify);

    bool RoleMode() const { return m_roleMode; }
    bool Modify() const { return m_modify; }

    QTabWidget *PageControl1 = nullptr;
    QWidget *tsOper = nullptr;
    QWidget *tsPart = nullptr;
    QWidget *tsLimits = nullptr;
    QLineEdit *edtCode = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtPassWord = nullptr;
    QComboBox *cbbPart = nullptr;
    QPlainTextEdit *Mem1 = nullptr;
    QLineEdit *edtPartCode = nullptr;
    QLineEdit *edtPartName = nullptr;
    QPlainTextEdit *Mem2 = nullptr;
    QListWidget *clbPartLimit = nullptr;   // one item per permission; its data is the code
    QPushButton *Button1 = nullptr;        // 全选
    QPushButton *Button2 = nullptr;        // 清除
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;        // 保存
    QPushButton *BitBtn2 = nullptr;        // 退出
    TRecordSet *QryTable = nullptr;

public slots:
    bool BitBtn1Click();                   // true when saved
    void Button1Click();
    void Button2Click();

signals:
    // A save went through: the operator window reloads its lists.
    void Saved();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool saveOperator();
    bool saveRole();
    // The code box is filled and names no other row of the table; *editedId is the F_ID of the
    // row being modified.
    bool checkCode(const QString &table, QLineEdit *edit, const QString &emptyMessage, const QString &takenMessage,
                   int *editedId);
    // After a save: a modified entry closes the editor, a new one empties it for the next.
    void saved();
    void emptyOperatorPage();
    void emptyRolePage();
    void lockCode(QLineEdit *edit);
    void tickAll(bool on);
    void layoutLimitColumns();

    bool m_roleMode = false;
    bool m_modify = false;
    QString m_code;
    QString m_storedPassword;   // plain, of the operator being modified
};
