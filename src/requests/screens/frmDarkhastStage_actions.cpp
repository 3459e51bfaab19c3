// The stage screen's buttons: status changes, row closing, the list's date
// bound, the delivery schedule and earlier requests of a row; and the goods
// cascade of the row grid.

#include "requests/screens/frmDarkhastStage.h"

#include "framework/CXDataView.h"
#include "framework/DateBoundFilter.h"
#include "framework/Globals.h"
#include "framework/mdlPJ.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Prompts.h"
#include "requests/screens/frmDarkhastHaHaml.h"
#include "requests/StageGoodsLists.h"
#include "requests/TypeRules.h"
#include "requests/screens/frmVDarkhastOldV.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace requests;

namespace {

// With DefaultButton2 on a Yes/No box the preset answer is No, so pressing Enter by habit changes
// nothing. Both the status buttons and the row-closing button ask with these flags.
constexpr int kQuestion = rowkit::Prompts::YesNo | rowkit::Prompts::Critical | rowkit::Prompts::DefaultButton2
    | rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading;

} // namespace

// Also answers false while the row view does not exist, so callers need no null check of their own
// before asking.
bool frmDarkhastStage::hasRows() const
{
    return DataViewDarkhastHa && mdlPJ::HasDataRows(DataViewDarkhastHa);
}

// States 1 and 2 count as editing; state 0 is the one cmdDarkhastHaHaml_Click asks for. The combo
// handlers below return at once when this is false, so moving the focus over a row that is only
// being viewed never clears its goods or unit.
bool frmDarkhastStage::rowsEditing() const
{
    return DataViewDarkhastHa && (DataViewDarkhastHa->State() == 1 || DataViewDarkhastHa->State() == 2);
}

// Moves the current header to the status its button's rule names. The checks and the question come
// first, then the document's status procedure does the change, and the screen is read again from
// the database. The status itself is never set on the record here.
void frmDarkhastStage::StatusButtonClick(StatusButton button)
{
    if (!DataViewDarkhast || !gMainConnection)
        return;
    const ButtonRule &r = rule(button);
    const StageDocument &doc = m_config.doc;
    // Taken before the question is shown and sent along with the target, so the procedure receives
    // both the status the user decided on and the one wanted.
    const int status = CurrentStatus();
    // Ret stands outside the row check, so a sent request without rows can still go back to
    // drafting. In any other status the button does nothing and shows no message.
    if (button == StatusButton::Ret) {
        // Back to drafting acts only on a sent request, and asks nothing else.
        if (status != Sent)
            return;
    } else if (!hasRows()) {
        showError(doc.text(QStringLiteral("اين درخواست رديف ندارد")));
        return;
    }
    const int answer = mdlTemplate::MsgBox(doc.text(r.question), kQuestion, doc.text(r.questionTitle));
    if (answer != rowkit::Prompts::IdYes)
        return;

    const rowkit::Record header = DataViewDarkhast->CurrentRecord();
    // The arguments go by position: key, user, date, target status, status seen, reason, and then
    // the company for documents that are not permits. That makes seven for a request and six for a
    // permit, so the order here must follow the procedure's parameters.
    QVariantList args{header.value(doc.key), gUserID, mdlTemplate::ShamsiDate(os::Clock::today(), 0), r.target, status};
    if (button == StatusButton::Ebtal) {
        const std::optional<QString> reason =
            rowkit::Prompts::inputBox(doc.text(QStringLiteral("لطفاً دلايل ابطال اين درخواست را وارد نماييد")),
                                      doc.text(QStringLiteral("ابطال درخواست")));
        args << reason.value_or(QString());
    } else {
        // The reason keeps its sixth place even when there is none; leaving it out would move the
        // company into its position.
        args << QString();
    }
    // The permit procedure takes the company of the user's location itself.
    if (!doc.permit)
        args << gCompanyID;
    // CallSP answers 0 on success. The purchase step hangs on the else branch, so it runs only
    // after an approval that the status procedure accepted, and only where the configuration asks
    // for it.
    if (gMainConnection->CallSP(doc.statusProcedure, args) != 0)
        showError(gMainConnection->LastError());
    else if (button == StatusButton::Tasvib && m_config.purchaseStepOnApproval)
        gMainConnection->CallSP(QStringLiteral("_sp_Purchase"), {header.value(u"DarkhastSN")});

    // What the database holds now, refused or not.
    DataViewDarkhast->FetchCurRecord();
    // Called by hand after the fetch so that what the screen shows follows the fetched status. It
    // is virtual, so a subclass's own handling runs here too.
    headerShown(true);
    DataViewDarkhastHa->Refresh(false, false);
}

