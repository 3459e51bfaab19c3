/*
 * Runs the shared request stage screen with the approved purchase list configuration and registers
 * it.
 */
#include "requests/screens/frmDarkhastKharidEjra.h"

#include "shell/ScreenRegistry.h"

frmDarkhastKharidEjra::frmDarkhastKharidEjra(QWidget *parent)
    : frmDarkhastStage(requests::StageConfig::purchaseApprovedList(), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastKharidEjra);
