#pragma once
// Writes of the mould register that the random runs share: the register's
// target and a mould's maker chosen as its list offers it (or, now and then,
// any supplier).

#include "support/RandomWrites.h"

namespace testsupport::writes {

const rowkit::RowWriter::Target &mouldsTarget();

// A maker as the register's maker list offers it (an active link to the
// unit; the newest suppliers first), and now and then any supplier.
QVariant makerToName(WriteStep &s, int outsidePercent = 25);

// The structure clerk (now and then the viewer) names a mould's maker.
void changeMouldMaker(WriteStep &s);

} // namespace testsupport::writes
