// The procedures of label structures: the standard-paper check the paper
// screen asks before a save, and making every paper and parameter value of
// a label final in one step.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "structures/LabelRules.h"
#include "structures/StructureCodes.h"

namespace {

using namespace db;
using namespace structures;

// One row, one column: 0 when another paper of the label is standard, 1
// otherwise.
const bool r1 = Procedures::add({
    QStringLiteral("_sp_ChckUniqueStd_SakhtarLabel"),
    {QStringLiteral("KalaID"), QStringLiteral("SakhtarLabelSN")},
    {},
    [](ProcedureContext &c) {
        const Key label = ProcedureArgs::requireKey(c, u"KalaID", QStringLiteral("اتيكت"));
        const Key paper = Key::fromVariantOrZero(c.param(u"SakhtarLabelSN"));
        RecordSet rows(QStringList{QStringLiteral("IsUnique")});
        rows.appendRow({otherStandardPaper(c.db(), label, paper) ? 0 : 1});
        c.setRows(std::move(rows));
    }});

// Every temporary paper and parameter value of the label becomes final. It
// needs the update right on both tables; only final (4) is taken.
const bool r2 = Procedures::add({
    QStringLiteral("_sp_Change_Vaziyat_LabelXSakhtar"),
    {QStringLiteral("KalaID"), QStringLiteral("Vaziyat")},
    {},
    [](ProcedureContext &c) {
        const Key label = ProcedureArgs::requireKey(c, u"KalaID", QStringLiteral("اتيكت"));
        const Session &session = c.session();
        Database &db = c.db();
        if (c.integer(u"Vaziyat") != Final)
            c.fail(QStringLiteral("مشخصات اتيكت فقط نهايي مي شود"));
        for (const QString &item : {QStringLiteral("tSakhtarLabel"), QStringLiteral("tLabelXParam")})
            if (!session.superUser() && !Rights::holds(db, session, item, Rights::Enabled | Rights::Update))
                c.failRight(QStringLiteral("شما مجاز به نهايي كردن مشخصات اتيكت نيستيد"));
        const QVariant k = QVariant::fromValue(label);
        db.exec(QStringLiteral("UPDATE tSakhtarLabel SET Vaziyat = ? WHERE KalaID = ? AND Vaziyat = ?"),
                {int(Final), k, int(Temporary)});
        db.exec(QStringLiteral("UPDATE tLabelXParam SET Vaziat = ? WHERE KalaID = ? AND Vaziat = ?"),
                {int(Final), k, int(Temporary)});
    }});

} // namespace
