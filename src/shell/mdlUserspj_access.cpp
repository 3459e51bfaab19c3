// The user's access rights: the bits per access item as the users database
// grants them, the data-view mask that follows, and the procurement sub-unit
// codes the rights open.

#include "db/RecordSet.h"
#include "framework/Globals.h"
#include "shell/mdlUserspj.h"

#include <QHash>
#include <optional>

namespace mdlUserspj {

namespace {

constexpr int SuperUserBits = 255;

// Upper-case item name -> item bits; nullopt before the first load.
std::optional<QHash<QString, int>> &rights()
{
    // The optional separates "not loaded" from "loaded without rows", which AccessLoaded reports;
    // both give 0 bits.
    static std::optional<QHash<QString, int>> r;
    return r;
}

bool flagSet(const QVariant &cell)
{
    const QString text = cell.isNull() ? QString() : cell.toString().trimmed();
    return !text.isEmpty() && text != QLatin1String("0");
}

} // namespace

void SetAccessRows(const db::RecordSet &rows)
{
    QHash<QString, int> loaded;
    const int name = rows.columnIndex(u"Name");
    if (name >= 0) {
        // The order fixes the bits: position i becomes 1 << i, so Enabled is 1 and Del is 8. A
        // column absent from the rows leaves its bit clear.
        const int columns[] = {rows.columnIndex(u"Enabled"), rows.columnIndex(u"Ins"), rows.columnIndex(u"Upd"),
                               rows.columnIndex(u"Del")};
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString item = rows.value(r, name).toString().toUpper();
            if (loaded.contains(item)) // the first row of a name counts
                continue;
            int bits = 0;
            for (int i = 0; i < 4; ++i)
                if (columns[i] >= 0 && flagSet(rows.value(r, columns[i])))
                    bits |= 1 << i;
            loaded.insert(item, bits);
        }
    }
    // Also reached without a Name column, so the old rights are then replaced by an empty set that
    // counts as loaded.
    rights() = std::move(loaded);
}

void ClearAccessRows()
{
    rights().reset();
}

bool AccessLoaded()
{
    return rights().has_value();
}

int GetAccessBits(const QString &item)
{
    // Tested before the super user, who therefore gets 0 here until rights are loaded, though
    // GetAccessRight already gives 15.
    if (!rights())
        return 0;
    if (gIsSuperUser)
        return SuperUserBits;
    return rights()->value(item.toUpper(), 0);
}

int DataViewAccessRight(int bits)
{
    // Enabled moves up to 8, Ins and Upd move down one place, and Del is mapped apart because the
    // shift would lose it to the & 3. Bits 11 (Enabled, Ins, Del) give 8 | 1 | 4 = 13.
    return ((bits * 8) & 15) | ((bits / 2) & 3) | ((bits & 8) ? 4 : 0);
}

int GetAccessRight(const QString &item)
{
    if (gIsSuperUser)
        return 15;
    return DataViewAccessRight(GetAccessBits(item));
}

bool HasAccess(const QString &item, int maskBits)
{
    return (GetAccessRight(item) & maskBits) != 0;
}

QStringList VisibleSubUnitCodes()
{
    // A data-view mask bit, not an item bit, where 8 would mean Del.
    constexpr int View = 8;
    QStringList codes;
    if (HasAccess(QStringLiteral("RevovozivIroz"), View))
        codes << QStringLiteral("REVOVOZIVIROZ");
    if (HasAccess(QStringLiteral("ZururazudUriroza"), View))
        codes << QStringLiteral("ZURURAZUDURIROZA");
    return codes;
}

QString SubUnitCondition(const QString &column, QVariantList &params)
{
    const QStringList codes = VisibleSubUnitCodes();
    if (codes.isEmpty())
        return {};
    QStringList marks;
    for (const QString &code : codes) {
        // One mark per appended value keeps text and params in step. The condition must follow the
        // marks already bound in params; two codes give "(c IS NULL OR c IN (?, ?))".
        marks << QStringLiteral("?");
        params << code;
    }
    return QStringLiteral("(%1 IS NULL OR %1 IN (%2))").arg(column, marks.join(QStringLiteral(", ")));
}

} // namespace mdlUserspj
