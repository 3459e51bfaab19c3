/*
 * Carries out one write to the database as a given user's desk: a purchase request drafted and
 * sent, confirmed or approved, or a petty-cash invoice entered. saveOf turns a user number into
 * the text that save compares to choose the function, so the texts in the two must stay the same.
 * The functions read candidate rows, pick among them with the caller's generator, then write
 * through RowWriter and stored procedures. The three request saves meet only in the stored status:
 * drafting leaves Sent, confirming looks for Sent, approving looks for Confirmed. The outcome
 * comes back as a Saved, database exceptions included.
 */
#include "support/MorningSaves.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Procedures.h"
#include "platform/rowkit/RowWriter.h"
#include "requests/RequestRules.h"
#include "requests/StageGoodsLists.h"
#include "requests/TypeRules.h"

namespace bench::morning {

namespace {

using db::dv;
using db::kv;
using rowkit::RowWriter;

// The targets the screens write through: request headers and rows by their
// insert procedures, invoice headers and lines by the tables' own
// statements, each new key made at the workstation's site.
RowWriter::Target requestHeaders()
{
    // The fields are given by position: table, key column, insert procedure, and the site last. A
    // new member in the middle of Target would shift them in all four of these functions.
    return {QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), QStringLiteral("tDarkhast_Insert"), {}, {}, {}};
}
RowWriter::Target requestRows()
{
    return {QStringLiteral("tDarkhastHa"),
            QStringLiteral("DarkhastHaSN"),
            QStringLiteral("tDarkhastHa_Insert"),
            {},
            {},
            {}};
}
// With the procedure left empty, the site is set in the target itself. The request targets leave
// that field empty and get the site only as the value of their key column.
RowWriter::Target invoiceHeaders(Key site)
{
    return {QStringLiteral("tFactor"), QStringLiteral("FactorSN"), {}, {}, {}, site};
}
RowWriter::Target invoiceLines(Key site)
{
    return {QStringLiteral("tFactorHa"), QStringLiteral("FactorHaSN"), {}, {}, {}, site};
}

// Both overloads fill Saved by position, so they depend on the order of its members. The kind is
// passed on unchanged, since byTheRules sorts refusals by it.
Saved refused(const RowWriter::Result &r)
{
    return {false, r.kind, r.error, false};
}
Saved refused(const db::ProcedureResult &r)
{
    return {false, r.kind, r.error, false};
}
// Only the flag and the reason are set, by name; the other members keep Saved's defaults. This
// keeps a desk without work apart from a refusal, which carries the database's kind and error.
Saved nothing(const QString &why)
{
    Saved s;
    s.nothingToDo = true;
    s.message = why;
    return s;
}

// A row of `sql` (limited to its first rows) picked at random.
std::optional<int> pickRow(const db::RecordSet &rows, QRandomGenerator &random)
{
    // An empty set has no index to give, so it is tested before drawing. It also takes no number
    // from the generator, so later picks in the same run depend on which sets were empty.
    if (rows.isEmpty())
        return std::nullopt;
    // The upper bound is left out: with 10 rows the index is 0 to 9.
    return int(random.bounded(rows.rowCount()));
}

// Works in a fixed order: a drafting right, the department's number base, the next number, the
// header, up to two rows, then the change of status. The header must come before the rows, which
// hold its key, and the rows before the sending, so that they are stored when the request leaves
// Drafting.
Saved draftRequest(db::Database &d, const Desk &desk, QRandomGenerator &random)
{
    const int user = desk.user;
    const QString &today = desk.today;
    // A kind and department the user drafts purchase requests of.
    const db::RecordSet rights =
        d.query(QStringLiteral("SELECT TKhadamatID, DepID FROM tDastresiDarkhast WHERE UserID = ? AND DarkhastType = ?"
                               " AND DarkhastKonandeh = 1 AND Disabled = 0 ORDER BY DastresiDarkhastSN LIMIT 10"),
                {user, int(requests::Purchase)});
    // The rights are ordered before they are cut to ten, so the same rows and generator state give
    // the same pick.
    const auto right = pickRow(rights, random);
    if (!right)
        return nothing(QStringLiteral("no drafting right"));
    const QVariant kind = rights.value(*right, u"TKhadamatID"), department = rights.value(*right, u"DepID");
    // The number the drafting screen proposes.
    const db::ProcedureResult dep =
        db::Procedures::call(d, QStringLiteral("_sp_GetDepInfo"), {{QStringLiteral("DepID"), department}});
    if (!dep.ok)
        return refused(dep);
    // The year goes in as its last two digits without a leading zero: 14050915 gives 1405, then 5.
    const qint64 base =
        requests::numberBase(today.left(4).toInt() % 100, requests::Purchase, dep.output(u"DepPart").toInt());
    const db::ProcedureResult next =
        db::Procedures::call(d, QStringLiteral("_sp_GetLastShomarehDarkhast"), {{QStringLiteral("Base"), base}});
    if (!next.ok)
        return refused(next);
    const Key site = desk.site;
    const RowWriter::Result header =
        RowWriter::insert(d, requestHeaders(),
                          {{QStringLiteral("DarkhastSN"), kv(site)},
                           {QStringLiteral("DarkhastNO"), next.output(u"DarkhastNO")},
                           {QStringLiteral("DarkhastType"), int(requests::Purchase)},
                           {QStringLiteral("TKhadamatID"), kind},
                           {QStringLiteral("DepID"), department},
                           {QStringLiteral("Date"), today},
                           {QStringLiteral("DarkhastKonandehID"), user},
                           {QStringLiteral("Tozih"), QStringLiteral("درخواست صبح")},
                           {QStringLiteral("Vaziat"), requests::newHeaderStatus(requests::Purchase)},
                           {QStringLiteral("IUserid"), user},
                           {QStringLiteral("IDate"), today}});
    if (!header.ok)
        return refused(header);
    // Two rows of goods the drafting screen offers for the kind.
    requests::StageConfig lists;
    // The same requests functions that describe the drafting stage fill this configuration, so a
    // change in its goods source or its treatment of paused goods reaches these picks too.
    lists.type = requests::Purchase;
    lists.goodsSource = requests::draftGoodsSource(requests::Purchase);
    lists.offersPausedGoods = requests::draftOffersPausedGoods(requests::Purchase);
    const Key k = Key::fromVariantOrZero(kind);
    const requests::Condition groupList = requests::groupListOf(lists, k);
    // An empty text means the kind has no group list of its own, and the first twenty groups by
    // code are used. Otherwise the text is a whole SELECT to which LIMIT is added, so it must not
    // end with a LIMIT already, and it must return GorooheKalaSN.
    const db::RecordSet groups = groupList.text.isEmpty()
        ? d.query(QStringLiteral("SELECT GorooheKalaSN FROM vw_aGorooheKala ORDER BY GorooheKalaCode LIMIT 20"))
        : d.query(groupList.text + QStringLiteral(" LIMIT 20"), groupList.params);
    for (int row = 1; row <= 2; ++row) {
        const auto g = pickRow(groups, random);
        if (!g)
            return nothing(QStringLiteral("no goods group offered"));
        const QVariant group = groups.value(*g, u"GorooheKalaSN");
        const requests::Condition goodsList = requests::goodsListOf(lists, k, group);
        const db::RecordSet goods = d.query(goodsList.text + QStringLiteral(" LIMIT 50"), goodsList.params);
        const auto pick = pickRow(goods, random);
        // A group without goods uses up its turn and is not drawn again, so the request may end
        // with fewer than two rows.
        if (!pick)
            continue;
        const QVariant kala = goods.value(*pick, u"KalaSN");
        // Gives 1 to 100, never zero: a draw of 41 becomes 42, written to both Tedad and
        // TedadTasvib.
        const int quantity = 1 + int(random.bounded(100));
        const RowWriter::Result r = RowWriter::insert(
            d, requestRows(),
            {{QStringLiteral("DarkhastHaSN"), kv(site)},
             {QStringLiteral("DarkhastID"), header.key},
             {QStringLiteral("GorooheKalaID"), group},
             {QStringLiteral("KalaID"), kala},
             {QStringLiteral("VahedeSanjeshID"),
              d.scalar(QStringLiteral("SELECT VahedeSanjeshID FROM vw_aKala WHERE KalaSN = ?"), {kala})},
             {QStringLiteral("Tedad"), quantity},
             {QStringLiteral("TedadTasvib"), quantity},
             {QStringLiteral("NiazDate"), today},
             {QStringLiteral("res1f"), QStringLiteral("خط توليد")},
             {QStringLiteral("IUserid"), user},
             {QStringLiteral("IDate"), today}});
        if (!r.ok)
            return refused(r);
    }
    // Sent on, as the drafting screen's button sends it.
    const db::ProcedureResult sent = db::Procedures::call(d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
                                                          {{QStringLiteral("DarkhastSN"), header.key},
                                                           {QStringLiteral("UserID"), user},
                                                           {QStringLiteral("Date"), today},
                                                           {QStringLiteral("Vaziat"), int(requests::Sent)},
                                                           {QStringLiteral("OldVaziat"), int(requests::Drafting)}});
    // Rule only fills the place of the kind on a success. byTheRules would answer true for it, so
    // the first member has to be tested before the kind.
    return sent.ok ? Saved{true, db::RefusalKind::Rule, {}, false} : refused(sent);
}

// The confirmer (or the approver) moves one of the ten newest purchase
// requests waiting at his stage, of a kind and department he holds the
// role for.
Saved moveRequest(db::Database &d, const Desk &desk, QRandomGenerator &random, bool approve)
{
    const int user = desk.user;
    const QString &today = desk.today;
    // A column name cannot be bound as a parameter, so it is put into the SQL text with arg. It
    // must stay one of these fixed literals and not come from outside.
    const QString role = approve ? QStringLiteral("TasvibKonandeh") : QStringLiteral("TaeedKonandeh");
    // Without approve the move is Sent to Confirmed, with it Confirmed to Approved. A request
    // drafted here therefore needs a confirming save before an approving one can find it.
    const int from = approve ? requests::Confirmed : requests::Sent;
    const int to = approve ? requests::Approved : requests::Confirmed;
    // The role's column is one of the two above.
    const db::RecordSet waiting =
        d.query(QStringLiteral("SELECT d.DarkhastSN FROM tDarkhast d WHERE d.DarkhastType = ? AND d.Vaziat = ?"
                               " AND EXISTS (SELECT 1 FROM tDastresiDarkhast r WHERE r.UserID = ? AND r.%1 = 1"
                               " AND r.Disabled = 0 AND r.TKhadamatID = d.TKhadamatID AND r.DepID = d.DepID"
                               " AND r.DarkhastType = d.DarkhastType) ORDER BY d.DarkhastSN DESC LIMIT 10")
                    .arg(role),
                {int(requests::Purchase), from, user});
    const auto pick = pickRow(waiting, random);
    if (!pick)
        return nothing(QStringLiteral("no request waits"));
    // Another session may move the same request between the query and this call, so the status it
    // was selected by goes along as OldVaziat. Both use the one variable and cannot drift apart.
    const db::ProcedureResult moved =
        db::Procedures::call(d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
                             {{QStringLiteral("DarkhastSN"), waiting.value(*pick, u"DarkhastSN")},
                              {QStringLiteral("UserID"), user},
                              {QStringLiteral("Date"), today},
                              {QStringLiteral("Vaziat"), to},
                              {QStringLiteral("OldVaziat"), from}});
    return moved.ok ? Saved{true, db::RefusalKind::Rule, {}, false} : refused(moved);
}

// The accountant's petty-cash invoice of a supplier of his unit, of a type
// the unit keeps without receipts or orders.
Saved pettyCashInvoice(db::Database &d, const Desk &desk, QRandomGenerator &random)
{
    const int user = desk.user;
    const QString &today = desk.today;
    const QVariant kelvandar = kv(desk.unit);
    const Key site = desk.site;
    // MIN returns a row even when no type matches, holding NULL, which is why the test below asks
    // isNull. When several match, the lowest NoeFactorID is taken.
    const QVariant type =
        d.scalar(QStringLiteral("SELECT MIN(NoeFactorID) FROM tNoeFactorXKelvandar WHERE KelvandarID = ?"
                                " AND Disabled = 0 AND Sanad = 0 AND Sefaresh = 0"),
                 {kelvandar});
    const db::RecordSet suppliers =
        d.query(QStringLiteral("SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarID = ? AND Res2f = 1"
                               " ORDER BY KelvandarXPeymankarSN LIMIT 20"),
                {kelvandar});
    const db::RecordSet goods = d.query(
        QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM vw_aKala WHERE IsActive = 1 ORDER BY KalaCode LIMIT 50"));
    const auto supplier = pickRow(suppliers, random);
    const auto kala = pickRow(goods, random);
    // All three are tested before the first insert, so a unit lacking one of them gets no header.
    if (type.isNull() || !supplier || !kala)
        return nothing(QStringLiteral("no type, supplier or goods"));
    const QString name =
        d.scalar(QStringLiteral("SELECT UserName FROM Common.tUsers WHERE UserID = ?"), {user}).toString();
    // FactorNO is T- and a number from 0 to 999999 without padding, so a draw of 42 gives T-42.
    // Res5f joins the user's number and name with an underscore, starting 106_ for user 106.
    const RowWriter::Result header =
        RowWriter::insert(d, invoiceHeaders(site),
                          {{QStringLiteral("FactorSN"), kv(site)},
                           {QStringLiteral("KelvandarID"), kelvandar},
                           {QStringLiteral("NoeFactorID"), type},
                           {QStringLiteral("FactorNO"), QStringLiteral("T-%1").arg(random.bounded(1000000))},
                           {QStringLiteral("Date"), today},
                           {QStringLiteral("SaderKonandehID"), suppliers.value(*supplier, u"PeymankarID")},
                           {QStringLiteral("Res3f"), today},
                           {QStringLiteral("Res2f"), QStringLiteral("1")},
                           {QStringLiteral("Res4f"), QStringLiteral("1")},
                           {QStringLiteral("Res5f"), QStringLiteral("%1_%2").arg(user).arg(name)},
                           {QStringLiteral("DateSabt"), today}});
    if (!header.ok)
        return refused(header);
    // The quantity is 1 to 5 and the unit price a multiple of 10,000 from 10,000 to 900,000: a
    // price draw of 0 gives the least, 89 the greatest. The line takes the header's key, so it can
    // only follow a header that was accepted.
    const RowWriter::Result line =
        RowWriter::insert(d, invoiceLines(site),
                          {{QStringLiteral("FactorHaSN"), kv(site)},
                           {QStringLiteral("FactorID"), header.key},
                           {QStringLiteral("KalaID"), goods.value(*kala, u"KalaSN")},
                           {QStringLiteral("VahedeSanjeshID"), goods.value(*kala, u"VahedeSanjeshID")},
                           {QStringLiteral("Tedad"), dv(Decimal(1 + int(random.bounded(5))))},
                           {QStringLiteral("GheymateVahed"), dv(Decimal(10000 * (1 + int(random.bounded(90)))))}});
    if (!line.ok)
        return refused(line);
    // Called after the line is stored, so the procedure finds it when it works on the invoice. A
    // refusal here makes the whole save count as refused.
    const db::ProcedureResult payable =
        db::Procedures::call(d, QStringLiteral("_sp_GetSet_MablaghKol_Factor"),
                             {{QStringLiteral("FactorSN"), header.key}, {QStringLiteral("Mode"), 1}});
    return payable.ok ? Saved{true, db::RefusalKind::Rule, {}, false} : refused(payable);
}

} // namespace

// A user not listed gets an empty text, which save answers with nothing to do, so callers need not
// filter users first.
QString saveOf(int user)
{
    switch (user) {
    case 101: return QStringLiteral("request drafted");
    case 102: return QStringLiteral("request confirmed");
    case 103: return QStringLiteral("request approved");
    case 106: return QStringLiteral("petty-cash invoice");
    default: return {};
    }
}

Saved save(const QString &what, db::Database &d, const Desk &desk, QRandomGenerator &random)
{
    // Refusals reach the caller in two ways: as results that the functions turn into a Saved, and
    // as a DbError thrown on the way, which is turned into the same form here. Exceptions of other
    // types pass through.
    try {
        if (what == QStringLiteral("request drafted"))
            return draftRequest(d, desk, random);
        if (what == QStringLiteral("request confirmed"))
            return moveRequest(d, desk, random, false);
        if (what == QStringLiteral("request approved"))
            return moveRequest(d, desk, random, true);
        if (what == QStringLiteral("petty-cash invoice"))
            return pettyCashInvoice(d, desk, random);
    } catch (const db::DbError &e) {
        return {false, e.refusal(), e.message(), false};
    }
    // Reached by the empty text from saveOf and by a text that matches none of the four.
    return nothing(QStringLiteral("no save"));
}

// Splits refusals that answer the request itself (a rule, a missing right, a row changed
// meanwhile) from the remaining kinds. A kind added to the enumeration counts as not by the rules
// until it is named here.
bool byTheRules(db::RefusalKind kind)
{
    return kind == db::RefusalKind::Rule || kind == db::RefusalKind::Right || kind == db::RefusalKind::Stale;
}

} // namespace bench::morning
