/*
 * Serves three screens with one class: containers, products and formulas. The Kind given to the
 * constructor decides the tables, the widgets and the build methods; containers and products share
 * buildVersions and buildLines, and products add a list of goods kinds in front. applyFilter sets
 * the condition and a refresh of DataViewSakhtar then fetches the rows. Each row shown goes
 * through versionShown, which sets the commands for the structure and its lines, while versionSave
 * can refuse a save. The material list of a line is rebound as focus moves, by eventFilter and
 * bindMaterials.
 */
#include "structures/screens/frmSakhtar_.h"

#include "db/Database.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/ScreenPanes.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "platform/rowkit/Grid.h"
#include "shell/mdlUserspj.h"
#include "structures/GoodsChoices.h"
#include "structures/VersionCommands.h"
#include "structures/VersionRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

using namespace rowkit::Prompts;

namespace {

// A bare condition, like the next one; both name tSakhtar in full, so applyFilter can use either
// alone or join them with AND.
const QString kLastVersions = QStringLiteral("tSakhtar.SakhtarSN IN (SELECT SakhtarSN FROM __vw_MaxNoskheh_SakhtarSN)");
// Carries one placeholder, so a NoeKalaSN has to be passed along wherever this is used.
const QString kOfType = QStringLiteral("tSakhtar.KalaID IN (SELECT KalaSN FROM vw_aKala WHERE NoeKalaID = ?)");
// Stops inside its WHERE clause so that bindMaterials can append either a further AND or the ORDER
// BY.
const QString kActiveGoods = QStringLiteral("SELECT KalaSN, Dsc, KalaCode FROM vw_aKala WHERE ISActive = 1");

// An option frame of four codes, 1 to 4; the reserved 2 and 3 are shown and
// cannot be chosen. The frame is the grid column's list of options only: a
// hidden child of the screen, which it goes with.
QGroupBox *codeFrame(const QString &name, const QStringList &captions, QWidget *screen)
{
    auto *box = new QGroupBox(screen);
    box->hide();
    box->setObjectName(name);
    auto *layout = new QHBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = new QRadioButton(captions.at(i), box);
        // Index i stands for code i + 1, so index 0 is code 1 and index 3 is code 4, the two that
        // can be chosen.
        option->setEnabled(i == 0 || i == 3);
        layout->addWidget(option);
    }
    return box;
}

void error(const QString &text)
{
    mdlTemplate::MsgBox(text, Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
}

} // namespace

