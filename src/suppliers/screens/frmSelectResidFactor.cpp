/*
 * A modal dialog that lists receipts and hands back the key of the chosen one in SelectedSN. The
 * two SelectRadifeSanad functions pick a mode and a stored procedure and pass them to fill, which
 * loads the viewer. The viewer's GetGridProperties signal leads to formatGrid, which reads the
 * mode to choose captions and hidden columns. Filling does not open the dialog; that is left to
 * the caller.
 */
#include "suppliers/screens/frmSelectResidFactor.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/ViewerGrid.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/EnterKey.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "shell/mdlMain.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The captions after the grid's fixed column.
const char16_t *const kLineCaptions = u"|||انبار|شماره رسيد|تاريخ|مقدار تخصيص نيافته|مقدار كل رسيد|مقدار استفاده شده";
// Captions are matched by position between the bars: three empty ones, then انبار as the fourth,
// and an empty seventh before the date. The order has to follow the columns the procedure returns.
const char16_t *const kContractCaptions = u"|||انبار|شماره رسيد |مقدار تخصيص نيافته||تاريخ رسيد ";

} // namespace

frmSelectResidFactor::frmSelectResidFactor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectResidFactor"));
    setWindowTitle(QStringLiteral("انتخاب رسيد فاكتور"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    resize(800, 450);

    QWidget *picGrid, *picN;
    QWidget *list = GridBox(this, &picGrid, nullptr, &picN, QStringLiteral("ليست رسيدهاي باز"));

    cmdSelect = new QPushButton(QStringLiteral("انتخاب"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    // Stays disabled until fill has found rows.
    cmdSelect->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("انصراف"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cmdSelect, cmdCancel}) {
        // Push buttons in a QDialog are auto-default and would react to Enter; this is turned off
        // because the event filter deals with that key.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSelectResidFactor::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectResidFactor::cmdCancel_Click);

    Viewer = mdlTemplate::NewXViewer(gMainConnection, this);
    Viewer->Init(picGrid, picN);
    // Connected before any data is set, so the first fill is formatted too.
    connect(Viewer, &CXViewer::GetGridProperties, this, &frmSelectResidFactor::formatGrid);
    mdlMain::CenterForm(this);
}

void frmSelectResidFactor::SelectRadifeSanad(Key aFactorHaSN, Key aTarafeSanadSN, Key aKalaSN, qint16 aGroupSarjam)
{
    fill(Mode::InvoiceLine, QStringLiteral("_sp_ResidhayeKelvandar"), aFactorHaSN, aTarafeSanadSN, aKalaSN,
         aGroupSarjam);
}

void frmSelectResidFactor::SelectRadifeSanadForGharardad(Key aGharardadHaSN, Key aTarafeSanadSN, Key aKalaSN,
                                                         qint16 aGroupSarjam)
{
    fill(Mode::ContractRow, QStringLiteral("_sp_ResidhayeGharardad"), aGharardadHaSN, aTarafeSanadSN, aKalaSN,
         aGroupSarjam);
}

// Shared by both entry points. The procedure gets its arguments by position, so holder, party,
// goods and group must keep this order.
void frmSelectResidFactor::fill(Mode mode, const QString &procedure, Key holder, Key party, Key goods, qint16 group)
{
    // Must be set before SetDataSource, because formatGrid relies on it to pick the captions.
    m_mode = mode;
    const db::RecordSet rows = gMainConnection->SPRecordset(
        procedure, {QVariant::fromValue(holder), QVariant::fromValue(party), QVariant::fromValue(goods), int(group)});
    // An error is shown but does not end the function: the result still replaces the previous
    // list, and the button follows whether it has rows.
    if (!gMainConnection->LastError().isEmpty())
        mdlTemplate::MsgBox(gMainConnection->LastError(),
                            rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRight
                                | rowkit::Prompts::MsgBoxRtlReading,
                            QStringLiteral("خطا"));
    Viewer->SetDataSource(rows);
    cmdSelect->setEnabled(Viewer->HasRows());
}

void frmSelectResidFactor::formatGrid()
{
    rowkit::Grid *g = Viewer->Grid();
    g->SetFormatString(QString::fromUtf16(m_mode == Mode::InvoiceLine ? kLineCaptions : kContractCaptions));
    QStringList hidden{QStringLiteral("RadifeSanadSN"), QStringLiteral("AnbarID")};
    if (m_mode == Mode::ContractRow)
        hidden << QStringLiteral("Date");
    // A column the procedure does not return gives a negative index and is skipped. RadifeSanadSN
    // is hidden and not removed, because cmdSelect_Click reads it from the row.
    for (const QString &column : std::as_const(hidden))
        if (const int c = g->ColIndex(column); c >= 0)
            g->SetColHidden(c, true);
    SetViewerGridLook(g);
}

// Gives an empty record when the list has no rows, so callers must expect missing fields.
rowkit::Record frmSelectResidFactor::CurrentRow() const
{
    return Viewer->HasRows() ? Viewer->CurrentRecord() : rowkit::Record();
}

// Ignores the click when the list is empty or the current row is a heading: with one fixed row,
// row 0 is refused and row 1 is the first that counts. The key is stored before done, so it is
// there when the dialog's result arrives.
void frmSelectResidFactor::cmdSelect_Click()
{
    rowkit::Grid *g = Viewer->Grid();
    if (!Viewer->HasRows() || g->Row() < g->FixedRows())
        return;
    SelectedSN = Key::fromVariantOrZero(Viewer->FieldValue(QStringLiteral("RadifeSanadSN"), g->Row()));
    hide();
    done(Accepted);
}

// SelectedSN is left as it was, so the caller must look at the dialog's result before using it.
void frmSelectResidFactor::cmdCancel_Click()
{
    reject();
}

// Installed on the two buttons. When moveOnEnter reports that it handled the event, returning true
// keeps the button from seeing it; the rest goes to QDialog.
bool frmSelectResidFactor::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *w = qobject_cast<QWidget *>(watched); w && rowkit::moveOnEnter(w, event))
        return true;
    return QDialog::eventFilter(watched, event);
}
