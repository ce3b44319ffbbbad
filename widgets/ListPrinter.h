#pragma once

class QPrinter;

// The printer of the list prints: printer, copies, orientation and page range chosen with the
// 设置 button stay for the following prints of the run.
QPrinter &ListPrinter();
