#pragma once
// Contractor documents: send-and-receive documents (goods moving straight
// between suppliers and contractors, with notices of sending and receipt
// per line) and stock documents (counts of goods held at a contractor).
// Their codes and access items, the stored state the procedures and write
// guards decide by, what a user may do at a status, the checks a save shows
// before it writes, the two number series, and the dates of a document's
// notices as the printed note lists them.

#include "db/Key.h"
#include "db/Numbering.h"
#include "db/Session.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace contractors {

// tErsalDaryaft.Res2f and tMojoodiePeymankar.Res2f. 2, 3 and 5 are never
// set by the program.
enum Status { Temporary = 1, Final = 4, Cancelled = 6 };

// tElameErsalDaryaft.IsDaryaft.
enum NoticeKind { Sending = 0, Receipt = 1 };

// The access items.
inline const QString kDocumentItem = QStringLiteral("tErsalDaryaft");
inline const QString kLinesItem = QStringLiteral("tErsalDaryaftHa");
inline const QString kNoticesItem = QStringLiteral("tElameErsalDaryaft");
inline const QString kCancelItem = QStringLiteral("cmdEbtalED");
inline const QString kStockItem = QStringLiteral("tMojoodiePeymankar");
inline const QString kStockRowsItem = QStringLiteral("tMojoodiePeymankarHa");

struct StoredDocument {
    Key key;
    int status = Temporary;
    Key unit;
};
// A send-and-receive document as stored; `lock` holds its row until the
// transaction ends.
std::optional<StoredDocument> storedDocument(db::Database &db, const QVariant &key, bool lock = false);
// A stock document's status; empty when it does not exist. `lock` holds its
// row until the transaction ends.
std::optional<int> storedStockStatus(db::Database &db, const QVariant &key, bool lock = false);

// A document above 1 (and its lines, a stock document and its rows) is the
// super user's only; at 1 the table rights decide.
bool editable(const db::Session &session, int status);

// What the screen offers on a send-and-receive document. The rights are
// the user's flags as the screen reads them (table rights, the two items).
struct DocumentRights {
    bool superUser = false;
    bool documentUpdate = false, documentDelete = false;
    bool linesInsert = false, linesUpdate = false, linesDelete = false;
    bool cancel = false; // item "cmdEbtalED"
};
struct DocumentCommands {
    bool final = false, temporary = false, cancel = false;
    bool edit = false, remove = false;
    bool lineNew = false, lineEdit = false, lineDelete = false;
    bool print = false;
};
// `status` empty: no document fetched. A final document is never taken
// back to temporary here ("temporary" stays off); a cancelled one is handled
// as a final one without its status buttons.
DocumentCommands documentCommands(std::optional<int> status, const DocumentRights &rights);

// What the stock screen offers on a stock document: its Edit and Delete,
// and New, Edit, Delete of its goods rows (Edit and Delete only while the
// document has a row). At 1 by the table rights, above only to the super
// user; nothing while no document is fetched.
struct StockRights {
    bool superUser = false;
    bool update = false, remove = false;                             // tMojoodiePeymankar
    bool rowsInsert = false, rowsUpdate = false, rowsDelete = false; // tMojoodiePeymankarHa
};
struct StockCommands {
    bool edit = false, remove = false, rowNew = false, rowEdit = false, rowDelete = false;
};
StockCommands stockCommands(std::optional<int> status, bool hasRows, const StockRights &rights);

// What a save of a send-and-receive header shows before it writes, every
// check run: a date after today, and a missing receipt number while the
// site asks for one ('DarjResidPeymankar').
struct HeaderDraft {
    QString date;
    QString receiptNumber;
    QString today;
    bool receiptRequired = false;
};
QStringList headerRefusals(const HeaderDraft &draft);
inline const QString kDateAfterToday = QStringLiteral("تاريخ ارسال/دريافت از تاريخ روز جلوتر است");
inline const QString kNoReceiptNumber = QStringLiteral("شماره رسيد انبار پيمانكار وارد نشده است");
inline const QString kStockDateAfterToday = QStringLiteral("تاريخ موجودي از تاريخ روز جلوتر است.");

// 'DarjResidPeymankar': whether a document needs the contractor's receipt
// number; off when the row is missing.
bool receiptNumberRequired(db::Database &db);

// The document numbers of a unit: 1, 2, ... within its documents; stock
// documents run one series of their own.
db::Numbering::Series documentSeries(Key unit);
db::Numbering::Scope documentScope(Key unit);
db::Numbering::Series stockSeries();

// The distinct dates of a document's notices of one kind, yyyy/mm/dd,
// ascending, joined by ", ": an expression over the document key column
// `documentColumn` (program text).
QString noticeDatesSql(const db::Database &db, const QString &documentColumn, NoticeKind kind);

} // namespace contractors
