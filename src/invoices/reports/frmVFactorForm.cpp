/*
 * Builds the invoice frame with its viewer configuration and keeps one shared window of it.
 */
#include "invoices/reports/frmVFactorForm.h"

#include "shell/ScreenRegistry.h"

#include <QPointer>

frmVFactorForm::frmVFactorForm(QWidget *parent) : frmFactorFrame(invoices::FactorConfig::viewer(), parent) {}

frmVFactorForm *frmVFactorForm::Instance()
{
    // Turns null when the window is deleted, so the next call makes a new one.
    static QPointer<frmVFactorForm> instance;
    if (!instance)
        instance = new frmVFactorForm;
    return instance;
}

KEL_REGISTER_SCREEN(frmVFactorForm);
