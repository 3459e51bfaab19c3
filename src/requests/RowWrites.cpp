/*
 * Judges a write to a request row by the row it would leave behind. storedRow() reads the row as
 * it is, rowWrite() lays the changed columns over it, and the two guards judge the resulting
 * before and after values. Because they look at the whole resulting row, a write of one column is
 * still checked against the columns it leaves alone. A guard that returns has accepted the row; a
 * refusal leaves it by exception.
 */
#include "requests/RowWrites.h"

#include "db/Database.h"
#include "db/WriteConsents.h"
#include "db/WriteGuards.h"
#include "requests/RequestRules.h"
#include "requests/StageGoodsLists.h"
#include "requests/StageRowRules.h"
#include "requests/TypeRules.h"
#include "requests/WarehouseRowsTaken.h"

#include <optional>

namespace requests {

namespace {

using db::WriteGuards::refuse;

// A zero key counts as no choice, the same as a null or invalid value.
bool named(const QVariant &v)
{
    return v.isValid() && !v.isNull() && !Key::fromVariantOrZero(v).isZero();
}

bool sameKey(const QVariant &a, const QVariant &b)
{
    return Key::fromVariantOrZero(a) == Key::fromVariantOrZero(b);
}

// A purchase row made from rows: the group is its source's (a source of
// goods without a group: the goods' group), the goods the source's or an
// active goods of that group.
void guardTakenGoods(db::Database &db, const RowValues &after)
{
    const db::RecordSet source = db.query(QStringLiteral("SELECT COALESCE(h.GorooheKalaID, k.GorooheKalaID) AS Gorooh,"
                                                         " h.KalaID FROM tDarkhastHa h"
                                                         " LEFT OUTER JOIN vw_aKala k ON k.KalaSN = h.KalaID"
                                                         " WHERE h.DarkhastHaSN = ?"),
                                          {after.source});
    // Nothing to compare with when the source row is gone; guardTakenRow() has its own refusal for
    // that.
    if (source.isEmpty())
        return;
    if (!sameKey(after.group, source.value(0, u"Gorooh")))
        refuse(QStringLiteral("گروه كالاي رديف همان گروه رديف درخواست انتخاب شده است"));
    // A row naming only the group passes, and so do the source's own goods, even when they are no
    // longer active.
    if (!named(after.goods) || sameKey(after.goods, source.value(0, u"KalaID")))
        return;
    // Other goods must be active and in the row's group, which the check above has already matched
    // to the source's group.
    if (db.query(QStringLiteral("SELECT 1 FROM vw_aKala WHERE KalaSN = ? AND IsActive = 1 AND GorooheKalaID = ?"),
                 {after.goods, after.group})
            .isEmpty())
        refuse(QStringLiteral("اين كالا براي اين نوع درخواست مجاز نيست"));
}

} // namespace

std::optional<RowValues> storedRow(db::Database &db, const QVariant &key)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT GorooheKalaID, KalaID, VahedeSanjeshID, DarkhastHaID, Tedad,"
                                " TedadTasvib FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
                 {key});
    if (rs.isEmpty())
        return std::nullopt;
    RowValues v;
    v.group = rs.value(0, u"GorooheKalaID");
    v.goods = rs.value(0, u"KalaID");
    v.unit = rs.value(0, u"VahedeSanjeshID");
    v.source = rs.value(0, u"DarkhastHaID");
    v.requested = rs.decimal(0, u"Tedad");
    v.approved = rs.decimal(0, u"TedadTasvib");
    return v;
}

// Starts from the stored row and replaces only what the write changes. With 10 requested and 10
// approved stored, a write of Tedad = 12 alone leaves 12 and 10, which guardDraftedRow() refuses;
// the write has to set TedadTasvib to 12 as well.
RowWrite rowWrite(const db::GuardedWrite &w, const RowValues &stored)
{
    RowWrite r;
    r.insert = w.op == db::GuardedWrite::Insert;
    if (!r.insert)
        r.key = w.key;
    r.before = stored;
    r.after = stored;
    const auto take = [&w](QStringView column, QVariant &into) {
        if (w.changes(column))
            into = w.value(column);
    };
    take(u"GorooheKalaID", r.after.group);
    take(u"KalaID", r.after.goods);
    take(u"VahedeSanjeshID", r.after.unit);
    take(u"DarkhastHaID", r.after.source);
    if (w.changes(u"Tedad"))
        r.after.requested = Decimal::fromVariantOrZero(w.value(u"Tedad"));
    if (w.changes(u"TedadTasvib"))
        r.after.approved = Decimal::fromVariantOrZero(w.value(u"TedadTasvib"));
    return r;
}