frmSakhtar_::frmSakhtar_(Kind kind, QWidget *parent)
    : ViewScreen(parent, kind == Kind::Formulas ? QString() : QStringLiteral("Html\\Sakhtar Zoroof.htm")), m_kind(kind),
      m_product(kind == Kind::Products)
{
    const bool product = m_product, formulas = kind == Kind::Formulas;
    // These three names let versionShown work for each kind without asking which it is. The status
    // column is Vaziyat for formulas and Vaziat for the others.
    m_table = formulas ? QStringLiteral("tSakhtarMavad") : QStringLiteral("tSakhtar");
    m_linesTable = formulas ? QStringLiteral("tSakhtarMavadHa") : QStringLiteral("tSakhtarHa");
    m_statusColumn = formulas ? QStringLiteral("Vaziyat") : QStringLiteral("Vaziat");
    setObjectName(formulas      ? QStringLiteral("frmSakhtarMavad")
                      : product ? QStringLiteral("frmSakhtarN_")
                                : QStringLiteral("frmSakhtar_"));
    setWindowTitle(formulas      ? QStringLiteral("ساختار مواد اوليه")
                       : product ? QStringLiteral("ساختار محصول")
                                 : QStringLiteral("ساختار بطري / درب"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    // The structures (beside the goods kinds of products) above, the
    // materials of the current one below, taking what is left.
    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    auto *lists = new QHBoxLayout;
    upperLayout->addLayout(lists, 1);

    // Stays null except for products, the one kind for which buildTypes is called.
    QWidget *typesGrid = nullptr;
    if (product) {
        auto *types = new QWidget(upper);
        typesGrid = types;
        lists->addWidget(types, 1);
    }
    QWidget *grid, *commands, *navigation, *linesGrid, *linesCommands, *linesNavigation;
    lists->addWidget(viewFrame(QString(), QString(), &grid, &commands, &navigation, upper), 3);

    // Formulas have no versions, acted-on flag or copy.
    if (!formulas) {
        auto *bar = new QHBoxLayout;
        auto *fraVersion = new QGroupBox(this);
        fraVersion->setObjectName(QStringLiteral("fraVersion"));
        auto *versionLayout = new QHBoxLayout(fraVersion);
        chkLastVer = new QCheckBox(QStringLiteral("نمايش آخرين نسخه"), fraVersion);
        chkLastVer->setObjectName(QStringLiteral("chkLastVer"));
        // Ticked from the start, so the first applyFilter limits the list to last versions.
        chkLastVer->setChecked(true);
        cmdOk = new QPushButton(QStringLiteral("تائيد"), fraVersion);
        cmdOk->setObjectName(QStringLiteral("cmdOk"));
        versionLayout->addWidget(chkLastVer);
        versionLayout->addWidget(cmdOk);
        bar->addWidget(fraVersion);
        cmdIsDone = new QPushButton(QStringLiteral("اقدام شد"), this);
        cmdIsDone->setObjectName(QStringLiteral("cmdIsDone"));
        bar->addWidget(cmdIsDone);
        // Containers alone get the copy button. For the other kinds cmdCopy is left out, hence the
        // test before it is connected.
        if (!product) {
            cmdCopy = new QPushButton(QStringLiteral("كپي نسخه جديد"), this);
            cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
            bar->addWidget(cmdCopy);
        }
        bar->addStretch(1);
        upperLayout->addLayout(bar);
    }
    layout->addWidget(
        screenpanes::headerOverGrid(upper,
                                    viewFrame(QString(),
                                              formulas ? QStringLiteral(" ليست مواد بكار رفته در تهيه ماده اوليه بالا")
                                                       : QStringLiteral(" ليست مواد بكار رفته در ظرف "),
                                              &linesGrid, &linesCommands, &linesNavigation, this),
                                    this),
        1);

    // The frames are made ahead of the build methods because buildVersions hands them to the
    // Vaziat and IsDone fields as their editors.
    fraVaziyat = codeFrame(
        QStringLiteral("fraVaziyat"),
        {QStringLiteral("موقت"), QStringLiteral("رزرو2"), QStringLiteral("رزرو3"), QStringLiteral("نهايي")}, this);
    if (!formulas)
        fraIsDone = codeFrame(QStringLiteral("fraIsDone"),
                              {QStringLiteral("اقدام نشده"), QStringLiteral("رزرو2"), QStringLiteral("رزرو3"),
                               QStringLiteral("اقدام شده")},
                              this);

    if (product)
        buildTypes(typesGrid);
    // Formulas have neither cmdOk nor cmdIsDone, so the connections to these belong in the other
    // branch.
    if (formulas) {
        buildFormulas(grid, commands, navigation);
        buildFormulaLines(linesGrid, linesCommands, linesNavigation);
    } else {
        buildVersions(grid, commands, navigation);
        buildLines(linesGrid, linesCommands, linesNavigation);
        connect(cmdOk, &QPushButton::clicked, this, &frmSakhtar_::cmdOk_Click);
        connect(cmdIsDone, &QPushButton::clicked, this, &frmSakhtar_::cmdIsDone_Click);
    }
    if (cmdCopy)
        connect(cmdCopy, &QPushButton::clicked, this, &frmSakhtar_::cmdCopy_Click);

    // Products begin with the goods kinds: showing a kind runs the handler from buildTypes, which
    // filters and refreshes the structures. That handler uses DataViewSakhtar, so this refresh
    // must wait until all views are built. The other kinds have no such list and load the
    // structures directly.
    if (product) {
        DataViewNoeKala->Refresh();
    } else {
        applyFilter();
        DataViewSakhtar->Refresh();
    }
    EndsViews({DataViewSakhtarHa, DataViewSakhtar, DataViewNoeKala});
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

void frmSakhtar_::buildTypes(QWidget *grid)
{
    DataViewNoeKala = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewNoeKala;
    // Without a command or navigation bar the kinds serve as a list to pick from.
    dv->Init(grid, nullptr, nullptr, nullptr, 127);
    dv->SetTableName(QStringLiteral("vw_aNoeKala"));
    dv->SetSQLOrderBy(QStringLiteral("NoeKalaCode"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("NoeKalaSN"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("NoeKalaCode"))->SetCaption(QStringLiteral("كد"));
    f.Add(QStringLiteral("Dsc"))->SetCaption(QStringLiteral("شرح نوع كالا"));
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool fetched) {
        // When no kind was fetched there is nothing to filter by, and the structures keep their
        // last condition and rows.
        if (fetched) {
            applyFilter();
            DataViewSakhtar->Refresh();
        }
    });
}

void frmSakhtar_::buildVersions(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewSakhtar = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewSakhtar;
    dv->Init(grid, nullptr, commands, navigation, 143);
    dv->SetTableName(QStringLiteral("tSakhtar"));
    dv->SetEditInGrid(true);
    dv->SetSQLOrderBy(QStringLiteral("tSakhtar.SakhtarSN"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tSakhtar")));
    dv->SetInsertSPName(QStringLiteral("__SP_tSakhtar_Insert"));
    dv->SetUpdateSPName(QStringLiteral("__SP_tSakhtar_Update"));
    const QString today = Date_Module::TodayShamsi();
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("SakhtarSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    // Containers choose between two buttons, which base 0 makes 0 for بطري and 1 for درب. Products
    // get no frame, and a new product row takes the default 0.
    rowkit::Field *kind = m_product ? f.Add(QStringLiteral("NoeSakhtar"), QString(), 1)
                                    : f.Add(QStringLiteral("NoeSakhtar"), QStringLiteral("Frame (بطري,درب)"));
    kind->SetCaption(QStringLiteral("بطري/درب"));
    kind->SetOptionBase(0);
    kind->SetDefaultValue(0);
    // The goods appear twice: here by code, which cannot be edited, and in the next field as the
    // combo in which they are chosen. limitGoodsToType works on the second, found as KalaID.
    f.Add(QStringLiteral("KalaID->KalaCode as KalaCode"), QStringLiteral("DataCombo <Disabled>"));
    f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"));
    // Disabled, so the user cannot type a version number; a new row starts at 0.
    f.Add(QStringLiteral("Noskheh"), QStringLiteral("TextBox <Disabled>"))->SetCaption(QStringLiteral("نسخه"));
    f(QStringLiteral("Noskheh"))->SetDefaultValue(0);
    rowkit::Field *date = f.Add(QStringLiteral("EjraDate"), QStringLiteral("TextBox"), 2);
    date->SetCaption(QStringLiteral("تاريخ اجرا"));
    date->SetDefaultValue(today);
    f.Add(QStringLiteral("Vazn"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("وزن"));
    rowkit::Field *taghrib = f.Add(QStringLiteral("Taghrib"), QStringLiteral("TextBox"));
    taghrib->SetCaption(QStringLiteral("تقريب"));
    taghrib->SetDefaultValue(0);
    // Base 1 matches the codes of codeFrame: the default 1 is the first button, temporary, and 4
    // is final.
    rowkit::Field *vaziat = f.Add(QStringLiteral("Vaziat"), fraVaziyat);
    vaziat->SetCaption(QStringLiteral("وضعيت"));
    vaziat->SetOptionBase(1);
    vaziat->SetDefaultValue(1);
    addRegistrarFields(f);
    rowkit::Field *done = f.Add(QStringLiteral("IsDone"), fraIsDone);
    done->SetCaption(QStringLiteral("وضعيت اقدام"));
    done->SetOptionBase(1);
    done->SetDefaultValue(1);

    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
        if (command == rowkit::cmdSave)
            versionSave(cancel);
    });
    // For products, New and Edit narrow the goods combo to the kind selected in the upper list.
    // This is done after the command, when the row is already being entered.
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int command) {
        if (m_product && (command == rowkit::cmdNew || command == rowkit::cmdEdit))
            limitGoodsToType();
        ClsManiFest::ChangeCtlContainer_DataView(this);
    });
    connect(dv, &CXDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &, bool fetched) { versionShown(fetched); });
}

// Shared with the papers of frmSakhtarLabel, so a change here reaches both screens. The user is
// written as number, underscore, name: number 7 and name "user" give "7_user", the same form that
// cmdCopy_Click passes to its procedure.
void frmSakhtar_::addRegistrarFields(rowkit::FieldCollection &f)
{
    rowkit::Field *user = f.Add(QStringLiteral("UserID_Name"), QStringLiteral("TextBox <Disabled>"));
    user->SetCaption(QStringLiteral("ثبت كننده"));
    user->SetDefaultValue(QStringLiteral("%1_%2").arg(gUserID).arg(gUserName));
    user->SetShowsName(true);
    rowkit::Field *entered = f.Add(QStringLiteral("DateSabt"), QStringLiteral("TextBox <Disabled>"), 2);
    entered->SetCaption(QStringLiteral("تاريخ ثبت"));
    entered->SetDefaultValue(Date_Module::TodayShamsi());
}

void frmSakhtar_::buildLines(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewSakhtarHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewSakhtarHa;
    dv->Init(grid, nullptr, commands, navigation, 79);
    dv->SetTableName(QStringLiteral("tSakhtarHa"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tSakhtarHa")));
    // Joins each line to the goods row of its material, from which the GKala field below reads the
    // material's group.
    dv->AddJoin(QStringLiteral("tSakhtarHa"), 1, QStringLiteral("aKala"), QStringLiteral("AvaliehKalaID"),
                QStringLiteral("KalaSN"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("SakhtarHaSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("SakhtarID"), QStringLiteral("DataCombo"), 1);
    f.Add(QStringLiteral("aKala.GorooheKalaID->Dsc as GKala"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("گروه مواد"));
    f.Add(QStringLiteral("AvaliehKalaID->KalaCode as KalaCode"), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("كد مواد"));
    rowkit::Field *material = f.Add(QStringLiteral("AvaliehKalaID"), QStringLiteral("DataCombo"));
    material->SetCaption(QStringLiteral("ماده اوليه"));
    // Limits the materials offered by the field itself; bindMaterials later replaces the combo's
    // list with its own query.
    material->SetComboWhereCondition(structures::lineMaterials().sql);
    f.Add(QStringLiteral("Meghdar"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مقدار(درصد)"));
    dv->SetParent(DataViewSakhtar);

    // GKala is the alias given to the group field above, so the two names must stay the same.
    // Either cast may give null, and the combos are therefore tested before use.
    dbcGKalaID = qobject_cast<QComboBox *>(f(QStringLiteral("GKala"))->Component());
    dbcKalaID = qobject_cast<QComboBox *>(material->Component());
    for (QComboBox *c : {dbcGKalaID, dbcKalaID})
        if (c)
            c->installEventFilter(this);

    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &) {
        // Saved or abandoned, a line's list is every active goods again.
        if (command == rowkit::cmdSave || command == rowkit::cmdAbort)
            bindMaterials(false);
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
}

// Sets the condition without fetching, so the caller must refresh DataViewSakhtar afterwards. For
// a product with the box ticked the two conditions are joined by AND, with the current kind as the
// one parameter. For a container with the box unticked the condition is empty and all versions are
// listed.
void frmSakhtar_::applyFilter()
{
    // Has to come first: formulas have no chkLastVer to ask.
    if (m_kind == Kind::Formulas)
        return;
    QString condition = chkLastVer->isChecked() ? kLastVersions : QString();
    QVariantList params;
    if (m_product) {
        condition += condition.isEmpty() ? kOfType : QStringLiteral(" AND ") + kOfType;
        params << DataViewNoeKala->CurrentRecord().value(u"NoeKalaSN");
    }
    DataViewSakhtar->SetWhere(condition, params);
}

// Ticking chkLastVer does nothing by itself; the box is read when applyFilter next runs, as it
// does here. cmdCopy_Click calls this too, to reload the list.
void frmSakhtar_::cmdOk_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    applyFilter();
    DataViewSakhtar->Refresh();
    QApplication::restoreOverrideCursor();
}

// `shown` stays empty when no row was fetched or its key is blank, which tells commandsFor that
// there is no version. The key is looked up through KeyColumn, as its name depends on the table.
void frmSakhtar_::versionShown(bool fetched)
{
    const rowkit::Record row = DataViewSakhtar->CurrentRecord();
    std::optional<structures::ShownVersion> shown;
    if (fetched && !row.text(DataViewSakhtar->KeyColumn()).isEmpty())
        shown = structures::ShownVersion{int(row.value(m_statusColumn).toLongLong()), row.value(u"IsDone")};
    const structures::VersionCommands c = structures::commandsFor(
        shown, gIsSuperUser, mdlUserspj::GetAccessBits(m_table), mdlUserspj::GetAccessBits(m_linesTable));
    // Null for formulas, which have no such button.
    if (cmdIsDone)
        cmdIsDone->setEnabled(c.actedOn);
    DataViewSakhtar->SetCommandEnabled(rowkit::cmdEdit, c.edit);
    DataViewSakhtar->SetCommandEnabled(rowkit::cmdDelete, c.remove);
    // The lines' commands are set along with the version because it is the version's status, not
    // the line's, that decides whether lines may be changed.
    DataViewSakhtarHa->SetCommandEnabled(rowkit::cmdNew, c.lineNew);
    DataViewSakhtarHa->SetCommandEnabled(rowkit::cmdEdit, c.lineEdit);
    DataViewSakhtarHa->SetCommandEnabled(rowkit::cmdDelete, c.lineRemove);
}

// Hands the values about to be saved to saveCheck, which returns a message if they are refused and
// nothing if they may be saved. The initialiser goes by position, so its order must follow the
// members of VersionToSave: key, goods, version number, date, status.
void frmSakhtar_::versionSave(bool &cancel)
{
    const rowkit::Record row = DataViewSakhtar->CurrentRecord();
    const structures::VersionToSave v{
        Key::fromVariantOrZero(row.value(u"SakhtarSN")), Key::fromVariantOrZero(row.value(u"KalaID")),
        int(row.value(u"Noskheh").toLongLong()), row.text(u"EjraDate"), int(row.value(u"Vaziat").toLongLong())};
    const auto refusal = structures::saveCheck(gMainConnection->db(), v);
    if (refusal) {
        error(*refusal);
        cancel = true;
    }
}

void frmSakhtar_::limitGoodsToType()
{
    rowkit::Field *goods = DataViewSakhtar->Fields()(QStringLiteral("KalaID"));
    goods->SetComboWhere(QStringLiteral("NoeKalaID = ?"), {DataViewNoeKala->CurrentRecord().value(u"NoeKalaSN")});
    // The list is refilled once the new condition is in place, and the field is refreshed last,
    // against that list.
    goods->RefreshCombo();
    goods->Refresh();
}

// States 1 and 2 count as a line being entered. eventFilter depends on this to leave the material
// alone while the user merely browses.
bool frmSakhtar_::linesEditing() const
{
    const int state = DataViewSakhtarHa->State();
    return state == 1 || state == 2;
}

// Without `byGroup` the combo lists all active goods, so that any line's material can be named.
// With it, the list is cut down to the chosen group, which counts as chosen when the group combo's
// text still equals its current item; text typed over the item means no group.
void frmSakhtar_::bindMaterials(bool byGroup)
{
    if (!dbcKalaID || !gMainConnection)
        return;
    if (!byGroup) {
        gMainConnection->BindComponent(dbcKalaID, kActiveGoods + QStringLiteral(" ORDER BY KalaCode"),
                                       QStringLiteral("KalaSN"), QStringLiteral("Dsc"));
        return;
    }
    // The group chosen from the list, else none: an empty list.
    const QVariant group = dbcGKalaID && dbcGKalaID->currentIndex() >= 0
            && dbcGKalaID->currentText() == dbcGKalaID->itemText(dbcGKalaID->currentIndex())
        ? dbcGKalaID->currentData()
        : QVariant();
    // The old material may not belong to the new group, so it is cleared before the list changes.
    DataViewSakhtarHa->Fields()(QStringLiteral("AvaliehKalaID"))->SetValue(QVariant());
    gMainConnection->BindComponent(dbcKalaID, kActiveGoods + QStringLiteral(" AND GorooheKalaID = ? ORDER BY KalaCode"),
                                   QStringLiteral("KalaSN"), QStringLiteral("Dsc"),
                                   {group.isValid() && !group.isNull() ? group : QVariant::fromValue(Key())});
}

// Rebinds the materials while a line is entered, both when the group loses focus and when the
// material gains it. The event type is tested before the cast, since other events are not
// QFocusEvents and have no reason to read.
bool frmSakhtar_::eventFilter(QObject *watched, QEvent *event)
{
    // The focus that goes to a combo's own list and comes back from it is
    // neither leaving the group nor entering the material: the material
    // just chosen in its list stays.
    const bool byList = (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason;
    const bool leavesGroup = event->type() == QEvent::FocusOut && watched == dbcGKalaID;
    const bool entersMaterial = event->type() == QEvent::FocusIn && watched == dbcKalaID;
    // bindMaterials(true) also clears the material, so running it outside entry, or when a combo's
    // own list closes, would wipe a value the user means to keep.
    if ((leavesGroup || entersMaterial) && !byList && linesEditing())
        bindMaterials(true);
    return QWidget::eventFilter(watched, event);
}

void frmSakhtar_::cmdCopy_Click()
{
    // Covers both an unreadable key and a zero one, so the procedure is not called without a
    // version to copy.
    const std::optional<Key> key = Key::fromVariant(DataViewSakhtar->CurrentRecord().value(u"SakhtarSN"));
    if (!key || key->isZero()) {
        mdlTemplate::MsgBox(QStringLiteral("ابتدا يك نسخه را انتخاب كنيد"), OkOnly, QStringLiteral("اخطار"));
        return;
    }
    QVariantList out;
    // A result of 0 means success, and `out` then holds the key of the new version at index 0.
    if (gMainConnection->CallSP(QStringLiteral("__SP_CopyVersion"),
                                {QVariant::fromValue(*key), QStringLiteral("%1_%2").arg(gUserID).arg(gUserName)}, out)
        != 0) {
        error(gMainConnection->LastError());
        return;
    }
    // With the box unticked the last-version condition is dropped, so the version copied from
    // stays listed beside its copy. This has to come before cmdOk_Click, which reads the box.
    chkLastVer->setChecked(false);
    cmdOk_Click();
    // The copy is the last version: the grid is sorted by key.
    const int row = DataViewSakhtar->GetKeyRow(out.value(0));
    // A negative row means the key is not in the grid, and the current row is then left as it is.
    if (row >= 0)
        DataViewSakhtar->Grid()->SetRow(row);
    mdlTemplate::MsgBox(QStringLiteral("اطلاعات جديد بصورت موقت ذخيره شد"), OkOnly);
}

void frmSakhtar_::cmdIsDone_Click()
{
    const QVariant key = DataViewSakhtar->CurrentRecord().value(u"SakhtarSN");
    if (gMainConnection->CallSP(QStringLiteral("__SP_tSakhtar_IsDone"), {key}) != 0)
        error(gMainConnection->LastError());
    // Read back whether or not the call succeeded, so that the row shows the flag as the database
    // holds it.
    DataViewSakhtar->FetchCurRecord();
    cmdIsDone->setEnabled(false);
}

// These constants exist for their initialisers, which register each screen's factory during static
// initialisation. Each name equals the object name the constructor sets for that kind, so the two
// should be changed together. The factories return screens made with new, which delete themselves
// on closing through WA_DeleteOnClose.
static const bool kContainerScreen = ScreenRegistry::addScreen(QStringLiteral("frmSakhtar_"), [] {
    return static_cast<QWidget *>(new frmSakhtar_(frmSakhtar_::Kind::Containers));
});
static const bool kProductScreen = ScreenRegistry::addScreen(QStringLiteral("frmSakhtarN_"), [] {
    return static_cast<QWidget *>(new frmSakhtar_(frmSakhtar_::Kind::Products));
});
static const bool kFormulaScreen = ScreenRegistry::addScreen(QStringLiteral("frmSakhtarMavad"), [] {
    return static_cast<QWidget *>(new frmSakhtar_(frmSakhtar_::Kind::Formulas));
});
