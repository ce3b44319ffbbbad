/*
 * Provides one high-resolution QPrinter, created on first use and shared.
 */
#include "widgets/ListPrinter.h"

#include <QPrinter>

QPrinter &ListPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}
