#include "framework/EndedInner.h"

#include "platform/rowkit/Prompts.h"

#include <QDebug>

namespace framework {

void reportEndedInner()
{
    qWarning("rowkit: a data view was used after it ended");
    rowkit::Prompts::messageBox(QStringLiteral("اين فهرست ديگر در دسترس نيست؛ صفحه را ببنديد و دوباره باز كنيد"),
                                rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading, QStringLiteral("خطا"));
}

} // namespace framework
