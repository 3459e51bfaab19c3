#pragma once
// A data-view or viewer wrapper used after its inner object ended (the
// screen released it) works on a finished stand-in instead: every call does
// nothing and returns an empty answer, and the fault is reported once to the
// user and the log, instead of the program ending.

#include <memory>

namespace framework {

void reportEndedInner();

template<class Inner>
Inner *innerOrEnded(Inner *inner, std::unique_ptr<Inner> &standIn)
{
    if (inner)
        return inner;
    if (!standIn) {
        standIn = std::make_unique<Inner>(nullptr);
        standIn->Done();
        reportEndedInner();
    }
    return standIn.get();
}

} // namespace framework
