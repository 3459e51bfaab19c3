#pragma once
// The contractor combo of the contractor reports: the contractors of the
// current unit by name, bound to PeymankarSN, no value chosen.

#include <QString>

class QComboBox;
class QWidget;

namespace contractors {

QComboBox *contractorBox(QWidget *parent, const QString &name);

} // namespace contractors
