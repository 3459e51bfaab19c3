/*
 * Sets up the shared stage screen with the procurement list configuration.
 */
#include "requests/screens/frmDarkhastEjra.h"

#include "shell/ScreenRegistry.h"

frmDarkhastEjra::frmDarkhastEjra(QWidget *parent) : frmDarkhastStage(requests::StageConfig::procurementList(), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastEjra);
