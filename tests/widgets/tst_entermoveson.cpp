// Enter moves the focus on, as Tab would, with the grid and text-box exceptions.
#include "widgets/EnterMovesOn.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

// Each test builds its own form and installs the filter on it; the filter's variant decides how
// the memo is treated.
class TestEnterMovesOn : public QObject
{
    Q_OBJECT
private slots:
    void fullVariant();
    void compositeInputs();
    void focusOnlyVariant();
};

// The widgets' creation order sets the focus order Enter follows: first, memo, grid, last, button.
struct TForm : QWidget
{
    QLineEdit *first = new QLineEdit(this);
    QTextEdit *memo = new QTextEdit(this);
    QTableView *grid = new QTableView(this);
    QLineEdit *last = new QLineEdit(this);
    QPushButton *button = new QPushButton(QStringLiteral("确定"), this);
    // A 2 × 3 model, so a row has columns 0 to 2 for the wrap test.
    QStandardItemModel model{2, 3};

    TForm()
    {
        auto *l = new QVBoxLayout(this);
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(memo), static_cast<QWidget *>(grid),
                           static_cast<QWidget *>(last), static_cast<QWidget *>(button)})
            l->addWidget(w);
        grid->setModel(&model);
    }
};

void TestEnterMovesOn::fullVariant()
{
    TForm form;
    TEnterMovesOn::Install(&form, TEnterMovesOn::Full);
    form.show();
    form.activateWindow();
    // Focus is only given to widgets in the active window, so the steps below wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&form));

    form.first->setFocus();
    QTest::keyClick(form.first, Qt::Key_Return);
    QCOMPARE(form.focusWidget(), form.memo);
    // A multi-line text box keeps its Enter.
    QTest::keyClicks(form.memo, QStringLiteral("ab"));
    QTest::keyClick(form.memo, Qt::Key_Return);
    QTest::keyClicks(form.memo, QStringLiteral("cd"));
    QCOMPARE(form.memo->toPlainText(), QStringLiteral("ab\ncd"));
    QCOMPARE(form.focusWidget(), form.memo);
    // A grid moves to the next column, and from the last back to the first.
    form.grid->setFocus();
    // Starting at (1, 1), Return goes to column 2. Keypad Enter from there wraps to column 0 and
    // stays in row 1.
    form.grid->setCurrentIndex(form.model.index(1, 1));
    QTest::keyClick(form.grid, Qt::Key_Return);
    QCOMPARE(form.grid->currentIndex().column(), 2);
    QTest::keyClick(form.grid, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(form.grid->currentIndex().column(), 0);
    QCOMPARE(form.grid->currentIndex().row(), 1);
    // A focused button is left to press itself.
    form.button->setAutoDefault(true);
    QSignalSpy pressed(form.button, &QPushButton::clicked);
    form.last->setFocus();
    QTest::keyClick(form.last, Qt::Key_Return);
    QCOMPARE(form.focusWidget(), form.button);
    QTest::keyClick(form.button, Qt::Key_Return);
    QCOMPARE(pressed.count(), 1);
}

void TestEnterMovesOn::compositeInputs()
{
    // Combo boxes, spin boxes, date edits and check boxes: Enter leaves them as Tab would.
    QWidget form;
    auto *combo = new QComboBox(&form);
    // An editable combo has an inner line edit that can hold the focus, hence the isAncestorOf
    // check below.
    combo->setEditable(true);
    auto *spin = new QSpinBox(&form);
    auto *date = new QDateEdit(&form);
    auto *check = new QCheckBox(QStringLiteral("婚否"), &form);
    auto *last = new QLineEdit(&form);
    auto *l = new QVBoxLayout(&form);
    for (QWidget *w : {static_cast<QWidget *>(combo), static_cast<QWidget *>(spin), static_cast<QWidget *>(date),
                       static_cast<QWidget *>(check), static_cast<QWidget *>(last)})
        l->addWidget(w);
    TEnterMovesOn::Install(&form, TEnterMovesOn::Full);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    combo->setFocus();
    const QList<QWidget *> order = {spin, date, check, last};
    for (QWidget *expected : order) {
        // The key goes to whatever holds the focus now, which may be an inner child of the widget
        // expected.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QWidget *now = QApplication::focusWidget();
        QVERIFY2(now == expected || expected->isAncestorOf(now), expected->metaObject()->className());
    }
    // Return on the check box moved on without ticking it.
    QVERIFY(!check->isChecked());
}

void TestEnterMovesOn::focusOnlyVariant()
{
    TForm form;
    // With FocusOnly even the memo gives up Enter: the focus moves to the grid and no line break
    // is inserted.
    TEnterMovesOn::Install(&form, TEnterMovesOn::FocusOnly);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.memo->setFocus();
    QTest::keyClick(form.memo, Qt::Key_Return);
    QCOMPARE(form.focusWidget(), form.grid);
    QCOMPARE(form.memo->toPlainText(), QString());
}

QTEST_MAIN(TestEnterMovesOn)
#include "tst_entermoveson.moc"
