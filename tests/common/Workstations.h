#pragma once

#include <QStringList>
#include <functional>

class TConnection;
class TTestDb;

// Runs `work` on two threads at the same time, each thread a workstation with its own
// connection to the database under test (number 0 and 1). Returns the messages of the database
// errors that stopped a workstation; empty when both ran through.
QStringList RunOnTwoWorkstations(TTestDb &db, const std::function<void(TConnection &cnn, int workstation)> &work);
