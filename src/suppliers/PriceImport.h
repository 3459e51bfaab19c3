#pragma once
// The import of a price list's rows from an Excel sheet. The user maps sheet
// columns onto the list's columns (by the list's type: firm purchase, or the
// percentages of consignment and booth lists), loads the sheet into this
// connection's temporary rows to look at them, then inserts them into the
// list: goods found by barcode, barcodes of no goods listed apart. Each step
// is one transaction: a failure writes nothing and says so. Cells are data:
// every value is bound, never SQL.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
}
namespace office {
struct Cell;
struct Sheet;
} // namespace office

namespace suppliers::priceimport {

// The goods code a barcode names, compared as numbers (leading zeros on
// either side do not count): a barcode that is numeric only without its
// first character loses that character; one of more than 16 characters, or
// not numeric, names none.
std::optional<qint64> goodsCodeOf(const QString &barcode);

// A number cell's value; a text cell's leading number ("12 kg" is 12),
// 0 when it starts with none. Empty when the number is too large to keep.
std::optional<Decimal> valueOf(const office::Cell &cell);

enum class Layout { None, FirmPurchase, Percentages };
// By the list's type: firm purchase 1.111, consignment 2.111 and booth 3.111
// lists; any other type imports nothing.
Layout layoutOf(const std::optional<Key> &type);

struct Target {
    QString key;       // column of the temporary rows ("BarCode", "Price", ...)
    QString caption;
};
// The columns of a layout, the barcode first; none for Layout::None.
QList<Target> targets(Layout layout);

// The map's entry that takes no sheet column.
QString blank();

// Per target key, the sheet column chosen for it; empty or blank(): none.
using ColumnMap = QMap<QString, QString>;

using Progress = std::function<void(int done, int total)>;

class Import {
public:
    // The temporary rows of this connection, made anew: the sheet's rows
    // whose barcode cell is not empty, in the layout's columns; a column
    // left out of the map keeps 0. False with `error` when nothing was
    // loaded (the earlier load is gone then).
    bool load(db::Database &db, const office::Sheet &sheet, Layout layout, const ColumnMap &map, QString &error,
              const Progress &progress = {});
    bool loaded() const { return m_loaded; }
    int loadedRows() const { return m_rows; }
    Layout layout() const { return m_layout; }

    // Inserts the loaded rows into the temporary list `list` through the row
    // procedure (tGharardadha_Insert / SP_tGharardadha_Insert). A load is
    // inserted once: a second insert waits for the next load.
    struct Result {
        bool ok = false;
        QString error;
        int inserted = 0;
        QStringList unmatched;   // the barcodes of no goods, sorted
    };
    // `site`: the site identifier, the fraction of the new rows' keys.
    Result insert(db::Database &db, const Key &list, const Key &site, const Progress &progress = {});

    // The temporary tables the screen shows.
    static QString rowsTable();
    static QString unmatchedTable();

private:
    bool m_loaded = false;
    bool m_inserted = false;
    int m_rows = 0;
    Layout m_layout = Layout::None;
};

} // namespace suppliers::priceimport
