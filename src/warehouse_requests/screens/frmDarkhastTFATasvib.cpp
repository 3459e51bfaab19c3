/*
 * Sets up the shared stage screen for the Approve stage of production requests, using the
 * configuration as laterStageConfig() returns it.
 */
#include "warehouse_requests/screens/frmDarkhastTFATasvib.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"

frmDarkhastTFATasvib::frmDarkhastTFATasvib(QWidget *parent)
    : frmDarkhastStage(warehouse_requests::laterStageConfig(requests::Production, requests::Stage::Approve), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastTFATasvib);
