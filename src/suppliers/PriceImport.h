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

// A cell's value: a number cell's number, a text cell read as the number it
// shows ("1,200,000", Persian or Arabic digits: NumberFormat::plainNumberText),
// 0 for an empty cell. Empty when the cell shows no number, or one too large
// to keep: the load stops there.
std::optional<Decimal> valueOf(const office::Cell &cell);

// Barcodes (or rows) as a message names them: the first twenty, and how
// many more there are.
QString listText(const QStringList &items);

enum class Layout { None, FirmPurchase, Percentages };
// By the list's type: firm purchase 1.111, consignment 2.111 and booth 3.111
// lists; any other type imports nothing.
Layout layoutOf(const std::optional<Key> &type);

struct Target {
    QString key; // column of the temporary rows ("BarCode", "Price", ...)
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
    // left out of the map keeps 0. A value cell that shows no number stops
    // the load, naming its sheet row and column. False with `error` when
    // nothing was loaded (the earlier load is gone then).
    bool load(db::Database &db, const office::Sheet &sheet, Layout layout, const ColumnMap &map, QString &error,
              const Progress &progress = {});
    bool loaded() const { return m_loaded; }
    int loadedRows() const { return m_rows; }
    Layout layout() const { return m_layout; }

    // The loaded rows whose margin the entry screen would question: below
    // the site's warning threshold (their barcodes), with the question to
    // ask. The user answers before the insert; the rows the screen would
    // refuse are refused by the insert itself.
    struct Review {
        QStringList belowWarning;
        QString question;
    };
    Review review(db::Database &db) const;

    // Inserts the loaded rows into the temporary list `list`, each goods
    // once: a goods the list already holds, or that two loaded rows name
    // (their barcodes naming the same goods), and a row whose figures a
    // list's row does not hold (a price below zero, a percentage past 100)
    // or whose margin the entry screen would refuse, refuse the whole insert
    // with their sheet rows and barcodes. The barcodes of no goods are listed and left out. A load is
    // inserted once: a second insert waits for the next load.
    struct Result {
        bool ok = false;
        QString error;
        int inserted = 0;
        QStringList unmatched; // the barcodes of no goods, sorted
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
