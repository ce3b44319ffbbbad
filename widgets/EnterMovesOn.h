#pragma once

#include <QObject>

class QWidget;

// Enter moves the focus on, as Tab would. Installed on a window, it sees the keys before the
// window's controls:
//  - in a multi-line text box Enter stays a line break;
//  - in a plain data grid the next column is selected (after the last, the first) and the
//    grid still gets the key;
//  - a focused push button is left to press itself (check boxes move on);
//  - otherwise the key is swallowed and the focus moves to the next control in tab order.
class TEnterMovesOn : public QObject
{
    Q_OBJECT
public:
    enum Variant {
        Full,          // the rules above
        FocusOnly      // no grid or text-box cases: Enter always moves the focus
    };

    static TEnterMovesOn *Install(QWidget *window, Variant variant = Full);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TEnterMovesOn(QWidget *window, Variant variant);
    bool handleEnter(QWidget *focus);

    QWidget *m_window;
    Variant m_variant;
};
