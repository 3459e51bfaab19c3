// The write guards of contractor documents: whatever a screen showed, a data
// view writes a send-and-receive document and its lines, or a stock document
// and its rows, only as the table rights and the stored status let the
// logged-in user: above 1 the super user alone, whose save of such a
// document stores 1 again; such a document keeps a line. A send-and-receive
// document's status moves to 4 and 6 only through its procedure; a stock
// document's status is the user's choice in the status frame (1 to 4).
// Notices follow their table rights at any status of the document. The
// write layer holds a line's and a notice's document, and a stock row's
// stock document, before the guards read their status. The number and the
// warehouse links are the database's: a client never writes them. A
// document saved takes the next number of its series. What the screens
// offer is what the writes take: a document names its sender and receiver,
// suppliers active for its unit, and carries the contractor's receipt
// number where the site asks for one; a line or stock row names its goods,
// not finally inactive.

#include "db/Database.h"
#include "db/GuardRights.h"
#include "db/JalaliCalendar.h"
#include "db/Numbering.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "orders/contractors/ContractorDocuments.h"
#include "suppliers/SupplierLists.h"

namespace {

using namespace db;
using namespace contractors;

const QString kNoRight = QStringLiteral("شما مجاز به اين تغيير نيستيد");
const QString kLocked = QStringLiteral("اين سند موقت نيست و فقط مدير سيستم آن را تغيير مي دهد");

const Session &requireRight(Database &db, const QString &item, const GuardedWrite &w)
{
    return GuardRights::requireTableRight(db, item, w, kNoRight);
}

bool empty(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// Columns the database fills: an insert leaves them empty, an update does
// not touch them.
void requireUntouched(const GuardedWrite &w, std::initializer_list<const char16_t *> columns)
{
    for (const char16_t *c : columns) {
        const QStringView column(c);
        if (w.op == GuardedWrite::Insert ? !empty(w.value(column)) : w.changes(column))
            WriteGuards::refuse(QStringLiteral("ستون %1 را فقط سيستم پر مي كند").arg(column));
    }
}

void requireDate(Database &db, const GuardedWrite &w, const QString &afterToday)
{
    if (w.op == GuardedWrite::Delete || (w.op == GuardedWrite::Update && !w.changes(u"Date")))
        return;
    const QString date = w.value(u"Date").toString().trimmed();
    if (!jalali::parse8(date))
        WriteGuards::refuse(QStringLiteral("تاريخ نادرست است"));
    if (date > db::serverToday(db))
        WriteGuards::refuse(afterToday);
}

// The parent of a written row: the value written on insert, the stored one
// otherwise; a row never moves to another parent.
QVariant parentOf(Database &db, const GuardedWrite &w, QStringView parentColumn, const QString &table)
{
    if (w.op == GuardedWrite::Insert)
        return w.value(parentColumn);
    if (w.changes(parentColumn))
        WriteGuards::refuse(QStringLiteral("رديف به سند ديگري منتقل نمي شود"));
    const QVariant parent =
        db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(parentColumn, table, w.keyColumn), {w.key});
    if (parent.isNull())
        WriteGuards::refuse(QStringLiteral("اين رديف ديگر وجود ندارد"));
    return parent;
}

// The key the write gives `column` (inserts) or changes it to; empty when
// it gives none.
std::optional<Key> writtenKey(const GuardedWrite &w, QStringView column)
{
    if (w.op == GuardedWrite::Delete || (w.op == GuardedWrite::Update && !w.changes(column)))
        return std::nullopt;
    const auto k = Key::fromVariant(w.value(column));
    return k && !k->isZero() ? k : std::nullopt;
}

// The sender and receiver the write names: suppliers active for the unit.
void requireParties(Database &db, const GuardedWrite &w, Key unit)
{
    const suppliers::Condition active = suppliers::activeInUnit(QStringLiteral("p.PeymankarSN"), unit);
    for (const auto column : {u"ErsalID", u"DaryaftID"}) {
        const auto party = writtenKey(w, column);
        if (party
            && db.query(QStringLiteral("SELECT 1 FROM tPeymankar p WHERE p.PeymankarSN = ? AND ") + active.sql,
                        QVariantList{QVariant::fromValue(*party)} + active.params)
                   .isEmpty())
            WriteGuards::refuse(QStringLiteral("فرستنده و گيرنده بايد از تامين كنندگان فعال اين واحد باشند"));
    }
}

// A column the row cannot be without (a document's parties, a row's
// goods): an insert gives it, an update does not empty it. The reports and
// the printed note list a line by its goods and its document's parties.
void requirePresent(const GuardedWrite &w, QStringView column, const QString &message)
{
    if ((w.op == GuardedWrite::Insert || (w.op == GuardedWrite::Update && w.changes(column)))
        && Key::fromVariantOrZero(w.value(column)).isZero())
        WriteGuards::refuse(message);
}

const QString kNoGoods = QStringLiteral("كالاي رديف انتخاب نشده است");

// A goods row's goods: one the screen's list offers, not finally inactive
// (state 3).
void requireGoods(Database &db, const GuardedWrite &w)
{
    const auto goods = writtenKey(w, u"KalaID");
    if (goods
        && db.query(QStringLiteral("SELECT 1 FROM vw_aKala WHERE KalaSN = ? AND IsActive <> 3"),
                    {QVariant::fromValue(*goods)})
               .isEmpty())
        WriteGuards::refuse(QStringLiteral("اين كالا غير فعال است و انتخاب نمي شود"));
}

// The contractor's receipt number, where the site asks for one.
void requireReceiptNumber(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Delete || !receiptNumberRequired(db))
        return;
    const QVariant number = w.op == GuardedWrite::Insert || w.changes(u"ShomarehSanad")
        ? w.value(u"ShomarehSanad")
        : db.scalar(QStringLiteral("SELECT ShomarehSanad FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {w.key});
    if (empty(number))
        WriteGuards::refuse(kNoReceiptNumber);
}

void guardDocument(Database &db, const GuardedWrite &w)
{
    const Session &session = requireRight(db, kDocumentItem, w);
    requireUntouched(w, {u"Shomareh", u"R_SanadID", u"H_SanadID"});
    requireDate(db, w, kDateAfterToday);
    Key unit = Key::fromVariantOrZero(w.value(u"KelvandarID"));
    if (w.op != GuardedWrite::Insert) {
        // Held, so that a status move of another workstation is waited for
        // and its status read.
        const auto stored = storedDocument(db, w.key, true);
        if (!stored)
            WriteGuards::refuse(QStringLiteral("اين سند ديگر وجود ندارد"));
        if (!editable(session, stored->status))
            WriteGuards::refuse(kLocked);
        if (w.changes(u"KelvandarID"))
            WriteGuards::refuse(QStringLiteral("واحد سند تغيير نمي كند"));
        unit = stored->unit;
    }
    for (const auto column : {u"ErsalID", u"DaryaftID"})
        requirePresent(w, column, QStringLiteral("فرستنده و گيرنده سند بايد انتخاب شوند"));
    requireParties(db, w, unit);
    requireReceiptNumber(db, w);
    // A save stores 1: the status moves forward only by its buttons.
    if (w.op != GuardedWrite::Delete && (w.op == GuardedWrite::Insert || w.changes(u"Res2f"))) {
        const QVariant status = w.value(u"Res2f");
        if (!empty(status) && status.toLongLong() != Temporary)
            WriteGuards::refuse(QStringLiteral("وضعيت سند فقط با دكمه هاي «نهايي» و «ابطال» تغيير مي كند"));
    }
}

// The document's header is held by the write layer before this runs: a
// status move waits for the line write, and the line write reads the status
// the move committed.
void guardLines(Database &db, const GuardedWrite &w)
{
    const Session &session = requireRight(db, kLinesItem, w);
    requireUntouched(w, {u"R_RadifeSanadID", u"H_RadifeSanadID"});
    const QVariant document = parentOf(db, w, u"ErsalDaryaftID", QStringLiteral("tErsalDaryaftHa"));
    const auto stored = storedDocument(db, document);
    if (!stored)
        WriteGuards::refuse(QStringLiteral("اين سند ديگر وجود ندارد"));
    if (!editable(session, stored->status))
        WriteGuards::refuse(kLocked);
    // A document that is not temporary keeps a line.
    if (w.op == GuardedWrite::Delete && stored->status != Temporary
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaftHa WHERE ErsalDaryaftID = ?"), {document})
                .toInt()
            <= 1)
        WriteGuards::refuse(QStringLiteral("اين ارسال/دريافت موقت نيست و بايد رديف كالا داشته باشد"));
    requirePresent(w, u"KalaID", kNoGoods);
    requireGoods(db, w);
}

void guardNotices(Database &db, const GuardedWrite &w)
{
    requireRight(db, kNoticesItem, w);
    const QVariant line = parentOf(db, w, u"ErsalDaryaftHaID", QStringLiteral("tElameErsalDaryaft"));
    if (w.op == GuardedWrite::Insert
        && db.query(QStringLiteral("SELECT 1 FROM tErsalDaryaftHa WHERE ErsalDaryaftHaSN = ?"), {line}).isEmpty())
        WriteGuards::refuse(QStringLiteral("اين رديف ديگر وجود ندارد"));
    if (w.op == GuardedWrite::Insert || w.changes(u"IsDaryaft")) {
        const qint64 kind = w.value(u"IsDaryaft").toLongLong();
        if (kind != Sending && kind != Receipt)
            WriteGuards::refuse(QStringLiteral("نوع اعلام نادرست است"));
    }
}

void guardStock(Database &db, const GuardedWrite &w)
{
    const Session &session = requireRight(db, kStockItem, w);
    requireUntouched(w, {u"Shomareh"});
    requireDate(db, w, kStockDateAfterToday);
    if (w.op != GuardedWrite::Insert) {
        const auto status = storedStockStatus(db, w.key, true);
        if (!status)
            WriteGuards::refuse(QStringLiteral("اين سند ديگر وجود ندارد"));
        if (!editable(session, *status))
            WriteGuards::refuse(kLocked);
        if (w.changes(u"PeymankarID"))
            WriteGuards::refuse(QStringLiteral("سند موجودي به پيمانكار ديگري منتقل نمي شود"));
    }
    if (w.op != GuardedWrite::Delete && (w.op == GuardedWrite::Insert || w.changes(u"Res2f"))) {
        const QVariant status = w.value(u"Res2f");
        const qint64 s = empty(status) ? qint64(Temporary) : status.toLongLong();
        if (s < Temporary || s > Final)
            WriteGuards::refuse(QStringLiteral("وضعيت سند موجودي نادرست است"));
    }
}

void guardStockRows(Database &db, const GuardedWrite &w)
{
    const Session &session = requireRight(db, kStockRowsItem, w);
    const auto status =
        storedStockStatus(db, parentOf(db, w, u"MojoodiePeymankarID", QStringLiteral("tMojoodiePeymankarHa")));
    if (!status)
        WriteGuards::refuse(QStringLiteral("اين سند ديگر وجود ندارد"));
    if (!editable(session, *status))
        WriteGuards::refuse(kLocked);
    requirePresent(w, u"KalaID", kNoGoods);
    requireGoods(db, w);
}

void numberDocument(Database &db, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Insert)
        return;
    const Key unit = Key::fromVariantOrZero(
        db.scalar(QStringLiteral("SELECT KelvandarID FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {w.key}));
    const Numbering::Scope scope = documentScope(unit);
    const auto number = Numbering::confirm(db, documentSeries(unit), 0, &scope);
    if (!number)
        WriteGuards::refuse(QStringLiteral("شماره هاي ارسال/دريافت تمام شده است"));
    db.exec(QStringLiteral("UPDATE tErsalDaryaft SET Shomareh = ? WHERE ErsalDaryaftSN = ?"), {*number, w.key});
}

void numberStock(Database &db, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Insert)
        return;
    const auto number = Numbering::confirm(db, stockSeries(), 0);
    if (!number)
        WriteGuards::refuse(QStringLiteral("شماره هاي سند موجودي تمام شده است"));
    db.exec(QStringLiteral("UPDATE tMojoodiePeymankar SET Shomareh = ? WHERE MojoodiePeymankarSN = ?"),
            {*number, w.key});
}

const bool g1 = WriteGuards::add(kDocumentItem, guardDocument);
const bool g2 = WriteGuards::add(kLinesItem, guardLines);
const bool g3 = WriteGuards::add(kNoticesItem, guardNotices);
const bool g4 = WriteGuards::add(kStockItem, guardStock);
const bool g5 = WriteGuards::add(kStockRowsItem, guardStockRows);
const bool f1 = WriteGuards::addFollowUp(kDocumentItem, numberDocument);
const bool f2 = WriteGuards::addFollowUp(kStockItem, numberStock);

} // namespace
