/*
 * Sets up the shared stage screen for the Confirm stage of from-warehouse requests; the stage
 * configuration passes through withStockButtons() before the base class receives it.
 */
#include "warehouse_requests/screens/frmDarkhastKalaTaeed.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"
#include "warehouse_requests/screens/frmStageWarehouseButtons.h"

frmDarkhastKalaTaeed::frmDarkhastKalaTaeed(QWidget *parent)
    : frmDarkhastStage(warehouse_requests::withStockButtons(
                           warehouse_requests::laterStageConfig(requests::FromWarehouse, requests::Stage::Confirm)),
                       parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastKalaTaeed);
