/*
 * Runs the shared stage screen with the purchase draft configuration and registers it.
 */
#include "requests/screens/frmDarkhastMake.h"

#include "shell/ScreenRegistry.h"

frmDarkhastMake::frmDarkhastMake(QWidget *parent) : frmDarkhastStage(requests::StageConfig::purchaseDraft(), parent) {}

KEL_REGISTER_SCREEN(frmDarkhastMake);
