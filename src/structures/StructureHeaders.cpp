// Which header each line table of structures, formulas, moulds and labels
// belongs to (db/HeaderRelations.h): a write to a child row takes its
// header's lock first, and a header column the rows were judged against is
// held while rows exist: a label's parameter value names the value of its
// parameter, so a value does not move to another parameter while labels
// use it.

#include "db/HeaderRelations.h"

namespace structures {

namespace {

using db::HeaderRelations::relation;

const bool declared = db::HeaderRelations::declare({
    relation("tSakhtarHa", "SakhtarHaSN", "SakhtarID", "tSakhtar", "SakhtarSN"),
    relation("tSakhtarMavadHa", "SakhtarMavadHaSN", "SakhtarMavadID", "tSakhtarMavad", "SakhtarMavadSN"),
    relation("tGhalebXSpec", "GhalebSpecSN", "GhalebID", "tGhaleb", "GhalebSN"),
    relation("tTolidateGhaleb", "TolidateGhalebSN", "GhalebID", "tGhaleb", "GhalebSN"),
    relation("tGhalebXSituation", "SituationSN", "GhalebID", "tGhaleb", "GhalebSN"),
    relation("tGhalebXPeymankar", "GhalebXPeymankarSN", "GhalebID", "tGhaleb", "GhalebSN"),
    relation("tLabelParamHa", "LabelParamHaSN", "LabelParamID", "tLabelParam", "LabelParamSN"),
    relation("tSakhtarLabelHa", "SakhtarLabelHaSN", "SakhtarLabelID", "tSakhtarLabel", "SakhtarLabelSN"),
    relation("tLabelXParam", "LabelXParamSN", "LabelParamHaID", "tLabelParamHa", "LabelParamHaSN",
             {QStringLiteral("LabelParamID")},
             QStringLiteral("اين مشخصه براي اتيكتها ثبت شده است و به پارامتر ديگري منتقل نمي شود")),
});

} // namespace

} // namespace structures
