/*
 * Builds the receipts report from a static design, a filter panel and one extra command. The
 * constructor makes the boxes and lists, and composeQuery copies them into a
 * PurchaseReceiptsFilter that purchaseReceiptsQuery turns into the query. currentRowChanged then
 * ties the invoice command to the current result row, and cmdFactor_Click passes that row's key to
 * a new frmVFactorFormV. The column names RadifeSanadSN and CountFactor are read back from the
 * result here, so the query has to keep them.
 */
#include "invoices/reports/frmVResidKharid.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "invoices/PurchaseReceiptsReport.h"
#include "invoices/reports/frmVFactorFormV.h"
#include "platform/rowkit/Connection.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QueryScreenDesign reportDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVResidKharid");
    d.caption = QStringLiteral("گزارش رسيدهاي انبار");
    d.helpPage = QStringLiteral("Html\\Re Resid Kharid.htm");
    d.dateCaption = QStringLiteral("تاريخ رسيد");
    // Splitting on the bar keeps empty parts: the leading and trailing bars give empty first and
    // last entries, 15 in all with 13 visible captions between them. Removing a bar shifts each
    // caption after it by one column.
    d.columnCaptions =
        QStringLiteral("|نوع سند|شماره رسيد| تاريخ رسيد|طرف سند|انبار|نوع كالا| گروه كالا|كد كالا|شرح كالا"
                       "|مقدار رسيد|واحد|مجموع فاكتور|تعداد فاكتور|")
            .split(u'|');
    // Hidden from the user but still part of the row: cmdFactor_Click reads this key to find the
    // invoices.
    d.hiddenColumns = {QStringLiteral("RadifeSanadSN")};
    // The doubled backslash makes this a literal backslash followed by the digit 0, not a null
    // character.
    d.chooserName = QStringLiteral("frmVResidKharid\\0");
    d.totalColumns = {QStringLiteral("MeghdareVaredeh"), QStringLiteral("SumFactor")};
    return d;
}

QListWidget *keyedList(QWidget *parent, const QString &name, const QString &sql, const QString &key)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // Without a connection the list stays empty, and composeQuery then finds no keys to select in
    // it.
    if (gMainConnection)
        queryfilters::fillKeyedList(list, gMainConnection->db().query(sql), key, QStringLiteral("Dsc"));
    return list;
}

QWidget *labelled(QWidget *parent, const QString &label, QWidget *w)
{
    auto *box = new QWidget(parent);
    auto *l = new QVBoxLayout(box);
    l->addWidget(new QLabel(label, box));
    l->addWidget(w);
    return box;
}

} // namespace

frmVResidKharid::frmVResidKharid(QWidget *parent) : QueryScreen(reportDesign(), parent)
{
    reportparts::numberBoxes(this, &txtFShomareh, &txtTShomareh);
    reportparts::groupAndGoodsBoxes(this, &dbcFGKala, &dbcTGKala, &dbcFKala, &dbcTKala, queryfilters::Pairing::Strict);
    dbcTarafesanad = reportparts::rangeBox(
        this, QStringLiteral("dbcTarafesanad"),
        QStringLiteral("SELECT TarafeSanadSN, Dsc, TarafeSanadCode FROM vw_aTarafeSanad ORDER BY Dsc"),
        QStringLiteral("TarafeSanadSN"), QStringLiteral("Dsc"));
    // Despite its name this list holds goods types, and composeQuery puts its selection in
    // goodsTypes.
    lstAnbar =
        keyedList(this, QStringLiteral("lstAnbar"),
                  QStringLiteral("SELECT NoeKalaSN, Dsc FROM vw_aNoeKala ORDER BY Dsc"), QStringLiteral("NoeKalaSN"));
    lstTarakonesh1 =
        keyedList(this, QStringLiteral("lstTarakonesh1"),
                  QStringLiteral("SELECT TarakoneshID, Dsc FROM lstTarakonesh_Kelvandar ORDER BY TarakoneshID"),
                  QStringLiteral("TarakoneshID"));
    optOpenDarkhast = reportparts::option(QStringLiteral("optOpenDarkhast"), QStringLiteral("رسيدهاي باز"));
    optAllDarkhast = reportparts::option(QStringLiteral("optAllDarkhast"), QStringLiteral("کليه رسيدها"));

    filterPanel()->addWidget(reportparts::rangeFrame(this, QStringLiteral("شماره رسيد"), txtFShomareh, txtTShomareh));
    filterPanel()->addWidget(reportparts::rangeFrame(this, QStringLiteral("گروه كالا"), dbcFGKala, dbcTGKala));
    filterPanel()->addWidget(reportparts::rangeFrame(this, QStringLiteral("كالا"), dbcFKala, dbcTKala));
    auto *party = new QGroupBox(QStringLiteral(" طرف سند "), this);
    (new QVBoxLayout(party))->addWidget(dbcTarafesanad);
    filterPanel()->addWidget(party);
    filterPanel()->addWidget(labelled(this, QStringLiteral("انتخاب نوع كالا"), lstAnbar));
    filterPanel()->addWidget(labelled(this, QStringLiteral(" تراكنش"), lstTarakonesh1));
    filterPanel()->addWidget(
        reportparts::optionFrame(this, QStringLiteral("رسيدهاي خريد"), optOpenDarkhast, optAllDarkhast, false));

    cmdFactor = screenparts::button(this, QStringLiteral("cmdFactor"), QStringLiteral("فاكتور"));
    cmdFactor->setEnabled(false);
    addCommand(cmdFactor);
    connect(cmdFactor, &QPushButton::clicked, this, [this] { cmdFactor_Click(); });
}

