/*
 * Opens a filled document and ties its file to the screen's lifetime; a failed fill and a failed
 * open end in the same message box.
 */
#include "suppliers/screens/frmContractDocument.h"

#include "framework/mdlTemplate.h"
#include "platform/rowkit/Prompts.h"
#include "reports/OpenFile.h"

#include <QFile>
#include <QObject>

namespace suppliers::contracts {

void openFilledDocument(const office::DocxFill &fill, QObject *screen)
{
    if (fill.ok()) {
        const QString path = fill.path;
        // The path is captured by value because the lambda runs long after this call, when fill
        // may be gone.
        QObject::connect(screen, &QObject::destroyed, [path] { QFile::remove(path); });
    }
    QString error = fill.error;
    if (fill.ok() && !reports::OpenWithDesktop(fill.path))
        error = QStringLiteral("برنامه اي براي باز كردن سند ورد پيدا نشد");
    if (!error.isEmpty())
        mdlTemplate::MsgBox(
            error, rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading,
            QStringLiteral("خطا"));
}

} // namespace suppliers::contracts
