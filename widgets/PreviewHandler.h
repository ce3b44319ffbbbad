#pragma once

#include <functional>

class QPrinter;
class TReport;

// Every print preview of the program goes through one replaceable handler, so that tests can
// take the laid-out report instead of a window. The real handler shows the report's pages in
// the print preview window, modally, on the given printer; printing happens from there.
using TPreviewHandler = std::function<void(TReport &report, QPrinter &printer)>;

// Replaces the handler; returns the previous one. An empty handler restores the real preview.
TPreviewHandler SetPreviewHandler(TPreviewHandler handler);

// Lays the report out and shows it; returns when the preview is closed.
void ShowPreview(TReport &report, QPrinter &printer);
