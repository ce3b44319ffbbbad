#pragma once

#include <QString>
#include <initializer_list>
#include <span>

class QLabel;
class QStatusBar;
class QWidget;

// A status bar without size grip of sunken panels, one per minimum width (0: none), created into
// `panels`. The panel `stretch` takes the room left; the panel `rightAligned` (-1: none) shows
// its text at its right end.
QStatusBar *NewPanelStatusBar(QWidget *parent, const QString &objectName, std::span<QLabel *> panels,
                              std::initializer_list<int> minWidths, int stretch, int rightAligned = -1);
