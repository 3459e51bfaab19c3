#pragma once
// The contract screens' Word prints: a filled copy opens with the desktop's
// program for it; a fill that failed, or a copy nothing can open, is a
// message and nothing opens. The copy holds personal data (national codes,
// salaries, bank accounts): it is removed when `screen`, the window that
// printed it, closes (a copy still open elsewhere then goes at the next
// start of the program).

#include "platform/office/DocxFiller.h"

class QObject;

namespace suppliers::contracts {

void openFilledDocument(const office::DocxFill &fill, QObject *screen);

}
