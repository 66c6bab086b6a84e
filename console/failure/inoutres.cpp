// The pending input/output error code; see inoutres.h.
#include "failure/inoutres.h"

namespace console {

constinit std::uint16_t InOutRes = 0;

} // namespace console
