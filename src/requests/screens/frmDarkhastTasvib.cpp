/*
 * Runs the shared stage screen with the purchase approval configuration, adding nothing.
 */
#include "requests/screens/frmDarkhastTasvib.h"

#include "shell/ScreenRegistry.h"

frmDarkhastTasvib::frmDarkhastTasvib(QWidget *parent)
    : frmDarkhastStage(requests::StageConfig::purchaseApprove(), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastTasvib);
