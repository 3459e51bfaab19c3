/*
 * Sets up the shared stage screen for the Approve stage of from-warehouse requests; the stage
 * configuration passes through withStockButtons() before the base class receives it.
 */
#include "warehouse_requests/screens/frmDarkhastKalaTasvib_.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"
#include "warehouse_requests/screens/frmStageWarehouseButtons.h"

frmDarkhastKalaTasvib_::frmDarkhastKalaTasvib_(QWidget *parent)
    : frmDarkhastStage(warehouse_requests::withStockButtons(
                           warehouse_requests::laterStageConfig(requests::FromWarehouse, requests::Stage::Approve)),
                       parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastKalaTasvib_);
