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

using db::HeaderRelations::declare;
using db::HeaderRelations::Relation;

QString t(const char *text)
{
    return QString::fromLatin1(text);
}

const QString kInvoiceLines = QStringLiteral("تا فاكتور رديف دارد، رسيد انبار، كلوندار و خانواده آن تغيير نمي كند");

const bool declared = [] {
    declare(Relation{t("tFactorHa"),
                     t("FactorHaSN"),
                     t("FactorID"),
                     t("tFactor"),
                     t("FactorSN"),
                     {t("SanadId"), t("KelvandarID"), t("Res2f")},
                     kInvoiceLines});
    declare(Relation{t("tFactorHaAmaliat"),
                     t("FactorHaAmaliatSN"),
                     t("FactorHaID"),
                     t("tFactorHa"),
                     t("FactorHaSN"),
                     {t("res2f")},
                     QStringLiteral("رديفي كه عمليات آن ثبت شده است از حالت چند عمليات خارج نمي شود؛ ابتدا عمليات"
                                    " آن را حذف كنيد")});
    declare(Relation{t("tFactorHaXSanad"),
                     t("FactorHaXSanadSN"),
                     t("FactorHaID"),
                     t("tFactorHa"),
                     t("FactorHaSN"),
                     {t("KalaID")},
                     QStringLiteral("رديفي كه به رسيد انبار متصل است كالاي آن تغيير نمي كند؛ ابتدا رسيدهاي آن را"
                                    " حذف كنيد")});
    declare(Relation{t("tReceiver"), t("ReceiverID"), t("FactorHaID"), t("tFactorHa"), t("FactorHaSN"), {}, {}});
    declare(Relation{t("tHazinehFactor"), t("HazinehFactorSN"), t("FactorID"), t("tFactor"), t("FactorSN"), {}, {}});
    declare(Relation{t("tAvarezeFactor"), t("AvarezeFactorSN"), t("FactorID"), t("tFactor"), t("FactorSN"), {}, {}});
    declare(Relation{t("tFactorReject"),
                     t("FactorRejectSN"),
                     t("FactorID"),
                     t("tFactor"),
                     t("FactorSN"),
                     {t("SaderKonandehID")},
                     QStringLiteral("اسناد برگشت فاكتور از آن تامين كننده آن است و تامين كننده تغيير نمي كند")});
    declare(Relation{t("tFactorHaEdited"), t("FactorHaEditedSn"), t("FactorId"), t("tFactor"), t("FactorSN"), {}, {}});
    declare(Relation{t("tTankhahHa"),
                     t("TankhahHaSN"),
                     t("TankhahID"),
                     t("tTankhah"),
                     t("TankhahSN"),
                     {t("KelvandarID")},
                     QStringLiteral("تنخواهي كه فاكتور دارد كلوندار آن تغيير نمي كند")});
    declare(Relation{t("tNoeFactorXKelvandar"),
                     t("NoeFactorXKelvandarSN"),
                     t("NoeFactorID"),
                     t("tNoeFactor"),
                     t("NoeFactorSN"),
                     {},
                     {}});
    return true;
}();

} // namespace

} // namespace invoices
