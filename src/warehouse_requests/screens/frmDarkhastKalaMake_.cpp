/*
 * Sets up the shared stage screen for drafting from-warehouse requests: the draft configuration
 * passes through withStockButtons() before the base class receives it.
 */
#include "warehouse_requests/screens/frmDarkhastKalaMake_.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"
#include "warehouse_requests/screens/frmStageWarehouseButtons.h"

frmDarkhastKalaMake_::frmDarkhastKalaMake_(QWidget *parent)
    : frmDarkhastStage(warehouse_requests::withStockButtons(warehouse_requests::fromWarehouseDraft()), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastKalaMake_);
