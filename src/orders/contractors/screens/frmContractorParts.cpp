/*
 * Builds the contractor combo and fills it through the main connection, limited to the current
 * unit.
 */
#include "orders/contractors/screens/frmContractorParts.h"

#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"

#include <QComboBox>

namespace contractors {

QComboBox *contractorBox(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    // Without a connection the combo is still returned, only without rows.
    if (gMainConnection)
        gMainConnection->BindComponent(
            c,
            QStringLiteral("SELECT PeymankarSN, Sharh, PeymankarNo FROM tPeymankar WHERE PeymankarSN IN"
                           " (SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarID = ?) ORDER BY Sharh"),
            QStringLiteral("PeymankarSN"), QStringLiteral("Sharh"), {QVariant::fromValue(gKelvandarSN)});
    // Qt selects the first row added to an empty combo, so the selection is cleared after the
    // binding.
    c->setCurrentIndex(-1);
    return c;
}

} // namespace contractors
