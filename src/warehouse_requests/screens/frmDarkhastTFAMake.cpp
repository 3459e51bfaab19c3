/*
 * Sets up the shared stage screen for drafting production requests from the productionDraft()
 * configuration.
 */
#include "warehouse_requests/screens/frmDarkhastTFAMake.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"

frmDarkhastTFAMake::frmDarkhastTFAMake(QWidget *parent)
    : frmDarkhastStage(warehouse_requests::productionDraft(), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastTFAMake);