// Closes the current row only, not the whole request. The request must have rows and be approved,
// and the user must confirm.
void frmDarkhastStage::cmdCloseDarkhastHa_Click()
{
    // The mark is read from the header, not from the row, so where the configuration keeps
    // delivered rows one delivered header stops the closing of each of its rows, without a
    // message.
    if (m_config.keepsDeliveredRows && isDelivered(DataViewDarkhast->CurrentRecord().text(u"Res4f")))
        return;
    const StageDocument &doc = m_config.doc;
    if (!hasRows()) {
        showError(doc.text(QStringLiteral("اين درخواست رديف ندارد")));
        return;
    }
    if (CurrentStatus() != Approved) {
        showError(doc.text(QStringLiteral("اين درخواست هنوز تصويب نشده است")));
        return;
    }
    if (mdlTemplate::MsgBox(doc.text(QStringLiteral("آيا اين رديف درخواست بسته شود ؟")), kQuestion,
                            doc.text(QStringLiteral("بستن درخواست")))
        != rowkit::Prompts::IdYes)
        return;
    const QVariant row = DataViewDarkhastHa->CurrentRecord().value(doc.rowKey);
    // A permit's procedure gets just these two values; the others also get the user and the
    // company, four in all.
    QVariantList args{row, 1};
    if (!doc.permit)
        args << gUserID << gCompanyID;
    if (gMainConnection->CallSP(doc.closeProcedure, args) != 0)
        showError(gMainConnection->LastError());
    // Runs after a refusal as well, so the row shows what the database holds. Only this row is
    // fetched, since closing it does not change the header's status here.
    DataViewDarkhastHa->FetchCurRecord();
    rowShown(true);
}

void frmDarkhastStage::cmdFilter_Click()
{
    if (!DataViewDarkhast || !m_dateCtrl)
        return;
    // The base condition's text and its parameters must be passed together, as the parameters fill
    // the placeholders of that text.
    SetFromDateFilter(*DataViewDarkhast, *m_dateCtrl, QStringLiteral("Date"), m_headerBase.text, m_config.formName,
                      m_headerBase.params);
    // The new bound can bring other requests into the list, so the colouring is done again after
    // the filter.
    colorRequestGrid();
}

void frmDarkhastStage::cmdDarkhastHaHaml_Click()
{
    if (!DataViewDarkhastHa)
        return;
    const rowkit::Record row = DataViewDarkhastHa->CurrentRecord();
    // The schedule belongs to a stored row: one without a key yet, or one still being added or
    // edited, opens nothing.
    if (!row.text(u"DarkhastHaSN").isEmpty() && DataViewDarkhastHa->State() == 0)
        frmDarkhastHaHaml::ShowFor(this, Key::fromVariantOrZero(row.value(u"DarkhastHaSN")),
                                   Key::fromVariantOrZero(DataViewDarkhast->CurrentRecord().value(u"DarkhastSN")));
    activateWindow();
}

void frmDarkhastStage::cmdOldDarkhast_Click()
{
    if (DataViewDarkhastHa)
        earlierDocuments();
}

// Gathers the search values from the current header and row. The null check on the row view is
// made by cmdOldDarkhast_Click before it calls this.
void frmDarkhastStage::earlierDocuments()
{
    const rowkit::Record header = DataViewDarkhast->CurrentRecord();
    const rowkit::Record row = DataViewDarkhastHa->CurrentRecord();
    // Without a configured list the search covers this screen's own type; type 3, for example,
    // gives the text "3". A configured list is passed on as it stands.
    const QString types =
        m_config.earlierRequestTypes.isEmpty() ? QString::number(m_config.type) : m_config.earlierRequestTypes;
    frmVDarkhastOldV::Open(
        this, types, Key::fromVariantOrZero(header.value(u"DepID")),
        Key::fromVariantOrZero(header.value(u"TKhadamatID")), Key::fromVariantOrZero(row.value(u"GorooheKalaID")),
        Key::fromVariantOrZero(row.value(u"KalaID")), Key::fromVariantOrZero(row.value(u"DarkhastHaSN")),
        currentKindText(), dbcDepID->currentText());
}

