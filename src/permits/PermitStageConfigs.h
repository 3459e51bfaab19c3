#pragma once
// The stage-screen configurations of the permits: the draft, confirmation,
// approval and approved-list screens of transfer permits (type 9) and of
// trust-delivery permits (type 8), on the request stage screen.

#include "requests/StageConfig.h"

namespace permits {

requests::StageConfig permitStageConfig(int type, requests::Stage stage);

// The report name of the printed permit of the type.
QString permitReportName(int type);

} // namespace permits
