#pragma once

#include <QWidget>
#include <functional>

// Acts on the next modal window as soon as it is shown: a test queues the action, then calls
// the code that opens the window with exec(). The action runs inside that window's event loop.
// Several calls queue up, one per modal window, in order.
void OnNextModal(std::function<void(QWidget *modal)> action, int timeoutMs = 5000);

// True when every queued action has run.
bool ModalActionsDone();
