/*
 * Passes the purchase configuration to frmFactorFrame, which does the work, and leaves instance
 * handling to mdiInstance.
 */
#include "invoices/screens/frmFactor.h"

#include "shell/MdiInstance.h"
#include "shell/ScreenRegistry.h"

frmFactor::frmFactor(QWidget *parent) : frmFactorFrame(invoices::FactorConfig::purchase(), parent) {}

frmFactor *frmFactor::DefaultInstance(QMdiArea *area)
{
    return mdiInstance<frmFactor>(area);
}

KEL_REGISTER_SCREEN(frmFactor);
