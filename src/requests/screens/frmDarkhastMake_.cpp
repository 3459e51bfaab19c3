/*
 * Runs the shared stage screen with the from-rows draft configuration, then registers it.
 */
#include "requests/screens/frmDarkhastMake_.h"

#include "shell/ScreenRegistry.h"

frmDarkhastMake_::frmDarkhastMake_(QWidget *parent) : frmDarkhastStage(requests::StageConfig::fromRowsDraft(), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastMake_);
