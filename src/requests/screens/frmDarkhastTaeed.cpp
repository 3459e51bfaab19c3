/*
 * Runs the shared stage screen with the purchase confirmation configuration, adding nothing.
 */
#include "requests/screens/frmDarkhastTaeed.h"

#include "shell/ScreenRegistry.h"

frmDarkhastTaeed::frmDarkhastTaeed(QWidget *parent) : frmDarkhastStage(requests::StageConfig::purchaseConfirm(), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastTaeed);
