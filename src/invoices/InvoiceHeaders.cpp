// Which header each child table of the invoices belongs to
// (db/HeaderRelations.h): the write layer holds the header before every
// write to a child row, and refuses a change of a header column the rows
// were judged against while rows exist.
//
//  - An invoice's lines came from its store invoice's receipt, or were taken
//    under its unit and family: the receipt, the unit and the family stay.
//    (The type and the supplier follow the families' own rules: a
//    petty-cash invoice may change its type with lines, a purchase or unit
//    invoice not; the supplier stays while a line came from one of its order
//    lines or is tied to its receipts.)
//  - A line's operations make its amount in operations mode 2, and its
//    receipt links take rows of its goods: the mode and the goods stay.
//  - A store invoice's return documents are its supplier's.
//  - A settlement gathers the invoices of its unit.

#include "db/HeaderRelations.h"

namespace invoices {

namespace {

using db::HeaderRelations::relation;

const QString kInvoiceLines = QStringLiteral("تا فاكتور رديف دارد، رسيد انبار، كلوندار و خانواده آن تغيير نمي كند");

const bool declared = db::HeaderRelations::declare({
    relation("tFactorHa", "FactorHaSN", "FactorID", "tFactor", "FactorSN",
             {QStringLiteral("SanadId"), QStringLiteral("KelvandarID"), QStringLiteral("Res2f")}, kInvoiceLines),
    relation("tFactorHaAmaliat", "FactorHaAmaliatSN", "FactorHaID", "tFactorHa", "FactorHaSN",
             {QStringLiteral("res2f")},
             QStringLiteral("رديفي كه عمليات آن ثبت شده است از حالت چند عمليات خارج نمي شود؛ ابتدا عمليات"
                            " آن را حذف كنيد")),
    relation("tFactorHaXSanad", "FactorHaXSanadSN", "FactorHaID", "tFactorHa", "FactorHaSN", {QStringLiteral("KalaID")},
             QStringLiteral("رديفي كه به رسيد انبار متصل است كالاي آن تغيير نمي كند؛ ابتدا رسيدهاي آن را"
                            " حذف كنيد")),
    relation("tReceiver", "ReceiverID", "FactorHaID", "tFactorHa", "FactorHaSN"),
    relation("tHazinehFactor", "HazinehFactorSN", "FactorID", "tFactor", "FactorSN"),
    relation("tAvarezeFactor", "AvarezeFactorSN", "FactorID", "tFactor", "FactorSN"),
    relation("tFactorReject", "FactorRejectSN", "FactorID", "tFactor", "FactorSN", {QStringLiteral("SaderKonandehID")},
             QStringLiteral("اسناد برگشت فاكتور از آن تامين كننده آن است و تامين كننده تغيير نمي كند")),
    relation("tFactorHaEdited", "FactorHaEditedSn", "FactorId", "tFactor", "FactorSN"),
    relation("tTankhahHa", "TankhahHaSN", "TankhahID", "tTankhah", "TankhahSN", {QStringLiteral("KelvandarID")},
             QStringLiteral("تنخواهي كه فاكتور دارد كلوندار آن تغيير نمي كند")),
    relation("tNoeFactorXKelvandar", "NoeFactorXKelvandarSN", "NoeFactorID", "tNoeFactor", "NoeFactorSN"),
});

} // namespace

} // namespace invoices
