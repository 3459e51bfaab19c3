/*
 * Opens the shared invoice frame with the unit expense petty-cash configuration and registers the
 * screen.
 */
#include "invoices/screens/frmFactorTankhahKelvandar1.h"

#include "shell/ScreenRegistry.h"

frmFactorTankhahKelvandar1::frmFactorTankhahKelvandar1(QWidget *parent)
    : frmFactorFrame(invoices::FactorConfig::unitExpensePettyCash(), parent)
{}

KEL_REGISTER_SCREEN(frmFactorTankhahKelvandar1);
