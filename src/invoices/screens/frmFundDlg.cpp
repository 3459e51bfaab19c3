/*
 * Lets the user pick a petty-cash holder from a list and hands the key back in FundID. The
 * constructor builds the box and fills it from the database, and the button's handler turns the
 * choice into a key and closes the dialog.
 */
#include "invoices/screens/frmFundDlg.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace rowkit::Prompts;

frmFundDlg::frmFundDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFundDlg"));
    setWindowTitle(QStringLiteral("انتخاب تنخواه دار"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("تنخواه دار"), this));
    dbcFund = new QComboBox(this);
    dbcFund->setObjectName(QStringLiteral("dbcFund"));
    dbcFund->setEditable(true);
    row->addWidget(dbcFund, 1);
    layout->addLayout(row);
    cmdOk = new QPushButton(QStringLiteral("تائيد"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    layout->addWidget(cmdOk, 0, Qt::AlignLeading);
    connect(cmdOk, &QPushButton::clicked, this, &frmFundDlg::cmdOk_Click);
    // If the list cannot be filled, the error is shown and the dialog still opens.
    if (gMainConnection
        && !gMainConnection->BindComponent(dbcFund, QStringLiteral("Select * from vwFundKelvandar"),
                                           QStringLiteral("FundId"), QStringLiteral("FundUser")))
        mdlTemplate::MsgBox(QStringLiteral("-1 ") + gMainConnection->LastError(),
                            Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
    // Nothing is chosen beforehand, so a holder is never taken by default.
    dbcFund->setCurrentIndex(-1);
}

void frmFundDlg::cmdOk_Click()
{
    // Only a holder of the list counts, not a text typed in the box.
    const int listed = dbcFund->findText(dbcFund->currentText(), Qt::MatchExactly);
    // The text must match an entry exactly and that entry must be the selected one. A name typed
    // over the selected holder therefore gives an empty key.
    FundID =
        listed >= 0 && listed == dbcFund->currentIndex() ? Key::fromVariantOrZero(dbcFund->itemData(listed)) : Key();
    // The dialog is accepted even without a holder, so callers must test FundID and not just the
    // dialog's result.
    accept();
}
