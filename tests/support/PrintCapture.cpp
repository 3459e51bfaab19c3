/*
 * Swaps the global report manager for one on the given database while the callback prints, then
 * looks among the application's widgets for the report window and waits until it has finished
 * running.
 */
#include "support/PrintCapture.h"

#include "framework/Globals.h"
#include "reports/CReportMan.h"
#include "reports/ReportWindow.h"

#include <QApplication>
#include <QTest>

namespace testsupport {

std::unique_ptr<reports::ReportWindow> printedWindow(db::Database &db, const std::function<void()> &print)
{
    reports::CReportMan man;
    man.mainDatabase = [&db] { return &db; };
    reports::CReportMan *const programs = std::exchange(gReportMan, &man);
    print();
    gReportMan = programs;
    QList<reports::ReportWindow *> windows;
    // A window of its own, or a sub-window of the main window when one is
    // open.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w))
            windows.append(r);
    // Report windows open before the call count too, so the caller must leave none.
    if (windows.size() != 1)
        return nullptr;
    // Owned from here on, so a timeout below also destroys the window.
    std::unique_ptr<reports::ReportWindow> printed(windows.first());
    if (!QTest::qWaitFor([&printed] { return !printed->isRunning(); }))
        return nullptr;
    return printed;
}

} // namespace testsupport
