#pragma once
// Shows the rows of a query in a grid's model: one column per result column,
// headed by its name, cells read-only. Key columns (names ending in "SN", and
// "Identifier") show their exact key text.

class QStandardItemModel;

namespace db {
class RecordSet;
}

namespace RecordSetGrid {

void Fill(QStandardItemModel &model, const db::RecordSet &rows);

} // namespace RecordSetGrid
