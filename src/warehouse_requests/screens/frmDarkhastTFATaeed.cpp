/*
 * Sets up the shared stage screen for the Confirm stage of production requests, using the
 * configuration as laterStageConfig() returns it.
 */
#include "warehouse_requests/screens/frmDarkhastTFATaeed.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"

frmDarkhastTFATaeed::frmDarkhastTFATaeed(QWidget *parent)
    : frmDarkhastStage(warehouse_requests::laterStageConfig(requests::Production, requests::Stage::Confirm), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastTFATaeed);
