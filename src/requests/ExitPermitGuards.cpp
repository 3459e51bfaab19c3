// The write guard of exit-permit lines: whatever the screen showed, a line
// is written only by a logged-in user who holds the right on the lines for
// what he does (insert, update, delete) and approves the kind and the
// department of the line's request, as the screen lists them; a new or
// changed line belongs to a row of an approved request, has a quantity
// above 0 and stays on its row. A line of a request that is no longer
// approved can still be deleted. The write layer holds the line's request
// and then its row (db/HeaderRelations.h): the status read here is the one
// a status move under way leaves.

#include "db/Database.h"
#include "db/GuardRights.h"
#include "db/WriteGuards.h"
#include "requests/ExitPermitLists.h"
#include "requests/RequestRules.h"

namespace {

using namespace db;

const QString kItem = QStringLiteral("tDarkhastHaMojavez");

struct RowOfLine {
    bool approved = false; // its request is approved
    bool inScope = false;  // the user approves its request's kind and department
};

// The request row's request as the approver's lists see it, by the lists'
// own conditions.
std::optional<RowOfLine> rowOf(Database &db, const Session &session, const QVariant &row)
{
    const requests::Fragment kinds = requests::approverKindsWhere(session.userId, session.companyId);
    const requests::Fragment departments = requests::approverDepartmentsWhere(session.userId, session.companyId);
    const RecordSet rs =
        db.query(QStringLiteral(
                     "SELECT tDarkhast.Vaziat,"
                     " CASE WHEN EXISTS (SELECT 1 FROM tTKhadamat WHERE tTKhadamat.TKhadamatSN = tDarkhast.TKhadamatID"
                     " AND %1) AND tDarkhast.%2 THEN 1 ELSE 0 END AS InScope"
                     " FROM tDarkhastHa INNER JOIN tDarkhast ON tDarkhast.DarkhastSN = tDarkhastHa.DarkhastID"
                     " WHERE tDarkhastHa.DarkhastHaSN = ?")
                     .arg(kinds.text, departments.text),
                 kinds.params + departments.params + QVariantList{row});
    if (rs.isEmpty())
        return std::nullopt;
    return RowOfLine{rs.integer(0, u"Vaziat") == requests::Approved, rs.integer(0, u"InScope") == 1};
}

void guardLine(Database &db, const GuardedWrite &w)
{
    const Session &session =
        GuardRights::requireTableRight(db, kItem, w, QStringLiteral("شما مجاز به اين تغيير در مجوزهاي خروج نيستيد"));
    QVariant row;
    if (w.op == GuardedWrite::Insert) {
        row = w.value(u"DarkhastHaID");
    } else {
        const RecordSet rs = db.query(
            QStringLiteral("SELECT DarkhastHaID FROM tDarkhastHaMojavez WHERE DarkhastHaMojavezSN = ?"), {w.key});
        if (rs.isEmpty())
            WriteGuards::refuse(QStringLiteral("اين مجوز خروج ديگر وجود ندارد"));
        if (w.changes(u"DarkhastHaID"))
            WriteGuards::refuse(QStringLiteral("مجوز خروج به رديف ديگري منتقل نمي شود"));
        row = rs.value(0, u"DarkhastHaID");
    }
    const auto of = row.isNull() || !row.isValid() ? std::nullopt : rowOf(db, session, row);
    if (of && !of->inScope)
        WriteGuards::refuse(QStringLiteral("شما تصويب كننده اين نوع درخواست در اين واحد نيستيد"));
    if (w.op == GuardedWrite::Delete)
        return;
    if (!of || !of->approved)
        WriteGuards::refuse(QStringLiteral("مجوز خروج فقط براي رديف درخواست تصويب شده ثبت مي شود"));
    if (w.op == GuardedWrite::Insert || w.changes(u"Meghdar")) {
        const auto amount = Decimal::fromVariant(w.value(u"Meghdar"));
        if (!amount || *amount <= Decimal(0))
            WriteGuards::refuse(QStringLiteral("مقدار مجوز خروج بايد بيشتر از صفر باشد"));
    }
}

const bool g1 = WriteGuards::add(kItem, guardLine);

} // namespace
