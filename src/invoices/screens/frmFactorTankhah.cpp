/*
 * Opens the shared invoice frame with the petty-cash configuration and registers the screen.
 */
#include "invoices/screens/frmFactorTankhah.h"

#include "shell/ScreenRegistry.h"

frmFactorTankhah::frmFactorTankhah(QWidget *parent) : frmFactorFrame(invoices::FactorConfig::pettyCash(), parent) {}

KEL_REGISTER_SCREEN(frmFactorTankhah);
