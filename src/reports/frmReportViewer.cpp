/*
 * Stacks a page viewer over a version label in a right-to-left window. The label's text is read
 * once, during construction, so the application version must be set before that. The constructor
 * loads no pages into ARViewer1.
 */
#include "reports/frmReportViewer.h"

#include "reports/mdlKelvandarReports.h"

#include "platform/reporting/ReportViewer.h"

#include <QLabel>
#include <QVBoxLayout>

namespace reports {

frmReportViewer::frmReportViewer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    setWindowTitle(QStringLiteral("مشاهده گزارشات ذخيره شده"));
    setLayoutDirection(Qt::RightToLeft);
    ARViewer1 = new reporting::ReportViewer(this);
    lblReportVersion = new QLabel(QStringLiteral("نسخه گزارش :   ") + mdlKelvandarReports::GetVersionText(), this);
    auto *box = new QVBoxLayout(this);
    box->addWidget(ARViewer1, 1);
    box->addWidget(lblReportVersion);
}

} // namespace reports
