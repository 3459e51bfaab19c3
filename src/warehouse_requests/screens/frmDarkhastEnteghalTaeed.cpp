/*
 * Sets up frmDarkhastStage for the Confirm stage of transfers; the constructor adds nothing beyond
 * choosing that configuration.
 */
#include "warehouse_requests/screens/frmDarkhastEnteghalTaeed.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"

frmDarkhastEnteghalTaeed::frmDarkhastEnteghalTaeed(QWidget *parent)
    : frmDarkhastStage(warehouse_requests::laterStageConfig(requests::Transfer, requests::Stage::Confirm), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastEnteghalTaeed);
