#pragma once
// The stage-screen configurations of requests from the warehouse (type 2),
// transfer requests (3) and production requests (4): what their screens
// change of the common request stage screen.

#include "requests/StageConfig.h"

namespace warehouse_requests {

requests::StageConfig fromWarehouseDraft();
requests::StageConfig transferDraft();
requests::StageConfig productionDraft();

// The confirmation and approval screens and the approved list of a type.
requests::StageConfig laterStageConfig(int type, requests::Stage stage);

} // namespace warehouse_requests
