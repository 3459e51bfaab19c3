/*
 * Runs the shared stage screen with the configuration for the approved list of from-rows requests.
 */
#include "requests/screens/frmDarkhastKharidEjra_.h"

#include "shell/ScreenRegistry.h"

frmDarkhastKharidEjra_::frmDarkhastKharidEjra_(QWidget *parent)
    : frmDarkhastStage(requests::StageConfig::fromRowsApprovedList(), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastKharidEjra_);
