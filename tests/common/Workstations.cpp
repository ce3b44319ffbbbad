/*
 * Runs the same work on two threads at once, each with its own TConnection built from the test
 * database's spec, and collects what went wrong. Both threads are created before either starts, so
 * they begin as close together as possible. errors[n] is written only by thread n and read only
 * after wait() has returned for it.
 */
#include "Workstations.h"

#include "TestDb.h"

#include "storage/Connection.h"
#include "storage/DbError.h"

#include <QThread>
#include <memory>

QStringList RunOnTwoWorkstations(TTestDb &db, const std::function<void(TConnection &cnn, int workstation)> &work)
{
    QString errors[2];
    std::unique_ptr<QThread> threads[2];
    for (int n = 0; n < 2; ++n) {
        threads[n].reset(QThread::create([&db, &work, &errors, n] {
            TConnection cnn;
            cnn.SetSpec(db.Target());
            try {
                work(cnn, n);
            } catch (const TDbError &e) {
                errors[n] = e.Message();
            }
            cnn.Close();
        }));
    }
    for (auto &t : threads)
        t->start();
    QStringList failed;
    for (int n = 0; n < 2; ++n) {
        // A thread still running after two minutes is reported as unfinished instead of being
        // waited on further.
        if (!threads[n]->wait(120000))
            failed << QStringLiteral("workstation %1 did not finish").arg(n);
        else if (!errors[n].isEmpty())
            failed << errors[n];
    }
    return failed;
}
