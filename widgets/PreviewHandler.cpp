/*
 * Keeps one program-wide preview handler in a function-local static. ShowPreview lays the report
 * out, then passes it to that handler when one is set. Otherwise it opens a modal print preview
 * dialog that repaints the report on each paint request.
 */
#include "widgets/PreviewHandler.h"

#include "widgets/Report.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace {

TPreviewHandler &handlerSlot()
{
    static TPreviewHandler handler;
    return handler;
}

void showRealPreview(TReport &report, QPrinter &printer)
{
    report.PreparePrinter(printer);
    // The parent is the active modal widget when there is one, otherwise the active window, so the
    // dialog stacks above it; with neither, the dialog has no parent.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&report](QPrinter *target) {
        // The preview's own orientation buttons turn the page: lay out for the new one.
        const QPageLayout::Orientation orientation = target->pageLayout().orientation();
        if (orientation != report.PageSetup().orientation) {
            report.PageSetup().orientation = orientation;
            report.Layout();
        }
        target->setFullPage(true);
        report.Print(*target);
    });
    if (const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        dialog.resize(screen->availableGeometry().size() * 0.85);
    dialog.exec();
}

} // namespace

TPreviewHandler SetPreviewHandler(TPreviewHandler handler)
{
    // The old handler is copied before the assignment, so a caller can put it back by passing it
    // in again.
    TPreviewHandler previous = handlerSlot();
    handlerSlot() = std::move(handler);
    return previous;
}

void ShowPreview(TReport &report, QPrinter &printer)
{
    report.Layout();
    if (handlerSlot())
        handlerSlot()(report, printer);
    else
        showRealPreview(report, printer);
}
