/*
 * Runs the shared stage screen configured for confirming requests made from rows.
 */
#include "requests/screens/frmDarkhastTaeed_.h"

#include "shell/ScreenRegistry.h"

frmDarkhastTaeed_::frmDarkhastTaeed_(QWidget *parent)
    : frmDarkhastStage(requests::StageConfig::fromRowsConfirm(), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastTaeed_);
