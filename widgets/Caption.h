#pragma once

class QLabel;
class QWidget;

// Makes the label the caption of the input: its buddy (Alt+letter reaches it) and the input's
// accessible name (the caption without blanks and trailing colon).
void SetCaption(QLabel *label, QWidget *input);
