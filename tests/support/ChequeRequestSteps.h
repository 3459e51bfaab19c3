#pragma once

#include <QString>

class QWidget;

namespace testsupport {

class Program;
class ScriptedPrompts;

// The accountant's way to ask the treasury to pay one invoice, as the roads
// walk it: "عمليات" > "درخواست چك", the window maximized (it opens too low
// to show its requests); a new request "هزينه حمل" for `supplier`, paid by
// "چك", needed on `neededOn` (yyyymmdd as typed), saved; a line taking
// `invoiceNo` from its "فاكتور" list, saved. Neither save may put a
// question. The screen, still showing the saved request, or nullptr (the
// test failed, the reason printed).
QWidget *draftChequeRequest(Program &program, const ScriptedPrompts &prompts, const QString &supplier,
                            const QString &invoiceNo, const QString &neededOn);

} // namespace testsupport
