// The write guards of structure versions and their lines: whatever a screen
// showed, a final version and its lines change only for the super user, a
// temporary one for whoever holds the table's right; a line names a raw
// material its list offers and stays on its version.

#include "db/Database.h"
#include "db/WriteGuards.h"
#include "structures/GoodsChoices.h"
#include "structures/VersionRules.h"

namespace {

using namespace db;
using namespace structures;

Rights::Bit bitOf(GuardedWrite::Op op)
{
    return op == GuardedWrite::Insert ? Rights::Insert : op == GuardedWrite::Update ? Rights::Update : Rights::Delete;
}

std::optional<int> storedVaziat(Database &db, const QVariant &version)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT Vaziat FROM tSakhtar WHERE SakhtarSN = ?"), {version});
    if (rs.isEmpty())
        return std::nullopt;
    return int(rs.integer(0, u"Vaziat"));
}

void refuseUnlessAllowed(Database &db, int vaziat, const QString &item, GuardedWrite::Op op)
{
    if (const auto refusal = refusalToChange(db, vaziat, item, bitOf(op)))
        WriteGuards::refuse(*refusal);
}

// Inserts and updates of versions go through their procedures, which
// number the version, stamp its day and decide by the same rule: a save
// that names none is refused. A delete is decided here.
void guardVersion(Database &db, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Delete && w.procedure.isEmpty())
        WriteGuards::refuse(QStringLiteral("نسخه ساختار تنها با ذخيره صفحه ساختار ثبت مي شود"));
    if (w.op == GuardedWrite::Insert)
        return;
    const auto vaziat = storedVaziat(db, w.key);
    if (!vaziat)
        WriteGuards::refuse(QStringLiteral("اين نسخه ساختار ديگر وجود ندارد"));
    refuseUnlessAllowed(db, *vaziat, QStringLiteral("tSakhtar"), w.op);
}

void guardLine(Database &db, const GuardedWrite &w)
{
    QVariant version;
    if (w.op == GuardedWrite::Insert) {
        version = w.value(u"SakhtarID");
    } else {
        const RecordSet rs =
            db.query(QStringLiteral("SELECT SakhtarID FROM tSakhtarHa WHERE SakhtarHaSN = ?"), {w.key});
        if (rs.isEmpty())
            WriteGuards::refuse(QStringLiteral("اين رديف مواد ديگر وجود ندارد"));
        version = rs.value(0, u"SakhtarID");
        if (w.op == GuardedWrite::Update && w.changes(u"SakhtarID"))
            WriteGuards::refuse(QStringLiteral("رديف مواد به نسخه ديگري منتقل نمي شود"));
    }
    const auto vaziat = storedVaziat(db, version);
    if (!vaziat)
        WriteGuards::refuse(QStringLiteral("اين نسخه ساختار ديگر وجود ندارد"));
    refuseUnlessAllowed(db, *vaziat, QStringLiteral("tSakhtarHa"), w.op);
    const bool writesMaterial =
        w.op == GuardedWrite::Insert || (w.op == GuardedWrite::Update && w.changes(u"AvaliehKalaID"));
    if (!writesMaterial)
        return;
    const QVariant material = w.value(u"AvaliehKalaID");
    if (Key::fromVariantOrZero(material).isZero())
        WriteGuards::refuse(QStringLiteral("ماده اوليه را انتخاب كنيد"));
    // As the line's list offers it: a goods not finally inactive.
    if (!offered(db, material, lineMaterials(QStringLiteral("k."))))
        WriteGuards::refuse(QStringLiteral("اين ماده اوليه در اطلاعات انبار نيست يا غير فعال نهايي است"));
}

const bool g1 = WriteGuards::add(QStringLiteral("tSakhtar"), guardVersion);
const bool g2 = WriteGuards::add(QStringLiteral("tSakhtarHa"), guardLine);

} // namespace
