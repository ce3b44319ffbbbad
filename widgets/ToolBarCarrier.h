#pragma once

class QToolBar;

// A child window of the main window that carries its own tool bar: while it is the current child
// its bar stands at the top of the main window in place of the main window's tool bar and
// navigation bar. The main window takes the bar when the child opens and deletes it with the child.
class TToolBarCarrier
{
public:
    virtual ~TToolBarCarrier() = default;
    virtual QToolBar *CarriedToolBar() const = 0;
};
