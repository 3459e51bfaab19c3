// The cheque request screen's goods evaluation: "چاپ ارزيابي" prints it and
// "ارسال به Excel " writes its rows to a workbook through a hidden viewer.
// Neither depends on the request's status; nothing happens when no request
// is shown.

#include "payments/screens/frmDarkhastCheck.h"
#include "payments/prints/dsr_DCH_Arzyabi3.h"

#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "invoices/prints/dsrEvaluationParts.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "shell/GridToExcel.h"

#include <QBoxLayout>
#include <QPushButton>

using namespace rowkit::Prompts;

void frmDarkhastCheck::buildEvaluationCommands(QBoxLayout *row)
{
    cmdPrintArzyabi = new QPushButton(QStringLiteral("چاپ ارزيابي"), this);
    cmdPrintArzyabi->setObjectName(QStringLiteral("cmdPrintArzyabi"));
    cmdExcel = new QPushButton(QStringLiteral("ارسال به Excel "), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    row->addWidget(cmdPrintArzyabi);
    row->addWidget(cmdExcel);
    connect(cmdPrintArzyabi, &QPushButton::clicked, this, &frmDarkhastCheck::cmdPrintArzyabi_Click);
    // The lambda drops the bool, which tells other callers of cmdExcel_Click whether a workbook
    // was written.
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
}

// No view, no rows and an empty key all come back as an invalid QVariant, so callers need a single
// test. The print commands of this screen rely on it too.
QVariant frmDarkhastCheck::shownRequest() const
{
    if (!DataViewDarkhastCheck || !DataViewDarkhastCheck->HasRows())
        return {};
    const QVariant key = DataViewDarkhastCheck->CurrentRecord().value(u"DarkhastCheckSN");
    return rowkit::isEmptyValue(key) ? QVariant() : key;
}

void frmDarkhastCheck::cmdPrintArzyabi_Click()
{
    payments::showRequestEvaluation(shownRequest());
}

// Returns true only after the file has been written. Of the ways out with false, only the one for
// an empty evaluation shows a message here.
bool frmDarkhastCheck::cmdExcel_Click()
{
    const QVariant request = shownRequest();
    if (!request.isValid())
        return false;
    // No record set at all ends the export silently; a set without rows goes on and is reported
    // below.
    const std::optional<db::RecordSet> rows = invoices::evaluationprint::rowsOf(payments::requestEvaluation(), request);
    if (!rows)
        return false;
    // The viewer is built at the first export and reused by later ones. Its host is a hidden child
    // of the screen, so it is never seen and goes away with the screen.
    if (!m_evaluationRows) {
        auto *host = new QWidget(this);
        host->hide();
        m_evaluationRows = mdlTemplate::NewXViewer(gMainConnection, this);
        m_evaluationRows->Init(host, nullptr);
        EndsViewers({m_evaluationRows});
    }
    m_evaluationRows->SetDataSource(*rows);
    if (!m_evaluationRows->HasRows()) {
        mdlTemplate::MsgBox(QStringLiteral("گزارشي موجود نيست"), Information | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("EXCEL"));
        return false;
    }
    // The name is asked only once there are rows to write. An empty name ends the export before
    // Write is reached.
    const QString file = GridToExcel::AskFileName(this);
    if (file.isEmpty() || !GridToExcel::Write(*m_evaluationRows->Grid(), file))
        return false;
    mdlTemplate::MsgBox(QStringLiteral("عمليات انجام شد"), Information | MsgBoxRight | MsgBoxRtlReading,
                        QStringLiteral("EXCEL"));
    return true;
}
