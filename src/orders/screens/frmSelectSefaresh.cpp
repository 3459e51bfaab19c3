/*
 * Binds the inherited picker's list to the supplier key, then the trimmed invoice date; without a
 * viewer or rows, the current line is an empty record.
 */
#include "orders/screens/frmSelectSefaresh.h"

#include "framework/CXViewer.h"

frmSelectSefaresh::frmSelectSefaresh(QWidget *parent) : frmSelectDarkhast(Lists::OrderLinesForInvoices, parent) {}

QVariantList frmSelectSefaresh::orderLineArguments() const
{
    return {QVariant::fromValue(pPeymankarSN), pDateFactor.trimmed()};
}

rowkit::Record frmSelectSefaresh::CurrentLine() const
{
    return Viewer && Viewer->HasRows() ? Viewer->CurrentRecord() : rowkit::Record();
}
