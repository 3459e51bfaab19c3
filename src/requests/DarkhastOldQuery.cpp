/*
 * Turns the filter of the earlier-requests list into a select with bound values. The type text is
 * parsed first, and a bad one ends the work before any SQL is built. The conditions then go into
 * the query together with their values; goods and status narrow the list only when they are given.
 */
#include "requests/DarkhastOldQuery.h"

#include "requests/ShownDate.h"

namespace requests {

std::optional<QList<int>> parseRequestTypes(const QString &text)
{
    QList<int> types;
    // Splitting "1 ,5" gives "1 " and "5", read as 1 and 5. An empty text splits into one empty
    // item and is refused too, so a successful result holds at least one number.
    for (const QString &item : text.split(u',')) {
        const QString t = item.trimmed();
        // Four digits at most keep toInt far from overflow.
        if (t.isEmpty() || t.size() > 4)
            return std::nullopt;
        // A plain range test, since QChar::isDigit would also accept Persian digits; a sign fails
        // here as well, so "-1" is refused.
        for (const QChar c : t)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        types << t.toInt();
    }
    return types;
}

std::optional<DarkhastOldQuery> darkhastOldQuery(const DarkhastOldFilter &filter)
{
    const std::optional<QList<int>> types = parseRequestTypes(filter.types);
    if (!types)
        return std::nullopt;

    DarkhastOldQuery q;
    q.select = shownDateSql(QStringLiteral("tDarkhast.Date"))
        + QStringLiteral(" AS DarkhastDate, tDarkhast.DarkhastNO, vw_aGorooheKala.Dsc AS GorooheKalaDsc,"
                         " vw_aKala.KalaCode, vw_aKala.Dsc AS KalaDsc, vw_aVahedeSanjesh.Dsc AS Vahed,"
                         " tDarkhastHa.Tedad AS DarkhastTedad, tDarkhastHa.TedadTasvib,"
                         " CASE tDarkhast.Vaziat WHEN 1 THEN 'تاييد نشده' WHEN 2 THEN 'تاييد شده'"
                         " WHEN 4 THEN 'تصويب شده' WHEN 6 THEN 'باطل' ELSE 'نا مشخص' END AS Vaziat,"
                         " CASE COALESCE(tDarkhastHa.TavaghofeSefaresh, 0) WHEN 0 THEN 'باز' WHEN 1 THEN 'بسته'"
                         " END AS ISClosed,"
                         " tDarkhast.Tozih AS TozihDarkhast, tDarkhastHa.Description AS TozihDarkhastHa");
    // The outer joins keep a row whose goods, unit or group is not found; its texts are then null.
    q.from =
        QStringLiteral("tDarkhastHa"
                       " INNER JOIN tDarkhast ON tDarkhastHa.DarkhastID = tDarkhast.DarkhastSN"
                       " LEFT OUTER JOIN vw_aVahedeSanjesh"
                       " ON vw_aVahedeSanjesh.VahedeSanjeshSN = tDarkhastHa.VahedeSanjeshID"
                       " LEFT OUTER JOIN vw_aKala ON vw_aKala.KalaSN = tDarkhastHa.KalaID"
                       " LEFT OUTER JOIN vw_aGorooheKala ON tDarkhastHa.GorooheKalaID = vw_aGorooheKala.GorooheKalaSN");
    q.between(QStringLiteral("tDarkhast.Date"), filter.fromDate, filter.toDate);
    q.where(QStringLiteral("tDarkhastHa.DarkhastHaSN <> ?"), {QVariant::fromValue(filter.darkhastHaSN)});
    QVariantList typeValues;
    for (const int type : *types)
        typeValues << type;
    q.inList(QStringLiteral("tDarkhast.DarkhastType"), typeValues);
    q.where(QStringLiteral("tDarkhast.TKhadamatID = ? AND tDarkhast.DepID = ? AND tDarkhastHa.GorooheKalaID = ?"),
            {QVariant::fromValue(filter.tkhadamatSN), QVariant::fromValue(filter.depID),
             QVariant::fromValue(filter.gorooheKalaSN)});
    if (filter.kalaSN > Key())
        q.where(QStringLiteral("tDarkhastHa.KalaID = ?"), {QVariant::fromValue(filter.kalaSN)});
    if (filter.vaziat != 0)
        q.where(QStringLiteral("tDarkhast.Vaziat = ?"), {filter.vaziat});
    // Sorts by the stored date, whose eight digits order correctly as text; DarkhastDate in the
    // select is the form for showing.
    q.orderBy = QStringLiteral("tDarkhast.Date DESC, tDarkhast.DarkhastNO, vw_aGorooheKala.Dsc, vw_aKala.KalaCode");
    return q;
}

} // namespace requests