// ---- the goods cascade --------------------------------------------------

bool frmDarkhastStage::eventFilter(QObject *watched, QEvent *event)
{
    // A combo's own list takes the focus while it is open and hands it back
    // when an item is picked: that is neither leaving the combo nor entering
    // it afresh (entering would clear the goods just picked).
    const bool popup = (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason;
    if (popup)
        return QWidget::eventFilter(watched, event);
    // Tabbing from the group to the goods runs two handlers in turn, since Qt sends FocusOut to
    // the old widget before FocusIn to the new one.
    if (event->type() == QEvent::FocusOut && watched == dbcGKalaID)
        dbcGKalaID_LostFocus();
    else if (event->type() == QEvent::FocusIn && watched == dbcKalaID)
        dbcKalaID_GotFocus();
    else if (event->type() == QEvent::FocusOut && watched == dbcKalaID)
        dbcKalaID_LostFocus();
    // The event is not swallowed, so the combo still handles its own focus change after the
    // handler has run.
    return QWidget::eventFilter(watched, event);
}

void frmDarkhastStage::bindGoodsAndUnits(const QVariant &group, bool restrictGoodsToKind)
{
    if (!gMainConnection)
        return;
    // A row without a group still needs a value for the queries' placeholder, so a default Key is
    // bound in its place.
    const QVariant g = group.isValid() && !group.isNull() ? group : QVariant::fromValue(Key());
    if (dbcKalaID) {
        if (restrictGoodsToKind) {
            const Condition goods = goodsListOf(m_config, currentKind(), g);
            gMainConnection->BindComponent(dbcKalaID, goods.text, QStringLiteral("KalaSN"), QStringLiteral("Dsc"),
                                           goods.params);
        } else
            gMainConnection->BindComponent(
                dbcKalaID,
                QStringLiteral("SELECT KalaSN, Dsc, KalaCode FROM vw_aKala WHERE IsActive = 1 AND GorooheKalaID = ?"
                               " ORDER BY KalaCode"),
                QStringLiteral("KalaSN"), QStringLiteral("Dsc"), {g});
    }
    // Units are found through the goods of the group, whichever goods list was bound above.
    // DISTINCT is needed because goods share units: three goods measured in two units give two
    // entries.
    if (dbcVahedeSanjeshID)
        gMainConnection->BindComponent(
            dbcVahedeSanjeshID,
            QStringLiteral("SELECT DISTINCT vw_aVahedeSanjesh.VahedeSanjeshSN, vw_aVahedeSanjesh.Dsc,"
                           " vw_aVahedeSanjesh.VahedeSanjeshCode FROM vw_aKala INNER JOIN vw_aVahedeSanjesh"
                           " ON vw_aKala.VahedeSanjeshID = vw_aVahedeSanjesh.VahedeSanjeshSN"
                           " WHERE vw_aKala.GorooheKalaID = ?"),
            QStringLiteral("VahedeSanjeshSN"), QStringLiteral("Dsc"), {g});
}

void frmDarkhastStage::rebindRowCombos(bool restrictGoodsToKind)
{
    const rowkit::Record row = DataViewDarkhastHa->CurrentRecord();
    bindGoodsAndUnits(row.value(u"GorooheKalaID"), restrictGoodsToKind);
    // Without the restriction the condition stays empty, and the test below then leaves the group
    // list as it was bound before.
    const Condition groups = restrictGoodsToKind ? groupListOf(m_config, currentKind()) : Condition{};
    if (dbcGKalaID && !groups.text.isEmpty())
        gMainConnection->BindComponent(dbcGKalaID, groups.text, QStringLiteral("GorooheKalaSN"), QStringLiteral("Dsc"),
                                       groups.params);
    // The lists were filled again: show the row's values in them.
    for (const char *name : {"GorooheKalaID", "KalaID", "VahedeSanjeshID"})
        if (rowkit::Field *f = DataViewDarkhastHa->Fields()(QString::fromLatin1(name)))
            f->Refresh();
}

// Leaving the group starts the row's goods over: the goods field is cleared and the lists are
// filled for the new group. This happens even if the group was not changed.
void frmDarkhastStage::dbcGKalaID_LostFocus()
{
    if (!rowsEditing() || !dbcGKalaID)
        return;
    rowkit::FieldCollection &f = DataViewDarkhastHa->Fields();
    const bool draft = m_config.rowFields() == RowFields::Draft;
    // Text that matches no entry leaves the index at -1, which counts as no group.
    const QVariant group = dbcGKalaID->currentIndex() >= 0 ? dbcGKalaID->currentData() : QVariant();
    const bool matched = group.isValid() && !group.isNull();
    if (dbcVahedeSanjeshID) {
        // The drafting rule opens the unit for a chosen group; the older rule
        // of the approved list closes it.
        dbcVahedeSanjeshID->setEnabled(draft ? matched : !matched);
        if (matched)
            f(QStringLiteral("VahedeSanjeshID"))->SetValue(QVariant());
    }
    f(QStringLiteral("KalaID"))->SetValue(QVariant());
    // Drafting screens and warehouse types get the restricted goods list. dbcKalaID_GotFocus uses
    // the same test, and the two must agree, or the list would change as the focus moves from
    // group to goods.
    bindGoodsAndUnits(matched ? group : QVariant(), draft || isWarehouseType(m_config.type));
}

void frmDarkhastStage::dbcKalaID_GotFocus()
{
    if (!rowsEditing() || !dbcGKalaID)
        return;
    // Read from the combo rather than the row's field, so the list follows what is chosen on
    // screen at this moment.
    const QVariant group = dbcGKalaID->currentIndex() >= 0 ? dbcGKalaID->currentData() : QVariant();
    DataViewDarkhastHa->Fields()(QStringLiteral("KalaID"))->SetValue(QVariant());
    bindGoodsAndUnits(group, m_config.rowFields() == RowFields::Draft || isWarehouseType(m_config.type));
}

// Settles the unit once the goods are left: goods with a known unit fix it, goods without one open
// the unit combo, and with no goods the group and the screen's rule decide.
void frmDarkhastStage::dbcKalaID_LostFocus()
{
    if (!rowsEditing() || !dbcKalaID)
        return;
    rowkit::FieldCollection &f = DataViewDarkhastHa->Fields();
    // Rows whose unit follows the goods (permits) have no unit to set.
    if (!f(QStringLiteral("VahedeSanjeshID")))
        return;
    const bool draft = m_config.rowFields() == RowFields::Draft;
    const QVariant goods = dbcKalaID->currentIndex() >= 0 ? dbcKalaID->currentData() : QVariant();
    const bool hasGroup = dbcGKalaID && dbcGKalaID->currentIndex() >= 0;
    if (goods.isValid() && !goods.isNull()) {
        QVariantList out;
        Key unit;
        // A failed call leaves the unit at its default and shows no error, so it ends like goods
        // without a unit: the user picks one by hand.
        if (gMainConnection->CallSP(QStringLiteral("_sp_GetVahedeSanjesh"), {goods}, out) == 0)
            unit = Key::fromVariantOrZero(out.value(0));
        if (unit.units() > 0) {
            // The unit comes from the goods, so its combo is locked to keep the two from
            // disagreeing.
            f(QStringLiteral("VahedeSanjeshID"))->SetValue(QVariant::fromValue(unit));
            if (dbcVahedeSanjeshID)
                dbcVahedeSanjeshID->setEnabled(false);
        } else if (dbcVahedeSanjeshID) {
            dbcVahedeSanjeshID->setEnabled(true);
        }
    } else if (hasGroup) {
        // A row that names only a group takes its unit by hand (the older
        // rule of the approved list leaves the unit closed and empty).
        f(QStringLiteral("VahedeSanjeshID"))->SetValue(QVariant());
        if (dbcVahedeSanjeshID)
            dbcVahedeSanjeshID->setEnabled(draft);
    } else if (dbcVahedeSanjeshID) {
        // With neither goods nor group, drafting closes the unit and the older rule opens it, the
        // same outcome dbcGKalaID_LostFocus gives for an unmatched group.
        dbcVahedeSanjeshID->setEnabled(!draft);
    }
}
