/*
 * Runs the shared stage screen configured for approving requests made from rows.
 */
#include "requests/screens/frmDarkhastTasvib_.h"

#include "shell/ScreenRegistry.h"

frmDarkhastTasvib_::frmDarkhastTasvib_(QWidget *parent)
    : frmDarkhastStage(requests::StageConfig::fromRowsApprove(), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastTasvib_);
