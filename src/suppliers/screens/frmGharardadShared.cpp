/*
 * Builds the parts that price list screens have in common: the goods row fields with their
 * computed prices, audit stamps, list numbering, amendment, printing and message boxes. These are
 * free functions that keep no state of their own; they work on the view passed in and on the
 * globals for the connection, the user and the report manager. Field builders run while a view is
 * being set up. The two functions that connect to CommandClick hook into it once and then act at
 * each save or print. Callers pass a flag for local lists, which switches the table, the joins,
 * the formats and the number series.
 */
#include "suppliers/screens/frmGharardadShared.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "reports/CReportMan.h"
#include "shell/ReportManSetup.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "suppliers/LocalLists.h"
#include "suppliers/PriceLists.h"

#include <QPushButton>

using namespace suppliers;

namespace gharardadscreens {

namespace {

using rowkit::Prompts::MsgBoxRight;
using rowkit::Prompts::MsgBoxRtlReading;

// The columns of a firm purchase. showColumnsOfType shows this group and hides kPercentColumns, or
// the reverse, so a new price or percent column must join one of them to follow the list's type.
const char *const kPriceColumns[] = {"Price", "Discount",   "DiscountPercent", "vDisPercent",
                                     "Vat",   "VatPercent", "FinalPrice"};
const char *const kPercentColumns[] = {"PricePercent", "AdsPercent", "KasrPercent"};

// A column the grid does not have is skipped, so the same name lists serve grids with different
// columns.
void hide(rowkit::Grid *grid, const char *column, bool hidden)
{
    const int c = grid->ColIndex(QString::fromLatin1(column));
    if (c >= 0)
        grid->SetColHidden(c, hidden);
}

// A percentage limited to 0..100 and starting at 0. The field is returned so that the caller can
// replace the format or add a caption.
rowkit::Field *percent(rowkit::FieldCollection &f, const char *name)
{
    rowkit::Field *field = f.Add(QString::fromLatin1(name), QStringLiteral("TextBox"));
    field->SetFormat(QStringLiteral("#.#"));
    field->SetDefaultValue(0);
    field->SetMinValue(0);
    field->SetMaxValue(100);
    return field;
}

// Like percent() but without limits. The default of 0 matters for the net price of a local row: in
// SQL one NULL operand would make the whole sum NULL.
rowkit::Field *amount(rowkit::FieldCollection &f, const char *name)
{
    rowkit::Field *field = f.Add(QString::fromLatin1(name), QStringLiteral("TextBox"));
    field->SetFormat(QStringLiteral("#.#"));
    field->SetDefaultValue(0);
    return field;
}

} // namespace

// The current day as Shamsi date text, taken from os::Clock. Audit stamps and the stage date
// default both use it, which keeps them in one format.
QString today8()
{
    return mdlTemplate::ShamsiDate(os::Clock::today(), 0);
}

// Fits the grid to the list's type: a firm purchase shows prices and the margin, consignment and
// booth show the percentages. Any other type, such as an empty key on a new list, leaves the
// columns as they were. Does nothing before the view has its grid.
void showColumnsOfType(CXDataView *rows, const Key &type)
{
    rowkit::Grid *grid = rows->FlexGrid();
    if (!grid)
        return;
    bool firm = false;
    if (type == pricelists::firmPurchaseType())
        firm = true;
    else if (type != pricelists::consignmentType() && type != pricelists::boothType())
        return;
    for (const char *c : kPriceColumns)
        hide(grid, c, !firm);
    for (const char *c : kPercentColumns)
        hide(grid, c, firm);
    // Hidden for all three types, though the field stays in the view.
    hide(grid, "Tedad", true);
    hide(grid, "Margin", !firm);
}

// Adds the joins first, then the fields whose expressions name the joined views. withHistory is
// for main lists only: its expressions name tGharardadHa and vw_GharardadHaPrice, and a local list
// joins neither.
void addRowFields(CXDataView *rows, bool withHistory, bool local)
{
    const QString t = local ? QStringLiteral("tGharardadHaLocal") : QStringLiteral("tGharardadHa");
    rows->AddJoin(t, 3, QStringLiteral("vw_aKala"), QStringLiteral("KalaID"), QStringLiteral("KalaSN"));
    rows->AddJoin(t, 1, QStringLiteral("VW_Product_Kala"), QStringLiteral("KalaID"), QStringLiteral("ProductId"));
    if (!local)
        rows->AddJoin(t, 1, QStringLiteral("vw_GharardadHaPrice"), QStringLiteral("GharardadHaSN"),
                      QStringLiteral("GharardadHaSN"));
    if (withHistory)
        rows->AddJoin(t, 1, QStringLiteral("_Vw_AlertSupplier_Product"), QStringLiteral("KalaID"),
                      QStringLiteral("KalaSn"));
    rowkit::FieldCollection &f = rows->Fields();
    f.Add(QStringLiteral("GharardadHaSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("GharardadId"), QString(), 1);
    f.Add(QStringLiteral("KalaID->vw_aKala.Dsc AS Kala"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("كالا"));
    // The stores' flag; a goods the stores do not sell reads as not taxable.
    f.Add(QStringLiteral("{COALESCE(VW_Product_Kala.IsTaxable, 0)} AS IsTaxable"),
          QStringLiteral("CheckBox <Disabled>"))
        ->SetCaption(QStringLiteral("مشمول ماليات"));
    f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
    // The local lists show whole amounts with thousands separators.
    const QString amountFormat = local ? QStringLiteral("#,#") : QStringLiteral("#.#");
    amount(f, "Price")->SetFormat(amountFormat);
    percent(f, "PricePercent");
    amount(f, "Discount")->SetFormat(amountFormat);
    rowkit::Field *discountPercent = percent(f, "DiscountPercent");
    if (local)
        discountPercent->SetFormat(QStringLiteral("#,#.#"));
    f.Add(QStringLiteral("vDisPercent"), QStringLiteral("CheckBox"))->SetDefaultValue(0);
    amount(f, "Vat")->SetFormat(amountFormat);
    rowkit::Field *vatPercent = percent(f, "VatPercent");
    if (local)
        vatPercent->SetCaption(QStringLiteral("درصد ماليات/عوارض"));
    percent(f, "AdsPercent");
    percent(f, "KasrPercent");
    amount(f, "SalePrice")->SetFormat(amountFormat);
    // Format of the computed net price and margin. With history or on a local list they show
    // thousands separators and no decimal place.
    const QString computed = withHistory || local ? QStringLiteral("#,#") : QStringLiteral("#.#");
    if (withHistory) {
        f.Add(QStringLiteral("{vw_GharardadHaPrice.LastSalePrice} AS LastSalePrice"),
              QStringLiteral("TextBox <Disabled>"))
            ->SetCaption(QStringLiteral("قيمت مصرف كننده قبلي"));
        f.Add(QStringLiteral("{_Vw_AlertSupplier_Product.Mojoodi} AS Mjd"), QStringLiteral("TextBox <Disabled>"))
            ->SetCaption(QStringLiteral("موجودي كل كشور"));
        // The gain or loss on the national stock from the change of the
        // consumer price; a row losing on stock held is marked (LossRow).
        f.Add(QStringLiteral("{(tGharardadHa.SalePrice - vw_GharardadHaPrice.LastSalePrice)"
                             " * _Vw_AlertSupplier_Product.Mojoodi} AS Sood"),
              QStringLiteral("TextBox <Disabled>"))
            ->SetCaption(QStringLiteral("سود/زيان"));
        // With a consumer price going from 1000 to 900 and 50 in stock, Sood is -5000 and LossRow
        // is 1. Without a previous price the comparison is NULL, so CASE falls to 0 and the row is
        // not marked.
        f.Add(QStringLiteral("{CASE WHEN tGharardadHa.SalePrice < vw_GharardadHaPrice.LastSalePrice"
                             " AND _Vw_AlertSupplier_Product.Mojoodi > 0 THEN 1 ELSE 0 END} AS LossRow"),
              QStringLiteral("TextBox <Disabled>"));
    }
    percent(f, "SaleDiscountPercent");
    // A local row's net price and margin are computed here, the margin on
    // the consumer price as it is; a main list's come from its price view.
    const QString net = local ? QStringLiteral("(%1.Price - %1.Discount - %1.Price * %1.DiscountPercent / 100.0"
                                               " + %1.Vat + %1.Price * %1.VatPercent / 100.0)")
                                    .arg(t)
                              : QStringLiteral("vw_GharardadHaPrice.FinalPrice");
    // For a local row both percentages are taken on the full Price, not on the discounted one.
    // Price 1000, Discount 50, DiscountPercent 10, Vat 0 and VatPercent 9 give 1000 - 50 - 100 + 0
    // + 90 = 940.
    rowkit::Field *netField =
        f.Add(QStringLiteral("{%1} AS FinalPrice").arg(net), QStringLiteral("TextBox <Disabled>"));
    netField->SetCaption(QStringLiteral("قيمت خالص"));
    netField->SetFormat(computed);
    if (withHistory)
        f.Add(QStringLiteral("{vw_GharardadHaPrice.LastPrice} AS LastPrice"), QStringLiteral("TextBox <Disabled>"))
            ->SetCaption(QStringLiteral("قيمت قبلي"));
    // No margin without a consumer price.
    const QString sale = local ? QStringLiteral("%1.SalePrice").arg(t)
                               : QStringLiteral("(tGharardadHa.SalePrice * (100 - tGharardadHa.SaleDiscountPercent)"
                                                " / 100.0)");
    // The margin is a share of the consumer price, not of the cost: net 940 and sale 1175 give 235
    // * 100 / 1175 = 20. On a main list the sale discount comes off first, so 1000 with 10 percent
    // counts as 900. A discount of 100 percent makes the divisor 0 and also yields NULL.
    rowkit::Field *margin =
        f.Add(QStringLiteral("{CASE WHEN %1 = 0 THEN NULL ELSE (%1 - %2) * 100 / %1 END} AS Margin").arg(sale, net),
              QStringLiteral("TextBox <Disabled>"));
    margin->SetCaption(QStringLiteral("حاشيه سود"));
    margin->SetFormat(computed);
    for (const char *spare : {"res1f", "res2f", "res3f", "res4f", "res5f"})
        f.Add(QString::fromLatin1(spare), QString(), 1);
    f.Add(QStringLiteral("iUserid"), QStringLiteral("TextBox <Disabled>"), withHistory ? 1 : 0)
        ->SetCaption(QStringLiteral("كاربر ثبت كننده"));
    f.Add(QStringLiteral("idate"), QStringLiteral("TextBox <Disabled>"), withHistory ? 3 : 2)
        ->SetCaption(QStringLiteral("تاريخ ثبت"));
    f.Add(QStringLiteral("uUserid"), QString(), 1);
    f.Add(QStringLiteral("uDate"), QString(), 1);
}

// Must run before the save, while State() still tells a new record from an edited one. An edit
// leaves the insert user and date untouched; in any other state nothing is written. The field
// names are parameters because tables spell them differently.
void stampAudit(CXDataView *view, const char *insertUser, const char *insertDate, const char *updateUser,
                const char *updateDate)
{
    rowkit::FieldCollection &f = view->Fields();
    if (view->State() == rowkit::stNew) {
        f(QString::fromLatin1(insertUser))->SetValue(gUserID);
        f(QString::fromLatin1(insertDate))->SetValue(today8());
    } else if (view->State() == rowkit::stEdit) {
        f(QString::fromLatin1(updateUser))->SetValue(gUserID);
        f(QString::fromLatin1(updateDate))->SetValue(today8());
    }
}

// A number to suggest for a new list, from the series of the year in azDate; main and local lists
// count in separate series. Returns 0 when there is no suggestion: an unreadable date, no
// connection, no free number or a database error.
qint64 proposedNumber(const QString &azDate, bool local)
{
    const std::optional<int> year = pricelists::yearOf(azDate);
    if (!year || !gMainConnection)
        return 0;
    try {
        return db::Numbering::nextFree(gMainConnection->db(),
                                       local ? locallists::numberSeries(*year) : pricelists::numberSeries(*year))
            .value_or(0);
    } catch (const db::DbError &) {
        return 0; // the insert numbers the list itself
    }
}

// Returns true only once the procedure has made the amendment. A refusal by the user, an existing
// amendment and a failed call all return false, the last two after a message.
bool amend(const Key &list, QWidget *parent)
{
    Q_UNUSED(parent);
    if (!confirmed(QStringLiteral("اين قرارداد در وضعيت نهايي مي باشد") + u'\n'
                       + QStringLiteral("آيا براي صدور قرارداد اصلاحي مطمئن هستيد؟"),
                   QStringLiteral("اصلاحيه قرارداد")))
        return false;
    // The procedure refuses a second amendment itself; asking first spares
    // the user the error form of the same message.
    const int amendments =
        gMainConnection->db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE ParentId = ?"), {QVariant::fromValue(list)})
            .toInt();
    if (amendments > 0) {
        mdlTemplate::MsgBox(QStringLiteral("براي اين قرارداد قبلاً اصلاحيه صادر شده است."),
                            MsgBoxRight | MsgBoxRtlReading);
        return false;
    }
    const db::ProcedureResult r = gMainConnection->CallProcedure(
        QStringLiteral("SP_CopyGharardad"),
        {{QStringLiteral("GharardadSN"), QVariant::fromValue(list)}, {QStringLiteral("UserID"), gUserID}});
    if (!r.ok) {
        showError(r.error + u'\n' + QStringLiteral("خطا در اصلاحيه قرارداد"));
        return false;
    }
    mdlTemplate::MsgBox(QStringLiteral("اصلاحيه قرارداد با موفقيت انجام شد"), MsgBoxRight | MsgBoxRtlReading);
    return true;
}

// The user and date defaults are fixed when the fields are built. On a view that also uses
// stampOnSave they are overwritten at save, so a screen left open past midnight still records the
// right day.
void addStageFields(CXDataView *stages)
{
    rowkit::FieldCollection &f = stages->Fields();
    f.Add(QStringLiteral("StatusId"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("Code"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("اولويت"));
    f.Add(QStringLiteral("Dsc"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("نام مرحله"));
    rowkit::Field *end = f.Add(QStringLiteral("EndStatus"), QStringLiteral("CheckBox"));
    end->SetCaption(QStringLiteral("مرحله پاياني مي باشد؟"));
    end->SetDefaultValue(0);
    f.Add(QStringLiteral("IUserID"), QStringLiteral("TextBox <Disabled>"))->SetDefaultValue(gUserID);
    f.Add(QStringLiteral("IDate"), QStringLiteral("TextBox <Disabled>"), 2)->SetDefaultValue(today8());
    f.Add(QStringLiteral("uUserID"), QString(), 1);
    f.Add(QStringLiteral("uDate"), QString(), 1);
    stages->SetSQLOrderBy(QStringLiteral("Status.Code"));
}

// Expects the audit field names that addStageFields gives, apart from letter case.
void stampOnSave(CXDataView *view)
{
    QObject::connect(view, &CXDataView::CommandClick, view, [view](int command, bool &) {
        if (command == rowkit::cmdSave)
            stampAudit(view, "IUserID", "IDate", "uUserID", "uDate");
    });
}

// A zero key, as when no record is current, prints nothing.
void printList(const Key &list, const QString &report)
{
    if (list.isZero())
        return;
    mdlKelvandar::InitReportManBaseData();
    // Checked after the initialization; without a report manager the request ends silently.
    if (gReportMan)
        gReportMan->ShowReport(report, QString(), {QVariant::fromValue(list)});
}

// Replaces the view's own print with the given report. The default action is cancelled even if the
// current key cannot be parsed; the key then becomes an empty one and printList returns. The
// connection ends with the screen or the view, whichever goes first.
void printListOnCommand8(CXDataView *view, QWidget *screen, const QString &report)
{
    QObject::connect(view, &CXDataView::CommandClick, screen, [view, report](int command, bool &) {
        if (command != rowkit::cmdPrint)
            return;
        view->IgnoreDefaultAction();
        printList(Key::parse(view->CurrentKey()).value_or(Key()), report);
    });
}

// The parent widget owns the button, so callers do not delete it.
QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The second button, No, is the default, so pressing Enter by habit does not confirm. Anything but
// Yes counts as a refusal.
bool confirmed(const QString &question, const QString &title)
{
    return mdlTemplate::MsgBox(
               question, rowkit::Prompts::YesNo | rowkit::Prompts::DefaultButton2 | MsgBoxRight | MsgBoxRtlReading,
               title)
        == rowkit::Prompts::IdYes;
}

void showError(const QString &text)
{
    mdlTemplate::MsgBox(text, rowkit::Prompts::Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
}

} // namespace gharardadscreens
