#pragma once
// What the confirmation and approval stages of every request type may write
// on a request row: when the row is editable, which columns, and the
// quantities they must keep. The confirmer corrects the request below 2 and
// his quantity is the approved one; the approver, at 2, sets the approved
// quantity up to the requested one, the instalments and, on requests from
// the warehouse, the goods (on purchase requests the warehouse kind and the
// place of use as well).

#include "db/Decimal.h"
#include "requests/RequestRules.h"

#include <QStringList>

namespace requests {

// Whether the stage offers the row edit on a request of the type at
// `status` (0 when empty): the confirmation stage below 2 (requests from the
// warehouse only with `mayConfirm`, the others whatever the flags), the
// approval stage at 2.
bool stageRowEdit(int type, Stage stage, int status, bool mayConfirm);

// The row columns the stage writes on a request of the type (the audit
// columns included).
QStringList stageRowColumns(int type, Stage stage);

enum class StageRowGap {
    None,
    Column,            // a column the stage does not write
    ApprovedDiffers,   // the confirmer's approved quantity is not the requested one
    ApprovedRange,     // the approver's is below zero or above the requested one
    RequestedNegative, // the requested quantity is below zero
};
// What is wrong with a row write of the stage: `written` the columns it
// writes, `requested` and `approved` the quantities after it.
StageRowGap stageRowGap(int type, Stage stage, const QStringList &written, Decimal requested, Decimal approved);
QString stageRowGapMessage(StageRowGap gap);

} // namespace requests
