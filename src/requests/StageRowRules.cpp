/*
 * Holds the row rules of the later stages as plain functions of their arguments, without database
 * access. stageRowGap measures a write against the columns from stageRowColumns and then against
 * the quantity rules, and stageRowGapMessage words the result. It knows nothing of the request's
 * status, so a caller has to ask stageRowEdit as well.
 */
#include "requests/StageRowRules.h"

namespace requests {

namespace {

bool writes(const QStringList &written, const QString &column)
{
    return written.contains(column, Qt::CaseInsensitive);
}

} // namespace

bool stageRowEdit(int type, Stage stage, int status, bool mayConfirm)
{
    switch (stage) {
    case Stage::Confirm: return status < Confirmed && (type != FromWarehouse || mayConfirm);
    case Stage::Approve: return status == Confirmed;
    case Stage::Draft:
    case Stage::ApprovedList: break;
    }
    return false;
}

QStringList stageRowColumns(int type, Stage stage)
{
    // The audit columns belong to every stage's list, so that a write stamping them is not
    // refused. Draft and ApprovedList return with these two alone, before the purchase columns are
    // added.
    QStringList columns = {QStringLiteral("UUserid"), QStringLiteral("UDate")};
    switch (stage) {
    case Stage::Confirm:
        columns << QStringLiteral("Tedad") << QStringLiteral("TedadTasvib") << QStringLiteral("NiazDate")
                << QStringLiteral("NiazTDate") << QStringLiteral("HamlDafaat") << QStringLiteral("AnbarID")
                << QStringLiteral("Description");
        break;
    case Stage::Approve:
        columns << QStringLiteral("TedadTasvib") << QStringLiteral("HamlDafaat");
        // The goods of a request from the warehouse, with the name and unit
        // that follow them.
        if (type == FromWarehouse)
            columns << QStringLiteral("KalaID") << QStringLiteral("KalaName") << QStringLiteral("VahedeSanjeshID");
        break;
    case Stage::Draft:
    case Stage::ApprovedList: return columns;
    }
    // Purchase requests: the warehouse kind and the place of use.
    if (type == Purchase || type == PurchaseFromRows)
        columns << QStringLiteral("res5f") << QStringLiteral("res1f");
    return columns;
}

StageRowGap stageRowGap(int type, Stage stage, const QStringList &written, Decimal requested, Decimal approved)
{
    // Columns are checked before quantities, so a write with both faults is reported as Column.
    const QStringList allowed = stageRowColumns(type, stage);
    for (const QString &column : written)
        if (!allowed.contains(column, Qt::CaseInsensitive))
            return StageRowGap::Column;
    if (stage == Stage::Confirm && writes(written, QStringLiteral("Tedad")) && requested.isNegative())
        return StageRowGap::RequestedNegative;
    // Writing either quantity triggers the comparison. With 5 and 5 stored, a write of Tedad 8
    // alone compares 5 with 8 and is refused, so both have to be written together. A write of the
    // other columns passes even where the stored quantities differ.
    if (stage == Stage::Confirm
        && (writes(written, QStringLiteral("Tedad")) || writes(written, QStringLiteral("TedadTasvib")))
        && approved != requested)
        return StageRowGap::ApprovedDiffers;
    // Both ends are allowed: with 10 requested, 0 and 10 pass while 11 and -1 do not.
    if (stage == Stage::Approve && writes(written, QStringLiteral("TedadTasvib"))
        && (approved.isNegative() || approved > requested))
        return StageRowGap::ApprovedRange;
    return StageRowGap::None;
}

QString stageRowGapMessage(StageRowGap gap)
{
    switch (gap) {
    case StageRowGap::None: break;
    case StageRowGap::Column: return QStringLiteral("در اين مرحله اين ستون از رديف درخواست تغيير نمي كند");
    case StageRowGap::ApprovedDiffers: return QStringLiteral("مقدار تصويبي بايد با مقدار درخواستي برابر باشد");
    case StageRowGap::ApprovedRange: return QStringLiteral("مقدار تصويبي بايد بين صفر و مقدار درخواستي باشد");
    case StageRowGap::RequestedNegative: return QStringLiteral("مقدار درخواستي نبايد منفي باشد");
    }
    return {};
}

} // namespace requests
