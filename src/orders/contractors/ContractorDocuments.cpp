/*
 * Answers what may be done with contractor documents: it reads the stored status, turns status and
 * rights into the commands a screen offers, checks a header draft, and describes the number
 * series. The command functions and headerRefusals use only their arguments, so the caller must
 * fetch status, rights and settings first. noticeDatesSql returns SQL text to be placed in a
 * larger query and runs nothing.
 */
#include "orders/contractors/ContractorDocuments.h"

#include "db/Database.h"
#include "db/Preferences.h"
#include "db/RowLock.h"
#include "db/TextList.h"

namespace contractors {

// The locking text fills %1 at the very end of the statement, after the WHERE clause, and the key
// stays bound.
std::optional<StoredDocument> storedDocument(db::Database &db, const QVariant &key, bool lock)
{
    const db::RecordSet rs = db.query(
        QStringLiteral("SELECT ErsalDaryaftSN, Res2f, KelvandarID FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?%1")
            .arg(db::forUpdate(db, lock)),
        {key});
    if (rs.isEmpty())
        return std::nullopt;
    return StoredDocument{rs.key(0, u"ErsalDaryaftSN"), int(rs.value(0, u"Res2f").toLongLong()),
                          rs.key(0, u"KelvandarID")};
}

std::optional<int> storedStockStatus(db::Database &db, const QVariant &key, bool lock)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT Res2f FROM tMojoodiePeymankar WHERE MojoodiePeymankarSN = ?%1")
                     .arg(db::forUpdate(db, lock)),
                 {key});
    if (rs.isEmpty())
        return std::nullopt;
    return int(rs.value(0, u"Res2f").toLongLong());
}

bool editable(const db::Session &session, int status)
{
    return status <= Temporary || session.superUser();
}

DocumentCommands documentCommands(std::optional<int> status, const DocumentRights &r)
{
    DocumentCommands c;
    if (!status)
        return c;
    // Finalising needs the same right as editing. A super user gets nothing extra in this branch,
    // so the flags passed in must already include whatever that user may do.
    if (*status <= Temporary) {
        c.final = r.documentUpdate;
        c.edit = r.documentUpdate;
        c.remove = r.documentDelete;
        c.lineNew = r.linesInsert;
        c.lineEdit = r.linesUpdate;
        c.lineDelete = r.linesDelete;
    } else {
        // The super user's only; a final document may be cancelled.
        c.edit = c.remove = c.lineNew = c.lineEdit = c.lineDelete = r.superUser;
        // Cancelling follows its own right, even for a super user, and is offered at status 4
        // alone; at 6 it is off again.
        c.cancel = *status == Final && r.cancel;
    }
    c.print = *status == Final;
    return c;
}

StockCommands stockCommands(std::optional<int> status, bool hasRows, const StockRights &r)
{
    StockCommands c;
    if (!status)
        return c;
    // Above temporary the row buttons ignore hasRows, unlike the branch below.
    if (*status > Temporary) {
        c.edit = c.remove = c.rowNew = c.rowEdit = c.rowDelete = r.superUser;
        return c;
    }
    c.edit = r.update;
    c.remove = r.remove;
    c.rowNew = r.rowsInsert;
    c.rowEdit = r.rowsUpdate && hasRows;
    c.rowDelete = r.rowsDelete && hasRows;
    return c;
}

QStringList headerRefusals(const HeaderDraft &d)
{
    QStringList refusals;
    if (d.date > d.today)
        refusals << kDateAfterToday;
    if (d.receiptRequired && d.receiptNumber.trimmed().isEmpty())
        refusals << kNoReceiptNumber;
    return refusals;
}

bool receiptNumberRequired(db::Database &db)
{
    // A missing setting and a stored 0 both mean not required; any other number turns the check
    // on.
    const auto value = db::preferences::int1(db, QStringLiteral("DarjResidPeymankar"));
    return value && *value != 0;
}

db::Numbering::Series documentSeries(Key unit)
{
    db::Numbering::Series s;
    s.table = QStringLiteral("tErsalDaryaft");
    s.column = QStringLiteral("Shomareh");
    s.lockTable = QStringLiteral("tErsalDaryaftNumberBase");
    // The year is part of neither base nor range, so numbers run on from year to year, unlike
    // order numbers.
    s.base = unit.units();
    s.first = 1;
    s.last = 999999999;
    return s;
}

db::Numbering::Scope documentScope(Key unit)
{
    return {QStringLiteral("KelvandarID"), QVariant::fromValue(unit)};
}

db::Numbering::Series stockSeries()
{
    db::Numbering::Series s;
    s.table = QStringLiteral("tMojoodiePeymankar");
    s.column = QStringLiteral("Shomareh");
    s.lockTable = QStringLiteral("tMojoodiePeymankarNumberBase");
    s.base = 0;
    s.first = 1;
    s.last = 999999999;
    return s;
}

QString noticeDatesSql(const db::Database &db, const QString &documentColumn, NoticeKind kind)
{
    // Blank dates are left out here because the formatting below would turn them into bare
    // slashes.
    const QString dates =
        QStringLiteral("SELECT DISTINCT e.Date FROM tElameErsalDaryaft e INNER JOIN tErsalDaryaftHa h"
                       " ON h.ErsalDaryaftHaSN = e.ErsalDaryaftHaID WHERE h.ErsalDaryaftID = %1 AND e.IsDaryaft = %2"
                       " AND e.Date <> '' ORDER BY e.Date")
            .arg(documentColumn)
            .arg(int(kind));
    // The raw date is passed for ordering and the formatted one for display: 14050203 is shown as
    // 1405/02/03. COALESCE gives an empty text when the document has no such notice.
    return QStringLiteral("COALESCE(%1, '')")
        .arg(db::textListOf(
            db.engine(),
            QStringLiteral("SUBSTR(tl.Date, 1, 4) || '/' || SUBSTR(tl.Date, 5, 2) || '/' || SUBSTR(tl.Date, 7, 2)"),
            QStringLiteral(", "), dates, QStringLiteral("tl.Date")));
}

} // namespace contractors