frmVResidKharid::~frmVResidKharid()
{
    // Runs before the base destructors delete the child widgets, so the combos still exist while
    // they are unbound.
    reportparts::unbind({dbcFGKala, dbcTGKala, dbcFKala, dbcTKala, dbcTarafesanad});
}

std::optional<db::ReportQuery> frmVResidKharid::composeQuery()
{
    invoices::reports::PurchaseReceiptsFilter f;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    f.fromNumber = txtFShomareh->text();
    f.toNumber = txtTShomareh->text();
    QVariant fromGroup, toGroup;
    // The group bounds come back through local variants because they may be invalid, while the
    // goods codes go straight into the filter.
    reportparts::readGoodsRanges(dbcFGKala, dbcTGKala, dbcFKala, dbcTKala, &fromGroup, &toGroup, &f.fromGoodsCode,
                                 &f.toGoodsCode);
    // An invalid variant would convert to 0 and look like a real bound, so the filter field is set
    // only when a group was chosen. Each end is tested on its own, which lets a range be open on
    // one side.
    if (fromGroup.isValid())
        f.fromGroupCode = fromGroup.toLongLong();
    if (toGroup.isValid())
        f.toGroupCode = toGroup.toLongLong();
    if (const QVariant v = queryfilters::listedValue(dbcTarafesanad); v.isValid())
        f.party = Key::fromVariant(v);
    f.goodsTypes = queryfilters::selectedKeys(lstAnbar);
    f.kinds = queryfilters::selectedKeys(lstTarakonesh1);
    f.openOnly = optOpenDarkhast->isChecked();
    return invoices::reports::purchaseReceiptsQuery(f);
}

void frmVResidKharid::currentRowChanged()
{
    // The order of the tests matters: the viewer pointer and the presence of rows are checked
    // before the current record is read. A receipt row with CountFactor 0 leaves the button
    // disabled, one with 2 enables it.
    cmdFactor->setEnabled(Viewer && Viewer->Viewer() && Viewer->HasRows()
                          && Viewer->CurrentRecord().value(u"CountFactor").toLongLong() > 0);
}

frmVFactorFormV *frmVResidKharid::cmdFactor_Click()
{
    // The method is public and can be called without a click, so the state is worked out again for
    // the present row before it is tested.
    currentRowChanged();
    if (!cmdFactor->isEnabled())
        return nullptr;
    const QVariant row = Viewer->CurrentRecord().value(u"RadifeSanadSN");
    auto *viewer = new frmVFactorFormV;
    // The viewer is created without a parent and deletes itself on close, so a caller must not
    // keep the returned pointer beyond that.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    screenparts::showSingle(viewer);
    viewer->setFocus();
    viewer->ShowFactor_RadifeSanadID(row);
    return viewer;
}

KEL_REGISTER_SCREEN(frmVResidKharid);
