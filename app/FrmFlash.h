#pragma once

#include <QWidget>

// The start-up picture: no border, 470 × 294, centred on the screen.
class TfrmFlash : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmFlash(QWidget *parent = nullptr);
    // Shows the window and paints it at once, before the message loop runs.
    void ShowNow();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
