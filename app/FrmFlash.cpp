/*
 * A borderless, always-on-top splash window of fixed size. It paints the splash picture over a
 * white fill, and ShowNow centres it on the primary screen.
 */
#include "app/FrmFlash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

TfrmFlash::TfrmFlash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(QStringLiteral(":/pictures/splash.jpg"))
{
    setObjectName(QStringLiteral("frmFlash"));
    setFixedSize(470, 294);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TfrmFlash::ShowNow()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    repaint();
    // Lets the window paint before the event loop starts, while keyboard and mouse input stays
    // queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmFlash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_picture.isNull())
        p.drawPixmap(rect(), m_picture);
}
