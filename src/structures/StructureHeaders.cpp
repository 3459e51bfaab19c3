// Which header each line table of structures, formulas, moulds and labels
// belongs to (db/HeaderRelations.h): a write to a child row takes its
// header's lock first, and a header column the rows were judged against is
// held while rows exist: a label's parameter value names the value of its
// parameter, so a value does not move to another parameter while labels
// use it.

#include "db/HeaderRelations.h"

namespace structures {

namespace {

using db::HeaderRelations::Relation;

Relation of(const char *child, const char *childKey, const char *link, const char *header, const char *headerKey,
            const QStringList &judged = {}, const QString &message = {})
{
    return {QString::fromLatin1(child),
            QString::fromLatin1(childKey),
            QString::fromLatin1(link),
            QString::fromLatin1(header),
            QString::fromLatin1(headerKey),
            judged,
            message};
}

const bool declared = [] {
    for (const Relation &r : {
             of("tSakhtarHa", "SakhtarHaSN", "SakhtarID", "tSakhtar", "SakhtarSN"),
             of("tSakhtarMavadHa", "SakhtarMavadHaSN", "SakhtarMavadID", "tSakhtarMavad", "SakhtarMavadSN"),
             of("tGhalebXSpec", "GhalebSpecSN", "GhalebID", "tGhaleb", "GhalebSN"),
             of("tTolidateGhaleb", "TolidateGhalebSN", "GhalebID", "tGhaleb", "GhalebSN"),
             of("tGhalebXSituation", "SituationSN", "GhalebID", "tGhaleb", "GhalebSN"),
             of("tGhalebXPeymankar", "GhalebXPeymankarSN", "GhalebID", "tGhaleb", "GhalebSN"),
             of("tLabelParamHa", "LabelParamHaSN", "LabelParamID", "tLabelParam", "LabelParamSN"),
             of("tSakhtarLabelHa", "SakhtarLabelHaSN", "SakhtarLabelID", "tSakhtarLabel", "SakhtarLabelSN"),
             of("tLabelXParam", "LabelXParamSN", "LabelParamHaID", "tLabelParamHa", "LabelParamHaSN",
                {QStringLiteral("LabelParamID")},
                QStringLiteral("اين مشخصه براي اتيكتها ثبت شده است و به پارامتر ديگري منتقل نمي شود")),
         })
        db::HeaderRelations::declare(r);
    return true;
}();

} // namespace

} // namespace structures
