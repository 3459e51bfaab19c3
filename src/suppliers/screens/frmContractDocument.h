#pragma once
// The contract screens' Word prints: a filled copy opens with the desktop's
// program for it; a fill that failed, or a copy nothing can open, is a
// message and nothing opens.

#include "platform/office/DocxFiller.h"

namespace suppliers::contracts {

void openFilledDocument(const office::DocxFill &fill);

}
