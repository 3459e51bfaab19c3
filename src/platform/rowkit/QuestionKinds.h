#pragma once
// Kinds of questions, as the message-box flags of Prompts.h that each kind
// always takes; a screen adds its icon and alignment.

#include "platform/rowkit/Prompts.h"

namespace rowkit::Prompts {

// A question whose yes destroys or sends something: Yes/No with "خير" the
// default button, so that Enter alone does not do it.
inline constexpr int Irreversible = YesNo | DefaultButton2;

} // namespace rowkit::Prompts
