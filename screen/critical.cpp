// The critical-error handler. Device errors have no handler to reach yet;
// file services report their failures to the caller.
#include "screen/critical.h"

void Install_Critical_Handler() {}
