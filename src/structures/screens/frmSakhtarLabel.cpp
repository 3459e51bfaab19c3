/*
 * Runs four linked data views: the labels, each label's papers, the by-products of a paper, and
 * the label's parameter values. The constructor creates the widgets and then calls the build
 * methods, parents before children. From then on the views' signals drive the screen:
 * FillDetailsWithData leads to the handlers that read the current records and switch commands on
 * or off, and CommandClick leads to paperSave, which can cancel a save. A paper's status also
 * governs its by-products, so paperShown and byProductShown both set commands of DVSakhtarLabelHa.
 */
#include "structures/screens/frmSakhtarLabel.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/OptionBox.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"
#include "structures/GoodsChoices.h"
#include "structures/LabelRules.h"
#include "structures/StructureCodes.h"
#include "structures/screens/frmSakhtar_.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace rowkit::Prompts;

namespace {

// The order of the captions matters: the field that uses the frame counts its codes from its
// option base along the buttons, so two captions with base 0 stand for 0 and 1.
QGroupBox *optionFrame(const QString &name, const QString &title, const QStringList &captions, QWidget *parent)
{
    QGroupBox *box = OptionBox(parent, captions, nullptr, title);
    box->setObjectName(name);
    return box;
}

// A status frame of the label tables: 1 temporary, 4 final; 2 and 3 are
// shown and cannot be chosen.
QGroupBox *statusFrame(const QString &name, QWidget *parent)
{
    QGroupBox *box = optionFrame(
        name, QString(), {QStringLiteral("موقت"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("نهايي")},
        parent);
    // Picked by position, which relies on the buttons being found in the order of their captions:
    // index 1 is the button "2" and index 2 the button "3".
    const QList<QRadioButton *> options = box->findChildren<QRadioButton *>();
    options.at(1)->setEnabled(false);
    options.at(2)->setEnabled(false);
    return box;
}

// Leaves the New command alone; for by-products paperShown sets that one, as it depends on the
// paper and not on a by-product row.
void setEditDelete(CXDataView *dv, bool edit, bool remove)
{
    dv->SetCommandEnabled(rowkit::cmdEdit, edit);
    dv->SetCommandEnabled(rowkit::cmdDelete, remove);
}

} // namespace

frmSakhtarLabel::frmSakhtarLabel(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Sakhtar Etiket.htm"))
{
    setObjectName(QStringLiteral("frmSakhtarLabel"));
    setWindowTitle(QStringLiteral("ساختار اتيكت"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QHBoxLayout(this);
    // These pointers, like those for the tabs below, are unset until viewFrame fills them, so the
    // frames have to be made before the build methods receive them.
    QWidget *labelGrid, *labelCommands, *labelNavigation;
    layout->addWidget(
        viewFrame(QString(), QStringLiteral("ليست اتيكت ها"), &labelGrid, &labelCommands, &labelNavigation, this), 1);

    TabSakhtar = new QTabWidget(this);
    TabSakhtar->setObjectName(QStringLiteral("TabSakhtar"));
    auto *values = new QWidget(TabSakhtar);
    auto *valuesLayout = new QVBoxLayout(values);
    QWidget *valueGrid, *valueCommands, *valueNavigation;
    valuesLayout->addWidget(viewFrame(QString(), QString(), &valueGrid, &valueCommands, &valueNavigation, values), 1);
    cmdNahaiee = new QPushButton(QStringLiteral("نهايي كردن تمام مشخصات اتيكت"), values);
    cmdNahaiee->setObjectName(QStringLiteral("cmdNahaiee"));
    valuesLayout->addWidget(cmdNahaiee);
    auto *papers = new QWidget(TabSakhtar);
    auto *papersLayout = new QVBoxLayout(papers);
    QWidget *paperGrid, *paperCommands, *paperNavigation, *byGrid, *byCommands;
    papersLayout->addWidget(viewFrame(QString(), QStringLiteral("كاغذ هاي توليد كننده اتيكت بالا"), &paperGrid,
                                      &paperCommands, &paperNavigation, papers),
                            1);
    // No navigation bar is asked for here, and buildByProducts accordingly passes a null one to
    // Init.
    papersLayout->addWidget(viewFrame(QString(), QStringLiteral("اتيكتهاي توليد فرعي كاغذ بالا در كنار اتيكت اصلي"),
                                      &byGrid, &byCommands, nullptr, papers),
                            1);
    TabSakhtar->addTab(values, QStringLiteral("مشخصات اتيكت"));
    TabSakhtar->addTab(papers, QStringLiteral("تعداد در كاغذ"));
    layout->addWidget(TabSakhtar, 2);
    // Must exist before buildValues runs, which makes this frame the editor of the OptJahat field.
    fraEtiketLoc = optionFrame(QStringLiteral("fraEtiketLoc"), QStringLiteral("محل چاپ"),
                               {QStringLiteral("روي اتيكت"), QStringLiteral("پشت اتيكت")}, this);

    // The order follows the parent links: buildPapers and buildValues attach to DVLabel, and
    // buildByProducts attaches to DVSakhtarLabel, so each parent has to be created before its
    // children.
    buildLabels(labelGrid, labelCommands, labelNavigation);
    buildPapers(paperGrid, paperCommands, paperNavigation);
    buildByProducts(byGrid, byCommands);
    buildValues(valueGrid, valueCommands, valueNavigation);
    connect(cmdNahaiee, &QPushButton::clicked, this, &frmSakhtarLabel::cmdNahaiee_Click);
    for (CXDataView *dv : {DVLabel, DVSakhtarLabel, DVSakhtarLabelHa, DVLabelXParam})
        connect(dv, &CXDataView::AfterCommandClick, this,
                [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });

    EndsViews({DVLabel, DVLabelXParam, DVSakhtarLabel, DVSakhtarLabelHa});
    // The labels are the root of the parent links, so this one refresh starts the screen; it comes
    // after the handlers are connected so that the first rows also set the commands.
    DVLabel->Refresh();
    // Opens on the second tab, the papers, though the values tab was added first.
    TabSakhtar->setCurrentIndex(1);
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

void frmSakhtarLabel::buildLabels(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DVLabel = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVLabel;
    dv->setObjectName(QStringLiteral("DVLabel"));
    dv->Init(grid, nullptr, commands, navigation, 192);
    dv->SetTableName(QStringLiteral("aKala"));
    // A fixed right instead of one looked up for the user as in the other three views: goods are
    // listed here to be picked, not edited.
    dv->SetAccessRight(rowkit::accView);
    dv->AddJoin(QStringLiteral("aKala"), 3, QStringLiteral("vw_aIsActive"), QStringLiteral("IsActive"),
                QStringLiteral("IsActiveId"));
    // The prefix ties the condition's columns to aKala, since this query also joins vw_aIsActive.
    // The SQL text and its parameters have to be passed on together.
    const suppliers::Condition labels = structures::labelGoods(QStringLiteral("aKala."));
    dv->SetWhere(labels.sql, labels.params);
    dv->SetSQLOrderBy(QStringLiteral("aKala.KalaCode"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("KalaSN"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("KalaCode"));
    f.Add(QStringLiteral("Dsc"));
    f.Add(QStringLiteral("VahedeSanjeshID->Dsc as Vahed"));
    f.Add(QStringLiteral("IsActive"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("وضعيت"));
}

void frmSakhtarLabel::buildPapers(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DVSakhtarLabel = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVSakhtarLabel;
    dv->setObjectName(QStringLiteral("DVSakhtarLabel"));
    dv->Init(grid, nullptr, commands, navigation, 79);
    dv->SetTableName(QStringLiteral("tSakhtarLabel"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tSakhtarLabel")));
    // This join brings in the view from which the KaghazDsc field below takes the name of the
    // paper.
    dv->AddJoin(QStringLiteral("tSakhtarLabel"), 1, QStringLiteral("vw_aKalaEtiket"), QStringLiteral("GorooheKalaID"),
                QStringLiteral("KalaSN"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("SakhtarLabelSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    // The label the paper belongs to; paperSave reads it back to check for a standard paper.
    f.Add(QStringLiteral("KalaID"), QString(), 1);
    f.Add(QStringLiteral("GorooheKalaID->vw_aKalaEtiket.KalaDsc as KaghazDsc"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("نوع كاغذ"));
    f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("تعداد در كاغذ"));
    f.Add(QStringLiteral("ShablonNo"), QStringLiteral("TextBox"), 1)->SetCaption(QStringLiteral("شماره شابلون"));
    // Starts at 0, so a new paper does not meet the check in paperSave until the box is ticked.
    rowkit::Field *standard = f.Add(QStringLiteral("Standard"), QStringLiteral("CheckBox"));
    standard->SetCaption(QStringLiteral("استاندارد"));
    standard->SetDefaultValue(0);
    // This table spells the status column Vaziyat while tLabelXParam spells it Vaziat; paperShown
    // and valueShown each read the spelling of their own table.
    rowkit::Field *status = f.Add(QStringLiteral("Vaziyat"), statusFrame(QStringLiteral("fraVaziyat"), this));
    status->SetCaption(QStringLiteral("وضعيت"));
    // Base 1 makes the four buttons stand for 1 to 4, so the first is temporary and the last
    // final.
    status->SetOptionBase(1);
    status->SetDefaultValue(int(structures::Temporary));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    frmSakhtar_::addRegistrarFields(f);
    dv->SetParent(DVLabel);

    // Save is the one command that can be refused here; the others pass through untouched.
    // `cancel` goes on by reference so that paperSave can stop the save.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
        if (command == rowkit::cmdSave)
            paperSave(cancel);
    });
    connect(dv, &CXDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &, bool fetched) { paperShown(fetched); });
}

void frmSakhtarLabel::buildByProducts(QWidget *grid, QWidget *commands)
{
    DVSakhtarLabelHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVSakhtarLabelHa;
    dv->setObjectName(QStringLiteral("DVSakhtarLabelHa"));
    dv->Init(grid, nullptr, commands, nullptr, 15);
    dv->SetTableName(QStringLiteral("tSakhtarLabelHa"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tSakhtarLabelHa")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("SakhtarLabelHaSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    // The key of the paper the row belongs to; paperShown counts rows by this column.
    f.Add(QStringLiteral("SakhtarLabelID"), QString(), 1);
    const suppliers::Condition labels = structures::labelGoods();
    f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"))->SetComboWhere(labels.sql, labels.params);
    f.Add(QStringLiteral("aKala.VahedeSanjeshID->Dsc as Vahed"));
    f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("تعداد در كاغذ"));
    dv->SetParent(DVSakhtarLabel);
    connect(dv, &CXDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &, bool fetched) { byProductShown(fetched); });
}

void frmSakhtarLabel::buildValues(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DVLabelXParam = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVLabelXParam;
    dv->setObjectName(QStringLiteral("DVLabelXParam"));
    dv->Init(grid, nullptr, commands, navigation, 79);
    dv->SetTableName(QStringLiteral("tLabelXParam"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tLabelXParam")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("LabelXParamSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("KalaID"), QString(), 1);
    // With base 0 the frame's buttons store 0 for printing on the label and 1 for its back, and a
    // new value starts at 0.
    rowkit::Field *side = f.Add(QStringLiteral("OptJahat"), fraEtiketLoc);
    side->SetCaption(QStringLiteral("محل چاپ"));
    side->SetOptionBase(0);
    side->SetDefaultValue(0);
    rowkit::Field *parameter = f.Add(QStringLiteral("LabelParamID"), QStringLiteral("DataCombo"));
    rowkit::Field *value = f.Add(QStringLiteral("LabelParamHaID->Sharh as ParamHaSharh"), QStringLiteral("DataCombo"));
    f.Add(QStringLiteral("ParamValue"), QStringLiteral("TextBox"), 1)->SetCaption(QStringLiteral("مقدار"));
    rowkit::Field *status = f.Add(QStringLiteral("Vaziat"), statusFrame(QStringLiteral("fraVaziat"), this));
    status->SetCaption(QStringLiteral("وضعيت"));
    status->SetOptionBase(1);
    status->SetDefaultValue(int(structures::Temporary));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    dv->SetParent(DVLabel);
    // The casts give null if a field's editor is not a combo box. That is why the event filter is
    // installed conditionally and bindValues tests dbcLabelParam before using it.
    dbcLabelParam = qobject_cast<QComboBox *>(parameter->Component());
    dbcLabelParamHa = qobject_cast<QComboBox *>(value->Component());
    if (dbcLabelParamHa)
        dbcLabelParamHa->installEventFilter(this);

    // Unlike the papers' handler this one acts on whichever command is clicked, so the narrowing
    // left by eventFilter is lifted before the grid has to name values of other parameters.
    connect(dv, &CXDataView::CommandClick, this, [this](int, bool &) { bindValues(true); });
    connect(dv, &CXDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &, bool fetched) { valueShown(fetched); });
}

// The parameter counts as chosen when the combo's text still equals the item at its current index.
// If item 2 is current but other text has been typed over it, the index alone would filter by a
// parameter the user no longer sees, so that case is treated as no choice.
void frmSakhtarLabel::bindValues(bool all)
{
    // Found by its ID column, although buildValues adds it as "LabelParamHaID->Sharh as
    // ParamHaSharh"; a change to the name there must be made here too.
    rowkit::Field *value = DVLabelXParam->Fields()(QStringLiteral("LabelParamHaID"));
    if (all) {
        value->SetComboWhereCondition(QString());
    } else {
        // The parameter chosen from its list, else none: an empty list.
        const bool chosen = dbcLabelParam && dbcLabelParam->currentIndex() >= 0
            && dbcLabelParam->currentText() == dbcLabelParam->itemText(dbcLabelParam->currentIndex());
        value->SetComboWhere(QStringLiteral("LabelParamID = ?"),
                             {chosen ? dbcLabelParam->currentData() : QVariant::fromValue(Key())});
    }
    // The list is refilled after its condition has been set, and the field is refreshed last,
    // against the new list.
    value->RefreshCombo();
    value->Refresh();
}

// Narrows the values at the moment their combo gains focus, so the filter follows the parameter as
// it stands then. The event is not consumed: it goes on to the base class, whose answer is
// returned.
bool frmSakhtarLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == dbcLabelParamHa)
        bindValues(false);
    return ViewScreen::eventFilter(watched, event);
}

// Asks the database whether this paper may be the standard one. A row not marked standard, or
// without a label or key, is saved unasked. Otherwise the first cell of the answer decides: 1 lets
// the save go on, 0 shows the one-standard-paper message and cancels, and an answer without rows
// shows the connection's last error and cancels.
void frmSakhtarLabel::paperSave(bool &cancel)
{
    const rowkit::Record row = DVSakhtarLabel->CurrentRecord();
    const QVariant label = row.value(u"KalaID"), paper = row.value(u"SakhtarLabelSN");
    if (row.value(u"Standard").toInt() != 1 || rowkit::isEmptyValue(label) || rowkit::isEmptyValue(paper))
        return;
    const db::RecordSet rs =
        gMainConnection->SPRecordset(QStringLiteral("_sp_ChckUniqueStd_SakhtarLabel"), {label, paper});
    // A check that could not be made refuses the save as well.
    const bool failed = rs.rowCount() == 0;
    if (!failed && rs.value(0, 0).toInt() != 0)
        return;
    mdlTemplate::MsgBox(failed ? gMainConnection->LastError() : structures::kMsgOneStandardPaper,
                        Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
    cancel = true;
}

// Turns the current paper into the commands allowed on it and on its by-products. Without a
// fetched row that has a key, `vaziyat` stays empty, which tells paperCommands that there is no
// paper.
void frmSakhtarLabel::paperShown(bool fetched)
{
    const rowkit::Record row = DVSakhtarLabel->CurrentRecord();
    std::optional<int> vaziyat;
    if (fetched && !rowkit::isEmptyValue(row.value(u"SakhtarLabelSN")))
        vaziyat = int(row.value(u"Vaziyat").toLongLong());
    // The count is queried only when there is a paper, as && stops at an empty `vaziyat`. It tells
    // paperCommands whether any by-products hang on this paper.
    const bool byProducts = vaziyat
        && gMainConnection->db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtarLabelHa WHERE SakhtarLabelID = ?"),
                        {row.value(u"SakhtarLabelSN")})
                .toInt()
            > 0;
    const structures::PaperCommands c = structures::paperCommands(
        vaziyat, byProducts, gIsSuperUser, mdlUserspj::GetAccessBits(QStringLiteral("tSakhtarLabel")),
        mdlUserspj::GetAccessBits(QStringLiteral("tSakhtarLabelHa")));
    setEditDelete(DVSakhtarLabel, c.edit, c.remove);
    // New is decided with the paper because it must be right even when the paper has no by-product
    // row to be shown.
    DVSakhtarLabelHa->SetCommandEnabled(rowkit::cmdNew, c.byNew);
    setEditDelete(DVSakhtarLabelHa, c.byEdit, c.byRemove);
}

// By-products have no status of their own, so the one passed on is that of the paper above. It
// stays empty when no by-product row is shown, even if a paper is.
void frmSakhtarLabel::byProductShown(bool fetched)
{
    std::optional<int> paper;
    if (fetched && !rowkit::isEmptyValue(DVSakhtarLabelHa->CurrentRecord().value(u"SakhtarLabelHaSN")))
        paper = int(DVSakhtarLabel->CurrentRecord().value(u"Vaziyat").toLongLong());
    const structures::RowCommands c = structures::byProductCommands(
        paper, gIsSuperUser, mdlUserspj::GetAccessBits(QStringLiteral("tSakhtarLabelHa")));
    setEditDelete(DVSakhtarLabelHa, c.edit, c.remove);
}

void frmSakhtarLabel::valueShown(bool fetched)
{
    const rowkit::Record row = DVLabelXParam->CurrentRecord();
    // No row is passed as 0, which lies outside the 1 to 4 of the status frame, where the paper
    // handlers use an empty optional.
    const int vaziat =
        fetched && !rowkit::isEmptyValue(row.value(u"LabelXParamSN")) ? int(row.value(u"Vaziat").toLongLong()) : 0;
    const structures::RowCommands c =
        structures::valueCommands(vaziat, gIsSuperUser, mdlUserspj::GetAccessBits(QStringLiteral("tLabelXParam")));
    setEditDelete(DVLabelXParam, c.edit, c.remove);
}

void frmSakhtarLabel::cmdNahaiee_Click()
{
    // Not while a paper or a value is being entered.
    if (!DVLabelXParam->CanLostFocus() || !DVSakhtarLabel->CanLostFocus())
        return;
    const QVariant label = DVLabel->CurrentRecord().value(u"KalaSN");
    if (rowkit::isEmptyValue(label))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The procedure gets the label's key and the final status, and a result other than 0 means
    // that it failed.
    const int failed =
        gMainConnection->CallSP(QStringLiteral("_sp_Change_Vaziyat_LabelXSakhtar"), {label, int(structures::Final)});
    // Read back after a failure as well, so that the screen shows what the database holds. The
    // label is a single row, while all its papers and values may have a new status.
    DVLabel->FetchCurRecord();
    DVSakhtarLabel->Refresh();
    DVLabelXParam->Refresh();
    // Restored ahead of the message box, which would otherwise open under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (failed)
        mdlTemplate::MsgBox(gMainConnection->LastError(), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
}

KEL_REGISTER_SCREEN(frmSakhtarLabel);