void guardDraftedRow(db::Database &db, int type, Key kind, const db::GuardedWrite &w, const RowWrite &row)
{
    const RowValues &after = row.after;
    // Runs on every write, whichever columns it changes. The refusing cases need no break because
    // refuse() throws.
    switch (rowGapOfType(type, Stage::Draft, named(after.group), named(after.goods), named(after.unit))) {
    case RowGap::None: break;
    case RowGap::Group: refuse(QStringLiteral("گروه كالا انتخاب نشده است"));
    case RowGap::GoodsOrUnit: refuse(QStringLiteral("كالا يا واحد سنجش انتخاب نشده است"));
    case RowGap::Goods: refuse(QStringLiteral(" كالا انتخاب نشده است"));
    }
    if ((row.insert || w.changes(u"Tedad")) && after.requested.isNegative())
        refuse(stageRowGapMessage(StageRowGap::RequestedNegative));
    // Until approval the approved quantity is the requested one.
    if ((row.insert || w.changes(u"Tedad") || w.changes(u"TedadTasvib")) && after.approved != after.requested)
        refuse(stageRowGapMessage(StageRowGap::ApprovedDiffers));
    // The lists are consulted only when the write touches goods, group or source, so a change of
    // quantity alone is not refused because the lists have changed since.
    const bool goodsWritten =
        row.insert || w.changes(u"KalaID") || w.changes(u"GorooheKalaID") || w.changes(u"DarkhastHaID");
    if (!goodsWritten)
        return;
    if (type == PurchaseFromRows) {
        guardTakenGoods(db, after);
        return;
    }
    StageConfig lists;
    lists.type = type;
    lists.goodsSource = draftGoodsSource(type);
    lists.offersPausedGoods = draftOffersPausedGoods(type);
    if (!groupOffered(db, lists, kind, after.group))
        refuse(QStringLiteral("اين گروه كالا براي اين نوع درخواست مجاز نيست"));
    // Goods may be absent here, and then the group check alone decides.
    if (named(after.goods) && !goodsOffered(db, lists, kind, after.group, after.goods))
        refuse(QStringLiteral("اين كالا براي اين نوع درخواست مجاز نيست"));
}

void guardTakenRow(db::Database &db, Key kind, const RowWrite &row)
{
    const RowValues &after = row.after;
    const bool newSource = row.insert || !sameKey(row.before.source, after.source);
    // A drafted row's approved quantity is its requested one.
    const Decimal taking = after.approved;
    // With 10 taken before, writing 8 from the same source ends here, while writing 12 goes on to
    // be judged. An insert counts as a new source.
    if (!newSource && !(taking > row.before.approved))
        return;
    if (!(after.requested > Decimal()))
        refuse(QStringLiteral("مقدار درخواست بايد بيشتر از صفر باشد"));
    if (const QString why = rowstaken::refusalFor(db, after.source, kind); !why.isEmpty())
        refuse(why);
    // Held until the save ends: two workstations taking of the row are
    // judged one after the other, each on what the other left.
    const auto remainder = rowstaken::remainderOf(db, after.source, row.key, true);
    if (!remainder)
        refuse(QStringLiteral("رديف درخواست انتخاب شده ديگر وجود ندارد"));
    const Decimal left = remainder->left();
    // Taking exactly what is left needs no consent.
    if (!(taking > left))
        return;
    const std::optional<QVariant> agreed = db::WriteConsents::agreed(db, rowstaken::kMoreThanLeft, after.source);
    if (!agreed)
        refuse(rowstaken::moreThanLeftMessage(left));
    // The consent holds the remainder the user agreed to exceed. If that was 5, taking 8 still
    // passes while 5 or more is left, but is refused once another save has brought it down to 3.
    if (left < Decimal::fromVariantOrZero(*agreed))
        refuse(rowstaken::takenMeanwhileMessage(left));
}

} // namespace requests
