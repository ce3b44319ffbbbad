// The browse/edit state of the list and master-data windows: which commands, inputs and keys
// work in each state, and Esc.
#include "widgets/BrowseEditState.h"
#include "widgets/ListToolBar.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

// Each test builds its own TWindow, so no state carries over between rows of the data-driven test.
class TestBrowseEditState : public QObject
{
    Q_OBJECT
private slots:
    void keysFollowTheState_data();
    void keysFollowTheState();
    void inputsAndButtons();
};

namespace {

// A window with the editing commands on its tool bar, an input and the state over them; Esc
// cancels while editing and closes otherwise.
class TWindow : public QDialog
{
public:
    // AddEditCommands fills the five action pointers, which the state set-up below then uses. It
    // must therefore come before the chain on the state.
    TWindow()
    {
        QToolBar *bar = NewListToolBar(this);
        AddEditCommands(bar, tbNew, tbEdit, tbDel, tbSave, tbCancel);
        input = new QLineEdit(this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(bar);
        layout->addWidget(input);
        // The tests show the split. The Commands are enabled only while browsing, Save and Cancel
        // only while editing, and the Inputs only while editing.
        state.Commands({tbNew, tbEdit, tbDel}).SaveCancel(tbSave, tbCancel).Inputs({input});
        // Logs the editing flag of each switch. inputsAndButtons expects {false, true} after
        // SetBrowsing and then SetEditing(true), so the first SetBrowsing on a new window already
        // reports a switch.
        state.OnSwitch([this](bool editing) { switches << editing; });
    }
    // QDialog calls reject for Esc. Escape returns true when it used the key (while editing it
    // triggers cancel), and only otherwise does the dialog close.
    void reject() override
    {
        if (!state.Escape())
            QDialog::reject();
    }

    // The tool bar, parented to the dialog, holds the actions; these are plain pointers set by
    // AddEditCommands.
    QAction *tbNew, *tbEdit, *tbDel, *tbSave, *tbCancel;
    QLineEdit *input;
    TBrowseEditState state;
    QList<bool> switches;
};

} // namespace

// Each row names the state, a key, and the objectName of the action the key must trigger.
void TestBrowseEditState::keysFollowTheState_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("ran");   // the command the key runs; empty: none

    // A key bound to a command that is disabled in the current state does nothing. That is why
    // each key is tried in both states.
    const QKeySequence ctrlA(Qt::CTRL | Qt::Key_A), ctrlE(Qt::CTRL | Qt::Key_E), ctrlS(Qt::CTRL | Qt::Key_S);
    const QKeySequence del(Qt::Key_Delete);
    QTest::newRow("browsing: Ctrl+A new") << false << ctrlA << "tbNew";
    QTest::newRow("browsing: Ctrl+E edit") << false << ctrlE << "tbEdit";
    QTest::newRow("browsing: Delete deletes") << false << del << "tbDel";
    QTest::newRow("browsing: Ctrl+S nothing") << false << ctrlS << "";
    QTest::newRow("editing: Ctrl+S save") << true << ctrlS << "tbSave";
    QTest::newRow("editing: Ctrl+A nothing") << true << ctrlA << "";
    QTest::newRow("editing: Ctrl+E nothing") << true << ctrlE << "";
    QTest::newRow("editing: Delete nothing") << true << del << "";
}

void TestBrowseEditState::keysFollowTheState()
{
    QFETCH(bool, editing);
    QFETCH(QKeySequence, key);
    QFETCH(QString, ran);

    TWindow w;
    w.show();
    // Actions' shortcuts fire only in the active window by default, so the key would be lost
    // before activation.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.state.SetEditing(editing);
    QStringList triggered;
    // Connected after SetEditing, so only the key press below is recorded. The names compared are
    // the actions' objectNames, which must read "tbNew" and so on.
    for (QAction *a : {w.tbNew, w.tbEdit, w.tbDel, w.tbSave, w.tbCancel})
        connect(a, &QAction::triggered, &w, [&triggered, a] { triggered << a->objectName(); });
    w.setFocus();
    QTest::keySequence(&w, key);
    // At most one action may fire. For example, Ctrl+S while browsing must leave the list empty.
    QCOMPARE(triggered, ran.isEmpty() ? QStringList() : QStringList{ran});
}

void TestBrowseEditState::inputsAndButtons()
{
    TWindow w;
    w.state.SetBrowsing();
    QVERIFY(!w.state.Editing());
    QVERIFY(!w.input->isEnabled());
    QVERIFY(w.tbNew->isEnabled() && !w.tbSave->isEnabled() && !w.tbCancel->isEnabled());

    w.state.SetEditing(true);
    QVERIFY(w.state.Editing());
    QVERIFY(w.input->isEnabled());
    QVERIFY(!w.tbNew->isEnabled() && !w.tbEdit->isEnabled() && !w.tbDel->isEnabled());
    QVERIFY(w.tbSave->isEnabled() && w.tbCancel->isEnabled());
    QCOMPARE(w.switches, QList<bool>({false, true}));

    // Esc while editing runs cancel and keeps the window; the window's cancel ends editing.
    QSignalSpy cancelled(w.tbCancel, &QAction::triggered);
    QSignalSpy closed(&w, &QDialog::rejected);
    // This is what a real window's cancel handler would do. Without it Escape would trigger cancel
    // but editing would stay on, and the second reject would cancel again instead of closing.
    connect(w.tbCancel, &QAction::triggered, &w, [&w] { w.state.SetBrowsing(); });
    w.reject();
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(closed.count(), 0);
    QVERIFY(!w.state.Editing());
    // Esc while browsing closes.
    w.reject();
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(closed.count(), 1);

    // A pair of buttons in place of actions behaves the same.
    QWidget form;
    auto *edit = new QPushButton(&form);
    auto *save = new QPushButton(&form);
    auto *cancel = new QPushButton(&form);
    // A state with no window and no inputs, over push buttons. While editing, Escape clicks the
    // cancel button.
    TBrowseEditState buttons;
    buttons.Commands({edit}).SaveCancel(save, cancel);
    buttons.SetBrowsing();
    QVERIFY(edit->isEnabled() && !save->isEnabled() && !cancel->isEnabled());
    // While browsing, Escape declines the key and clicks nothing, leaving the caller to close.
    QVERIFY(!buttons.Escape());
    buttons.SetEditing(true);
    QSignalSpy clicked(cancel, &QPushButton::clicked);
    QVERIFY(buttons.Escape());
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(TestBrowseEditState)
#include "tst_browseeditstate.moc"
