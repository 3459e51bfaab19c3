/*
 * Sets up the shared stage screen to list approved production requests, using the stage
 * configuration as laterStageConfig() returns it.
 */
#include "warehouse_requests/screens/frmDarkhastTFAEjra.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"

frmDarkhastTFAEjra::frmDarkhastTFAEjra(QWidget *parent)
    : frmDarkhastStage(warehouse_requests::laterStageConfig(requests::Production, requests::Stage::ApprovedList),
                       parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastTFAEjra);
