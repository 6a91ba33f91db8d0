// The critical-error handler for device and file errors.
#pragma once

void Install_Critical_Handler();
