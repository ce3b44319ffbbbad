#pragma once

#include <QDialog>

// "关于我们": the program's picture and the supplier's contact lines.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);
};
