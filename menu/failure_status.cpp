#include "menu/failure_status.h"

// 0, like Esc in the main menu: the calling script runs no job.
int Failure_Status() { return 0; }
