/*
 * Opens the shared invoice frame with the unit petty-cash configuration and registers it as a
 * screen.
 */
#include "invoices/screens/frmFactorTankhahKelvandar.h"

#include "shell/ScreenRegistry.h"

frmFactorTankhahKelvandar::frmFactorTankhahKelvandar(QWidget *parent)
    : frmFactorFrame(invoices::FactorConfig::unitPettyCash(), parent)
{}

KEL_REGISTER_SCREEN(frmFactorTankhahKelvandar);
